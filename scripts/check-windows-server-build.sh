#!/usr/bin/env bash
# Checks what the Windows server build of framework API API built in build/server-API-windows, as stage 50-server
# does on Linux: the sum, the one export, imports of the MSVC run-time DLLs a server uses and of no debug
# run-time, the debug symbols beside it, and every dev host script played by the dev host built with the same
# compiler on the same SDK. Runs in Git Bash on Windows, with dumpbin from a Visual Studio developer environment.
set -euo pipefail
cd "$(dirname "$0")/.."
api=${1:?usage: scripts/check-windows-server-build.sh API}
build="build/server-${api}-windows"
dist="${build}/endstone-api-${api}"
dll="${dist}/endstone_tavrin.dll"

fail() {
    echo "check-windows-server-build: $*" >&2
    exit 1
}

(cd "${dist}" && sha256sum --quiet -c endstone_tavrin.dll.sha256) || fail "${dll} does not match its sum"
[ -f "${build}/src/endstone_tavrin.pdb" ] || fail "no ${build}/src/endstone_tavrin.pdb beside the build"

# The export table's rows follow the header "ordinal hint RVA name" up to the first blank line after them.
exports=$(dumpbin -nologo -exports "${dll}" | tr -d '\r' | awk '
    /ordinal +hint +RVA +name/ { table = 1; next }
    table && NF == 0 && seen { table = 0 }
    table && NF >= 4 { print $4; seen = 1 }')
[ "${exports}" = "init_endstone_plugin" ] || fail "${dll} exports: ${exports:-nothing}"

imports=$(dumpbin -nologo -dependents "${dll}" | tr -d '\r' | awk '
    /Image has the following dependencies/ { list = 1; next }
    /Summary/ { list = 0 }
    list && NF == 1 { print $1 }')
for needed in MSVCP140.dll VCRUNTIME140.dll; do
    grep -qix "${needed}" <<<"${imports}" || fail "${dll} does not import ${needed}, the run-time the server uses"
done
while read -r import; do
    case "${import^^}" in
    KERNEL32.DLL | MSVCP140.DLL | MSVCP140_1.DLL | VCRUNTIME140.DLL | VCRUNTIME140_1.DLL | API-MS-WIN-CRT-*.DLL) ;;
    *) fail "${dll} imports ${import}: only the system's and the MSVC release run-time's DLLs may be imported" ;;
    esac
done <<<"${imports}"
echo "check-windows-server-build: ${dll}: $(stat -c %s "${dll}") bytes, imports $(echo ${imports})"

bash scripts/play-devhost-scripts.sh "${build}/devhost/devhost.exe" "${dll}"
