#!/usr/bin/env bash
# Lays out a release's files in DIST from the artifacts CI uploaded (downloaded into ARTIFACTS, one folder per
# artifact): for each framework API version cmake/versions.cmake pins at a release tag, the files
# cmake/print_release_files.cmake names (the Linux library, the Windows DLL and its debug symbols, and the dev
# host of each platform for plugin authors), each named for the server it is for and the release VERSION; the
# project's LICENSE and the THIRD-PARTY-NOTICES of the code they carry; and one SHA256SUMS over them all. An API
# pinned at a commit, which the framework has not released, is built and checked but never published. Fails,
# naming it, when any of them is missing.
set -euo pipefail
artifacts=${1:?usage: scripts/release-files.sh ARTIFACTS VERSION DIST}
version=${2:?usage: scripts/release-files.sh ARTIFACTS VERSION DIST}
dist=${3:?usage: scripts/release-files.sh ARTIFACTS VERSION DIST}
root="$(dirname "$0")/.."

mkdir -p "${dist}"
place() {
    [ -f "$1" ] || {
        echo "release-files: no $1 among the artifacts" >&2
        exit 1
    }
    cp "$1" "${dist}/$2"
}
files=$(cmake -DVERSION="${version}" -P "${root}/cmake/print_release_files.cmake")
while read -r artifact name; do
    place "${artifacts}/${artifact}" "${name}"
done <<<"${files}"
place "${root}/LICENSE" LICENSE
place "${root}/THIRD-PARTY-NOTICES" THIRD-PARTY-NOTICES
(cd "${dist}" && sha256sum endstone_tavrin-* devhost-* LICENSE THIRD-PARTY-NOTICES >SHA256SUMS)
cat "${dist}/SHA256SUMS"
