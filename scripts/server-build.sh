#!/usr/bin/env bash
# Builds the plugin for servers of one framework API version (0.10 or 0.11), the framework's way: its SDK fetched
# from its repository at the release tag, Clang 19 with libc++ linked in. With a second argument, the SDK and the
# libraries it fetches come from that folder of local copies instead (endstone-<version>, expected-lite-0.8.0,
# fmt-11.2.0), and nothing is downloaded. Prints where the library is.
set -euo pipefail
cd "$(dirname "$0")/.."
api=${1:?usage: scripts/server-build.sh 0.10|0.11 [FOLDER_OF_LOCAL_COPIES]}
case "${api}" in
0.10) release=0.10.18 ;;
0.11) release=0.11.6 ;;
*)
    echo "server-build: no server build for API ${api}; there are 0.10 and 0.11" >&2
    exit 2
    ;;
esac
offline=()
if [ $# -ge 2 ]; then
    copies=$(cd "$2" 2>/dev/null && pwd) || {
        echo "server-build: no folder $2 of local copies" >&2
        exit 2
    }
    for copy in "endstone-${release}" expected-lite-0.8.0 fmt-11.2.0; do
        [ -f "${copies}/${copy}/CMakeLists.txt" ] || {
            echo "server-build: ${copies} has no local copy ${copy}" >&2
            exit 2
        }
    done
    offline=(-DFETCHCONTENT_FULLY_DISCONNECTED=ON
        "-DFETCHCONTENT_SOURCE_DIR_ENDSTONE=${copies}/endstone-${release}"
        "-DFETCHCONTENT_SOURCE_DIR_EXPECTED-LITE=${copies}/expected-lite-0.8.0")
    # Only the 0.10 headers use fmt.
    [ "${api}" = 0.10 ] && offline+=("-DFETCHCONTENT_SOURCE_DIR_FMT=${copies}/fmt-11.2.0")
fi
cmake --preset "server-${api}" "${offline[@]}" >/dev/null
cmake --build --preset "server-${api}"
echo "for Endstone ${api} servers: build/server-${api}/endstone-api-${api}/endstone_tavrin.so (and .sha256 beside it)"
