#!/usr/bin/env bash
# A checkout as Git for Windows makes it (core.autocrlf=true) of the files this work tree would commit: no file in
# it has a CRLF line end; CMake configures it and builds the plugin and the dev host from it; and GNU bash runs from
# it what the Windows job runs in Git Bash, scripts/check-windows-server-build.sh, on that build laid out as a
# Windows server build is, with a stand-in for MSVC's dumpbin that answers as it does, CRLF line ends included.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "windows_checkout_test: $*" >&2
    exit 1
}

bash tests/ci/work_tree_repository.sh "${work}/committed"
git -c core.autocrlf=true clone --quiet "${work}/committed" "${work}/checkout"
checkout="${work}/checkout"

crlf=$(git -C "${checkout}" ls-files --eol | awk '$2 ~ /crlf/ && shown++ < 5 { print $NF }' | paste -sd' ')
[ -z "${crlf}" ] || fail "checked out with CRLF: ${crlf} ..."
echo "windows_checkout_test: a core.autocrlf=true checkout has no CRLF line end"

build="${checkout}/build/server-0.11-windows"
cmake -S "${checkout}" -B "${work}/linux-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF \
    >/dev/null || fail "CMake does not configure the checkout"
cmake --build "${work}/linux-build" --target devhost tavrin >/dev/null || fail "the checkout does not build"
mkdir -p "${build}/endstone-api-0.11" "${build}/src" "${build}/devhost" "${work}/bin"
cp "${work}/linux-build/src/endstone_tavrin.so" "${build}/endstone-api-0.11/endstone_tavrin.dll"
(cd "${build}/endstone-api-0.11" && sha256sum endstone_tavrin.dll >endstone_tavrin.dll.sha256)
touch "${build}/src/endstone_tavrin.pdb"
ln -s "${work}/linux-build/devhost/devhost" "${build}/devhost/devhost.exe"
cat >"${work}/bin/dumpbin" <<'EOF_DUMPBIN'
#!/usr/bin/env bash
case "$2" in
-exports) printf '%s\r\n' "Dump of file $3" "" "    ordinal hint RVA      name" "" \
    "          1    0 00001000 init_endstone_plugin" "" "  Summary" ;;
-dependents) printf '%s\r\n' "Dump of file $3" "" "  Image has the following dependencies:" "" \
    "    MSVCP140.dll" "    VCRUNTIME140.dll" "    KERNEL32.dll" "" "  Summary" ;;
*) exit 1 ;;
esac
EOF_DUMPBIN
chmod +x "${work}/bin/dumpbin"
said=$(PATH="${work}/bin:${PATH}" bash "${checkout}/scripts/check-windows-server-build.sh" 0.11 2>&1) ||
    fail "scripts/check-windows-server-build.sh fails on the checkout: ${said}"
grep -qE "all [0-9]+ dev host scripts pass" <<<"${said}" || fail "the dev host scripts were not played: ${said}"
echo "windows_checkout_test: GNU bash runs the Windows job's check from the checkout, every dev host script passing"
