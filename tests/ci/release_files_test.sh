#!/usr/bin/env bash
# scripts/release-files.sh, which names a release's files: from artifacts laid out as CI uploads them, one file of
# each kind per released API version under its server's name, the licence and the third-party notices, and a
# SHA256SUMS that checks them all; the library of an API the framework has not released, which CI builds and keeps
# too, is not among them; a missing one fails, naming it. The notices name every project a server build fetches.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "release_files_test: $*" >&2
    exit 1
}

mapfile -t all_apis < <(cmake -P cmake/print_apis.cmake)
mapfile -t released < <(cmake -DRELEASED=ON -P cmake/print_apis.cmake)
[ ${#released[@]} -gt 0 ] || fail "cmake/versions.cmake pins no API at a release"
expected=(LICENSE SHA256SUMS THIRD-PARTY-NOTICES)
for api in "${all_apis[@]}"; do
    linux="${work}/artifacts/linux-libraries/server-${api}/endstone-api-${api}"
    mkdir -p "${linux}"
    echo "linux ${api}" >"${linux}/endstone_tavrin.so"
    devhost="${work}/artifacts/linux-devhosts/server-${api}/endstone-api-${api}"
    mkdir -p "${devhost}"
    echo "linux devhost ${api}" >"${devhost}/devhost"
done
for api in "${released[@]}"; do
    mkdir -p "${work}/artifacts/server-${api}-windows"
    echo "dll ${api}" >"${work}/artifacts/server-${api}-windows/endstone_tavrin.dll"
    echo "pdb ${api}" >"${work}/artifacts/server-${api}-windows/endstone_tavrin.pdb"
    mkdir -p "${work}/artifacts/devhost-${api}-windows"
    echo "windows devhost ${api}" >"${work}/artifacts/devhost-${api}-windows/devhost.exe"
    for file in linux-x86_64.so windows-x86_64.dll windows-x86_64.pdb; do
        expected+=("endstone_tavrin-1.2.3-api${api}-${file}")
    done
    expected+=("devhost-1.2.3-api${api}-linux-x86_64" "devhost-1.2.3-api${api}-windows-x86_64.exe")
done
bash scripts/release-files.sh "${work}/artifacts" 1.2.3 "${work}/dist" >/dev/null ||
    fail "the complete artifacts were refused"
[ "$(LC_ALL=C ls "${work}/dist")" = "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ] ||
    fail "the release's files are: $(ls "${work}/dist" | tr '\n' ' ')"
last=${released[-1]}
[ "$(cat "${work}/dist/endstone_tavrin-1.2.3-api${last}-windows-x86_64.dll")" = "dll ${last}" ] ||
    fail "the ${last} DLL is not the ${last} artifact's"
[ "$(cat "${work}/dist/devhost-1.2.3-api${last}-linux-x86_64")" = "linux devhost ${last}" ] &&
    [ "$(cat "${work}/dist/devhost-1.2.3-api${last}-windows-x86_64.exe")" = "windows devhost ${last}" ] ||
    fail "the ${last} dev hosts are not the ${last} artifacts'"
cmp -s LICENSE "${work}/dist/LICENSE" && cmp -s THIRD-PARTY-NOTICES "${work}/dist/THIRD-PARTY-NOTICES" ||
    fail "the release's LICENSE or THIRD-PARTY-NOTICES is not the project's"
(cd "${work}/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check the files"
[ "$(wc -l <"${work}/dist/SHA256SUMS")" -eq $((${#expected[@]} - 1)) ] ||
    fail "SHA256SUMS does not list exactly the other files"

# A project fetched into a server build and missing from the notices would ship without its licence.
while read -r name _ repository _; do
    grep -qF "https://github.com/${repository}" THIRD-PARTY-NOTICES ||
        fail "THIRD-PARTY-NOTICES does not name ${name} (${repository}), which a server build fetches"
done < <(cmake -P cmake/print_third_party.cmake)

for missing in "server-${released[0]}-windows/endstone_tavrin.pdb" "devhost-${released[0]}-windows/devhost.exe"; do
    mv "${work}/artifacts/${missing}" "${work}/aside"
    said=$(bash scripts/release-files.sh "${work}/artifacts" 1.2.3 "${work}/dist2" 2>&1) &&
        fail "a missing ${missing} was not refused"
    grep -qF "no ${work}/artifacts/${missing} among the artifacts" <<<"${said}" ||
        fail "a missing artifact was refused without naming it: ${said}"
    mv "${work}/aside" "${work}/artifacts/${missing}"
done
echo "release_files_test: passed"
