#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64, its artefacts checked, the dev host run under wine with the
# DLL on every dev host script and compared with the Linux dev host and library; then a core.autocrlf=true checkout,
# which must keep LF and pass the Windows job's check under GNU bash.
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

# Every dev host script, each run on both: its expectations must hold under wine, and what the dev host
# shows must be the same, line for line, as on Linux.
[ -f examples/worked_example.devhost ] || fail "examples/worked_example.devhost is missing"
played=$(cmake -P cmake/print_devhost_scripts.cmake)
while read -ra arguments; do
    script=${arguments[-1]}
    linux_output=$(run_linux "${arguments[@]}" </dev/null) || fail "${script} fails on Linux"
    windows_output=$(run_windows "${arguments[@]}" </dev/null) || fail "${script} fails under wine"
    diff <(echo "${linux_output}") <(echo "${windows_output}") || fail "${script}: the Windows run differs from Linux"
    echo "70-windows: ${script} passed under wine"
done <<<"${played}"
echo "70-windows: all $(wc -l <<<"${played}") dev host scripts passed under wine"

# The Windows loader refuses what is no plugin library, with the system's reason and the dev host's status 2.
expect_refusal() {
    local library=$1 reason=$2 status=0 message
    message=$("${wine}" "${host}" "${library}" --script - </dev/null 2>&1 >/dev/null | tr -d '\r') || status=$?
    [ "${status}" -eq 2 ] || fail "devhost.exe with ${library} exited with ${status}, not 2"
    grep -qF "cannot load ${library}: " <<<"${message}" && grep -qF "${reason}" <<<"${message}" ||
        fail "devhost.exe with ${library} said: ${message}"
}
expect_refusal build/windows/no-such-plugin.dll "(error 126)"
expect_refusal examples/worked_example.devhost "(error 193)"

temp=$("${wine}" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp=$("${wine}" winepath -u "${temp}" 2>/dev/null)

# The DLL cut short, or padded past the size bound, is refused by a message and leaves no copy in the temp folder.
hostile=build/windows/hostile
rm -rf "${hostile}"
mkdir -p "${hostile}"
size=$(stat -c %s "${dll}")
for length in 0 1000 4096 $((size / 2)); do
    head -c "${length}" "${dll}" >"${hostile}/cut_${length}.dll"
    expect_refusal "${hostile}/cut_${length}.dll" "(error "
done
cp "${dll}" "${hostile}/padded.dll"
truncate -s $((2 * 1024 * 1024 * 1024)) "${hostile}/padded.dll"
expect_refusal "${hostile}/padded.dll" "more than the 256 MiB a plugin library may take"
rm -rf "${hostile}"
left=$(find "${temp}" -maxdepth 1 -name 'devhost-*')
[ -z "${left}" ] || fail "the refused DLLs left copies: ${left}"
echo "70-windows: DLLs cut short or padded are refused by a message, leaving no copy"

# A DLL of another C++ run-time than the dev host's libstdc++ is refused by a message before anything in it runs:
# MSVC's, as the release's Windows DLLs import it, and libc++'s. Each is made to import the run-time's DLLs.
crafted=build/windows/crafted
rm -rf "${crafted}"
mkdir -p "${crafted}"
importing() {
    local made=$1 index=0 body="return 0" libraries=()
    shift
    : >"${crafted}/uses.c"
    for import in "$@"; do
        index=$((index + 1))
        printf 'LIBRARY %s\nEXPORTS\nstand_in_%d\n' "${import}" "${index}" >"${crafted}/${index}.def"
        x86_64-w64-mingw32-dlltool -d "${crafted}/${index}.def" -l "${crafted}/lib${index}.a"
        echo "extern int stand_in_${index}(void);" >>"${crafted}/uses.c"
        body="${body} + stand_in_${index}()"
        libraries+=("-l${index}")
    done
    echo "__declspec(dllexport) int init_endstone_plugin(void) { ${body}; }" >>"${crafted}/uses.c"
    x86_64-w64-mingw32-gcc -shared "${crafted}/uses.c" -L"${crafted}" "${libraries[@]}" -o "${crafted}/${made}"
}
importing msvc.dll MSVCP140.dll VCRUNTIME140.dll
importing vcruntime_only.dll vcruntime140.dll
importing libcxx.dll libc++.dll
for made in msvc.dll vcruntime_only.dll; do
    expect_refusal "${crafted}/${made}" "it was built with MSVC's C++ run-time (msvcp140.dll, vcruntime140.dll, as a Windows server build uses it), this dev host with libstdc++ (GCC's C++ run-time), and the two cannot share a string; load it with build/server-0.10-windows/devhost/devhost.exe or build/server-0.11-windows/devhost/devhost.exe"
done
expect_refusal "${crafted}/libcxx.dll" "it was built with libc++ (LLVM's C++ run-time, as a server build links it in), this dev host with libstdc++"
echo "70-windows: DLLs of MSVC's and libc++'s run-times are refused by a message"

# A copy that a killed dev host left (its process gone) is removed at the next load.
dll_name=$(basename "${dll}")
left="${temp}/devhost-4000000000-1-${dll_name}"
cp "${dll}" "${left}"
run_windows --script - </dev/null >/dev/null || fail "devhost.exe did not run with a copy left in ${temp}"
[ ! -e "${left}" ] || fail "the copy a killed dev host left is still in ${temp}"
echo "70-windows: a copy left by a killed dev host is removed at the next load"

# A checkout as Git for Windows makes it keeps LF, and what the Windows job runs in Git Bash runs from it.
bash tests/ci/windows_checkout_test.sh

echo "70-windows: passed in $((SECONDS - started)) s"
