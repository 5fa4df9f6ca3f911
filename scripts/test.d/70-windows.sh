#!/usr/bin/env bash
# The build for the real Windows host: cross-built with mingw-w64, its artefacts checked, the dev host run
# under wine with the DLL and compared with the Linux dev host running the Linux library.
set -euo pipefail
started=${SECONDS}
objdump=x86_64-w64-mingw32-objdump
dll=build/windows/src/endstone_tavrin.dll
host=build/windows/devhost/devhost.exe

fail() {
    echo "70-windows: $*" >&2
    exit 1
}

cmake --preset windows >/dev/null
cmake --build --preset windows

# The host finds the plugin by this one name; nothing else may leak out of the DLL.
exports=$("${objdump}" -p "${dll}" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p')
[ "${exports}" = "init_endstone_plugin" ] || fail "${dll} exports: ${exports:-nothing}"

# Both programs carry their C++ and thread run-times: only the system's own DLLs may be imported.
for artefact in "${dll}" "${host}"; do
    imports=$("${objdump}" -p "${artefact}" | sed -n 's/^\s*DLL Name: //p')
    [ -n "${imports}" ] || fail "${artefact} has no import table"
    while read -r import; do
        case "${import}" in
        KERNEL32.dll | msvcrt.dll | api-ms-win-crt-*.dll) ;;
        *) fail "${artefact} imports ${import}" ;;
        esac
    done <<<"${imports}"
    echo "${artefact}: $(stat -c %s "${artefact}") bytes, imports $(echo ${imports})"
done

# The same run on Linux is the reference: the library and the dev host only, beside the Windows build.
reference=build/windows/linux-reference
cmake -S . -B "${reference}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF >/dev/null
cmake --build "${reference}"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all DISPLAY=
# No offer to install wine's .NET and browser engines: nothing here needs them, and no one can answer.
export WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "${WINEPREFIX}"' EXIT
"${wine}" wineboot --init >/dev/null 2>&1

run_windows() {
    "${wine}" "${host}" "${dll}" "$@" | tr -d '\r'
}
run_linux() {
    "${reference}/devhost/devhost" "${reference}/src/endstone_tavrin.so" "$@"
}

windows_output=$(run_windows) || fail "the dev host failed under wine"
linux_output=$(run_linux) || fail "the dev host failed on Linux"
grep -qx 'plugin      tavrin' <<<"${windows_output}" || fail "the plugin did not load under wine: ${windows_output}"
diff <(echo "${linux_output}") <(echo "${windows_output}") || fail "the Windows run differs from the Linux run"

echo "70-windows: passed in $((SECONDS - started)) s"
