#!/usr/bin/env bash
# Builds the plugin for servers of one framework API version (`cmake -P cmake/print_apis.cmake` lists them) in
# build/server-API, the framework's way: its SDK fetched from its repository at the release tag (or the commit)
# cmake/versions.cmake pins, Clang 19 with libc++ linked in, against Debian 11's C library (build/sysroot-debian11,
# which the preset's toolchain file makes with scripts/debian11-sysroot.sh when it is not there). With a second
# argument, the SDK and the libraries the build fetches come from that folder of local copies instead (the folders
# `cmake -DAPI=<api> -P cmake/print_third_party.cmake` names, as scripts/fetch-third-party.sh lays them out), and
# nothing is downloaded but that sysroot, once. With TAVRIN_WRITE_SURFACES=1, the dev host's kept surfaces of the
# SDK are written again from its headers first, as after moving a pin (the kept folder must be there; it needs
# libclang's Python bindings). Prints where the library is.
set -euo pipefail
cd "$(dirname "$0")/.."
apis=$(cmake -P cmake/print_apis.cmake | paste -sd ' ')
api=${1:?usage: scripts/server-build.sh API [FOLDER_OF_LOCAL_COPIES], API one of ${apis}}
copies_list=$(cmake -DAPI="${api}" -P cmake/print_third_party.cmake 2>/dev/null) || {
    echo "server-build: no server build for API ${api}; there are ${apis}" >&2
    exit 2
}
offline=()
if [ $# -ge 2 ]; then
    copies=$(cd "$2" 2>/dev/null && pwd) || {
        echo "server-build: no folder $2 of local copies" >&2
        exit 2
    }
    offline=(-DFETCHCONTENT_FULLY_DISCONNECTED=ON)
    while read -r name folder _; do
        [ -f "${copies}/${folder}/CMakeLists.txt" ] || {
            echo "server-build: ${copies} has no local copy ${folder}" >&2
            exit 2
        }
        offline+=("-DFETCHCONTENT_SOURCE_DIR_${name^^}=${copies}/${folder}")
    done <<<"${copies_list}"
fi
# The toolchain file would make it too, but unseen here: made first, it shows the versions of Debian's packages.
bash scripts/debian11-sysroot.sh
# CMake takes a toolchain file only when a build folder is made, so one made before the sysroot is made again.
build="build/server-${api}"
fresh=()
if [ -f "${build}/CMakeCache.txt" ] && ! grep -qs 'debian11-sysroot\.cmake' "${build}"/CMakeFiles/*/CMakeSystem.cmake; then
    fresh=(--fresh)
fi
cmake --preset server -DTAVRIN_ENDSTONE_API="${api}" -B "${build}" "${fresh[@]}" "${offline[@]}" >/dev/null
[ "${TAVRIN_WRITE_SURFACES:-}" != 1 ] || cmake --build "${build}" --target devhost_surfaces
cmake --build "${build}"
echo "for Endstone ${api} servers: ${build}/endstone-api-${api}/endstone_tavrin.so (and .sha256 beside it)"
