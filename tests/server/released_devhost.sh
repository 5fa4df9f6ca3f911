#!/usr/bin/env bash
# The dev host a release carries for framework API API, for plugin authors: the server build's copy beside the
# library, under the name the release gives it, runs on the system's own loader with no library path into the
# build, needs no glibc newer than Debian 11's, plays another author's plugin's script on this machine's C library
# and on Debian 11's, and given the library of another released API names the released dev host to take instead.
# Usage: tests/server/released_devhost.sh API OTHER_API... (each built in build/server-API by scripts/server-build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
api=${1:?usage: tests/server/released_devhost.sh API OTHER_API...}
shift
build="build/server-${api}"
sysroot=build/sysroot-debian11
glibc_floor=2.31
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "released_devhost: API ${api}: $*" >&2
    exit 1
}
files=$(cmake -DVERSION="$(cmake -P cmake/project_version.cmake)" -P cmake/print_release_files.cmake)
released_name() {
    awk -v artifact="linux-devhosts/server-$1/endstone-api-$1/devhost" '$1 == artifact { print $2 }' <<<"${files}"
}
name=$(released_name "${api}")
[ -n "${name}" ] || fail "a release carries no dev host of it"
devhost="${work}/${name}"
cp "${build}/endstone-api-${api}/devhost" "${devhost}"

interpreter=$(readelf -l "${devhost}" | sed -n 's/.*program interpreter: \(.*\)]/\1/p')
[ "${interpreter}" = /lib64/ld-linux-x86-64.so.2 ] || fail "${name} runs on ${interpreter:-no loader}"
! readelf -d "${devhost}" | grep -qE '\((RUNPATH|RPATH)\)' || fail "${name} keeps a library path into the build"
highest=$(objdump -T "${devhost}" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)
[ "$(printf '%s\n' "${highest}" "${glibc_floor}" | sort -V | tail -n 1)" = "${glibc_floor}" ] ||
    fail "${name} needs glibc ${highest}, newer than Debian 11's ${glibc_floor}"

fixture="${build}/tests/server/endstone_forms_fixture.so"
script=tests/console/with_forms_fixture/button_forms.devhost
"${devhost}" "${fixture}" --script "${script}" --color=never >"${work}/here.log" 2>&1 ||
    fail "${name} did not play ${script} with ${fixture}: $(tail -n 5 "${work}/here.log")"
"${sysroot}/lib64/ld-linux-x86-64.so.2" \
    --library-path "${sysroot}/lib/x86_64-linux-gnu:${sysroot}/usr/lib/x86_64-linux-gnu" \
    "${devhost}" "${fixture}" --script "${script}" --color=never >"${work}/debian11.log" 2>&1 ||
    fail "${name} did not play ${script} on Debian 11's C library: $(tail -n 5 "${work}/debian11.log")"

for other in "$@"; do
    [ "${other}" != "${api}" ] || continue
    other_name=$(released_name "${other}")
    [ -n "${other_name}" ] || continue
    status=0
    said=$("${devhost}" "build/server-${other}/endstone-api-${other}/endstone_tavrin.so" --script - </dev/null 2>&1) ||
        status=$?
    [ "${status}" -eq 2 ] && grep -qF "load it in the dev host of its API, released as ${other_name}" <<<"${said}" ||
        fail "${name} given the API ${other} library: status ${status}, said: ${said}"
done
echo "released_devhost: ${name} (glibc ${highest} at most) plays another author's plugin here and on Debian 11"
