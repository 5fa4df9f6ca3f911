#!/usr/bin/env bash
# The libraries for real servers, one per framework API version (the next API's, 0.12, from the development
# branch at its pinned commit), built by scripts/server-build.sh against the framework's SDK from local copies
# (TAVRIN_THIRD_PARTY, else ../shared/third_party beside the repository, else fetched at the pinned releases into
# build/third-party: scripts/third-party-folder.sh) and Debian 11's C library (the sysroot
# scripts/debian11-sysroot.sh makes, its fall-back to Debian's archive tested first), then checked: the sum, the one
# export, the C library's imports only, no glibc symbol newer than Debian 11's 2.31, the library opened with every
# symbol bound by Debian 11's own loader and C library, and every dev host script played there by a dev host built
# with the same toolchain on the same SDK; the dev host's surfaces of each SDK are what is kept of them, and its
# senders say what they are as the framework's do; from 0.12 a plugin asking a sender as<Player>() meets what it
# would on a Linux server. Each API's host refuses the others' libraries, the copy of it a release carries runs on
# the system's own loader and plays another author's plugin, every plugin source compiles against each
# SDK and the stand-in, and no stand-in header includes more than its real counterpart; a dev host built with
# libstdc++ (GCC, and Clang under ASan) and a server's dev host each refuse the other's library by its C++ run-time,
# before running any of it; a server's dev host names the forms a plugin leaves open and refuses every hostile
# library file by a message.
set -euo pipefail
started=${SECONDS}
cd "$(dirname "$0")/../.."
third_party=$(bash scripts/third-party-folder.sh build/third-party) || exit 1
bash tests/ci/debian11_sysroot_test.sh
# The folder of the local copy that API $1's build takes for FetchContent name $2.
copy() {
    echo "${third_party}/$(cmake -DAPI="$1" -P cmake/print_third_party.cmake | awk -v name="$2" '$1 == name { print $2 }')"
}
# One server build for each API, the next one's included.
api_list=$(cmake -P cmake/print_apis.cmake)
mapfile -t apis <<<"${api_list}"

fail() {
    echo "50-server: $*" >&2
    exit 1
}

sysroot=build/sysroot-debian11
glibc_floor=2.31
# The highest glibc symbol version LIBRARY asks for must be at most the floor, and Debian 11's loader, with only
# the sysroot's C library, must open it with every symbol bound, with the program OPENER built against it.
check_loads_on_debian11() {
    local library=$1 opener=$2 highest said
    highest=$(objdump -T "${library}" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)
    [ "$(printf '%s\n' "${highest}" "${glibc_floor}" | sort -V | tail -n 1)" = "${glibc_floor}" ] ||
        fail "${library} needs glibc ${highest}: $(objdump -T "${library}" | grep -F "GLIBC_${highest}" |
            awk '{ print $NF }' | tr '\n' ' ')but Debian 11 and Ubuntu 20.04 have ${glibc_floor}"
    said=$("${sysroot}/lib64/ld-linux-x86-64.so.2" \
        --library-path "${sysroot}/lib/x86_64-linux-gnu:${sysroot}/usr/lib/x86_64-linux-gnu" \
        "${opener}" "${library}" 2>&1) || fail "Debian 11's loader cannot open ${library}: ${said}"
    grep -qF "on glibc ${glibc_floor}" <<<"${said}" || fail "${opener} did not run on glibc ${glibc_floor}: ${said}"
    echo "50-server: ${library}: highest glibc symbol version ${highest}; ${said}"
}

