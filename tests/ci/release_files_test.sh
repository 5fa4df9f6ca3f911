#!/usr/bin/env bash
# scripts/release-files.sh, which names a release's files: from artifacts laid out as CI uploads them, one file of
# each kind per released API version under its server's name, and a SHA256SUMS that checks them all; the next
# API's library, which CI builds and keeps too, is not among them; a missing one fails, naming it.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "release_files_test: $*" >&2
    exit 1
}

for api in 0.10 0.11; do
    mkdir -p "${work}/artifacts/linux-libraries/server-${api}/endstone-api-${api}" "${work}/artifacts/server-${api}-windows"
    echo "linux ${api}" >"${work}/artifacts/linux-libraries/server-${api}/endstone-api-${api}/endstone_tavrin.so"
    echo "dll ${api}" >"${work}/artifacts/server-${api}-windows/endstone_tavrin.dll"
    echo "pdb ${api}" >"${work}/artifacts/server-${api}-windows/endstone_tavrin.pdb"
done
mkdir -p "${work}/artifacts/linux-libraries/server-0.12/endstone-api-0.12"
echo "linux 0.12" >"${work}/artifacts/linux-libraries/server-0.12/endstone-api-0.12/endstone_tavrin.so"
bash scripts/release-files.sh "${work}/artifacts" 1.2.3 "${work}/dist" >/dev/null || fail "the complete artifacts were refused"
expected="SHA256SUMS
endstone_tavrin-1.2.3-api0.10-linux-x86_64.so
endstone_tavrin-1.2.3-api0.10-windows-x86_64.dll
endstone_tavrin-1.2.3-api0.10-windows-x86_64.pdb
endstone_tavrin-1.2.3-api0.11-linux-x86_64.so
endstone_tavrin-1.2.3-api0.11-windows-x86_64.dll
endstone_tavrin-1.2.3-api0.11-windows-x86_64.pdb"
[ "$(ls "${work}/dist")" = "${expected}" ] || fail "the release's files are: $(ls "${work}/dist" | tr '\n' ' ')"
[ "$(cat "${work}/dist/endstone_tavrin-1.2.3-api0.11-windows-x86_64.dll")" = "dll 0.11" ] ||
    fail "the 0.11 DLL is not the 0.11 artifact's"
(cd "${work}/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check the files"
[ "$(wc -l <"${work}/dist/SHA256SUMS")" -eq 6 ] || fail "SHA256SUMS does not list exactly the six files"

rm "${work}/artifacts/server-0.10-windows/endstone_tavrin.pdb"
said=$(bash scripts/release-files.sh "${work}/artifacts" 1.2.3 "${work}/dist2" 2>&1) &&
    fail "a missing artifact was not refused"
grep -qF "no ${work}/artifacts/server-0.10-windows/endstone_tavrin.pdb among the artifacts" <<<"${said}" ||
    fail "a missing artifact was refused without naming it: ${said}"
echo "release_files_test: passed"