for api in "${apis[@]}"; do
    bash scripts/server-build.sh "${api}" "${third_party}"
    dist="build/server-${api}/endstone-api-${api}"
    library="${dist}/endstone_tavrin.so"
    (cd "${dist}" && sha256sum --quiet -c endstone_tavrin.so.sha256) || fail "${library} does not match its sum"
    tests/plugin/check_exports.sh "${library}"
    imports=$(readelf -d "${library}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
    [ "${imports}" = "ld-linux-x86-64.so.2 libc.so.6 libm.so.6 " ] ||
        fail "${library}: expected only the C library and the dynamic loader, found: ${imports}"
    echo "50-server: ${library}: $(stat -c %s "${library}") bytes, imports ${imports}"
    check_loads_on_debian11 "${library}" "build/server-${api}/tests/server/open_plugin"
    ctest --test-dir "build/server-${api}" -R '^devhost_surfaces_match$' --no-tests=error --output-on-failure ||
        fail "the dev host's kept surfaces of the API ${api} SDK are not what the SDK gives"
    ctest --test-dir "build/server-${api}" -R '^devhost_sender_types$' --no-tests=error --output-on-failure ||
        fail "the API ${api} dev host's senders do not say what they are as the framework's do"
    # nlohmann json, like the SDK, comes from its local copy, not from the system.
    json_headers=$(ninja -C "build/server-${api}" -t deps | grep -o '[^ ]*/nlohmann/json\.hpp$' | sort -u)
    [ "$(realpath -m ${json_headers})" = "$(realpath "$(copy "${api}" json)")/include/nlohmann/json.hpp" ] ||
        fail "the API ${api} build took nlohmann json from ${json_headers:-nowhere}, not from $(copy "${api}" json)"

    # The dev host runs on the sysroot's loader and C library, so the scripts play the file on glibc 2.31.
    interpreter=$(readelf -l "build/server-${api}/devhost/devhost" | sed -n 's/.*program interpreter: \(.*\)]/\1/p')
    [ "${interpreter}" = "$(realpath "${sysroot}")/lib64/ld-linux-x86-64.so.2" ] ||
        fail "build/server-${api}/devhost/devhost runs on ${interpreter:-no loader}, not on the sysroot's"
    bash scripts/play-devhost-scripts.sh "build/server-${api}/devhost/devhost" "${library}"
    # Server::getMinecraftVersion() spells the release as this API's framework does: 1.26.20 on 0.10, 26.20 later.
    sh tests/console/game_version_option.sh "build/server-${api}/devhost/devhost" "${library}" \
        "$([ "${api}" = 0.10 ] && echo 3 || echo 2)" || fail "--game-version on the API ${api} dev host"
    # The release the SDK names, one the file refuses (a pre-release of the oldest it is for) and the oldest it is
    # for, as cmake/versions.cmake pins them. An API with no release yet is pinned at a development commit, which
    # names itself the API's first release, and the file refuses no build of it.
    read -r pinned_at oldest <<<"$(cmake -P cmake/print_versions.cmake | awk -v api="${api}" '$1 == api { print $2, $3 }')"
    if [ "${oldest}" = - ]; then
        releases=("${api}.0" "" "${api}.0.dev5+g${pinned_at#develop-}")
    else
        releases=("${pinned_at}" "${oldest}rc1" "${oldest}")
    fi
    sh tests/console/framework_version_option.sh "build/server-${api}/devhost/devhost" "${library}" "${releases[@]}" ||
        fail "--framework-version on the API ${api} dev host"
    echo "50-server: the API ${api} file refuses ${releases[1]:-no release} and runs from ${releases[2]} on"

    # What the dev host does not simulate fails loudly, naming the operation.
    said=$("build/server-${api}/devhost/devhost" "build/server-${api}/tests/server/endstone_asks_for_the_level.so" \
        --script - --color=never </dev/null 2>&1) || fail "the dev host ends when a plugin asks for the level"
    grep -qF "Server::getLevel is not simulated by the dev host" <<<"${said}" ||
        fail "a plugin that asks for the level was not told that it is not simulated: ${said}"

    # A plugin that leaves its forms open is named, not a crash, and its library really goes at each reload.
    bash tests/devhost/forms_left_open.sh "build/server-${api}/devhost/devhost" \
        "build/server-${api}/tests/server/endstone_leaves_forms_open.so"

    # From 0.12, as<Player>() compares the plugin's type information with the server's, which on Linux is never
    # the same copy.
    if [ "${api}" != 0.10 ] && [ "${api}" != 0.11 ]; then
        "build/server-${api}/devhost/devhost" "build/server-${api}/tests/server/endstone_asks_as_player.so" \
            --script tests/server/scripts/asks_as_player.devhost --color=never >/dev/null ||
            fail "a plugin asking as<Player>() on the API ${api} dev host did not meet what a Linux server gives it"
        echo "50-server: on the API ${api} dev host as<Player>() of a player is null, as on a Linux server"
    fi
done

# Every plugin source compiles against each SDK, and against the stand-in with libc++ too.
sdk_includes() {
    echo "$(copy "$1" endstone)/include" "$(copy "$1" expected-lite)/include" "$(copy "$1" json)/include"
    if [ "$1" = 0.10 ]; then
        echo "$(copy "$1" fmt)/include"
    else
        echo "build/server-$1/_deps/endstone-build/include/generated"
    fi
}
real_sdks=()
for api in "${apis[@]}"; do
    read -r -a includes <<<"$(sdk_includes "${api}" | tr '\n' ' ')"
    real_sdks+=(-- "${includes[@]}")
done
python3 tests/sdk/plugin_sources_compile.py src versions/include -- sdk/include "${real_sdks[@]}" ||
    fail "a plugin source does not compile"

# What builds against the stand-in must build against the real headers: the stand-in includes no more.
python3 tests/sdk/stand_in_includes.py sdk/include "${real_sdks[@]}" ||
    fail "the stand-in includes more than the real headers"

# A library loads only on servers of its own API version.
for host in "${apis[@]}"; do
    for other in "${apis[@]}"; do
        [ "${host}" != "${other}" ] || continue
        status=0
        message=$("build/server-${host}/devhost/devhost" \
            "build/server-${other}/endstone-api-${other}/endstone_tavrin.so" --script - </dev/null 2>&1 >/dev/null) ||
            status=$?
        [ "${status}" -eq 2 ] && grep -qF "uses API version ${other}, the host speaks ${host}" <<<"${message}" ||
            fail "the API ${host} dev host with the API ${other} library: status ${status}, said: ${message}"
    done
done
echo "50-server: each API's dev host refuses the other APIs' libraries"

# The dev host a release carries for each released API runs anywhere and names the others.
while read -r api; do
    bash tests/server/released_devhost.sh "${api}" "${apis[@]}"
done < <(cmake -DRELEASED=ON -P cmake/print_apis.cmake)

# A library built with the other C++ run-time is refused before anything in it runs, naming the dev host to use.
for preset in debug asan; do
    cmake --preset "${preset}" >/dev/null
    cmake --build --preset "${preset}" --target devhost tavrin fixture_static_libstdcxx fixture_c_only \
        damaged_libraries fixture_sysv_hash
done
expect_refusal() {
    local host=$1 library=$2 said=$3 status=0 message
    message=$("${host}" "${library}" --script - </dev/null 2>&1 >/dev/null) || status=$?
    [ "${status}" -eq 2 ] && grep -qF "${said}" <<<"${message}" ||
        fail "${host} given ${library}: status ${status}, said: ${message}"
}
for preset in debug asan; do
    for api in "${apis[@]}"; do
        expect_refusal "build/${preset}/devhost/devhost" "build/server-${api}/endstone-api-${api}/endstone_tavrin.so" \
            "built with libc++ (LLVM's C++ run-time, as a server build links it in), this dev host with libstdc++ (GCC's C++ run-time), and the two cannot share a string; load it with build/server-${api}/devhost/devhost"
        expect_refusal "build/server-${api}/devhost/devhost" "build/${preset}/src/endstone_tavrin.so" \
            "built with libstdc++ (GCC's C++ run-time), this dev host with libc++"
    done
done
echo "50-server: the libstdc++ dev hosts and the server dev hosts refuse each other's libraries"

# Files a server's dev host must refuse by a message: cut short, padded, for another machine, with damaged dynamic
# sections, a GCC build carrying libstdc++ inside it, and a library with no C++ run-time at all. No library of the
# server's run-time that touches thread-local storage as it loads is built, so that case is left out (-).
for api in "${apis[@]}"; do
    bash tests/hostile/hostile_libraries.sh "build/server-${api}/devhost/devhost" \
        "build/server-${api}/endstone-api-${api}/endstone_tavrin.so" \
        build/debug/tests/hostile/damaged_libraries build/debug/tests/plugin/fixtures/fixture_sysv_hash.so - \
        build/debug/tests/plugin/fixtures/fixture_static_libstdcxx.so "built with libstdc++ (GCC's C++ run-time)" \
        build/debug/tests/plugin/fixtures/fixture_c_only.so "it uses no C++ run-time the dev host knows" >/dev/null
done
echo "50-server: the server dev hosts refuse every hostile library by a message"
echo "50-server: passed in $((SECONDS - started)) s"
