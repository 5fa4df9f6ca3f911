#!/usr/bin/env bash
# The folder the library's copies go to. A TMPDIR that cannot hold them is passed over for /tmp, saying why, and
# with neither the dev host does not start; a copy that cannot be made at a reload is a failed reload, after which the session goes on without the plugin,
# and a reload once the folder is back loads it again. Usage: temp_folder.sh DEVHOST LIBRARY
set -euo pipefail
devhost=$1
library=$2
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
touch "${work}/a_file"

fail() {
    echo "temp_folder: $*" >&2
    exit 1
}

# Each TMPDIR and why it is passed over.
while IFS='|' read -r tmpdir why; do
    tmpdir=$(printf '%b' "${tmpdir//@/${work}}")
    status=0
    shown=$(TMPDIR=${tmpdir} "${devhost}" "${library}" --script - --color=never </dev/null 2>&1) || status=$?
    [ "${status}" -eq 0 ] || fail "TMPDIR=${tmpdir@Q}: exit status ${status}: ${shown}"
    grep -qF "[Server] TMPDIR ${why//@/${work}}: the copies of the plugin's library go to /tmp" <<<"${shown}" ||
        fail "TMPDIR=${tmpdir@Q} was not passed over, saying \"${why}\": ${shown}"
    ! grep -q $'\e' <<<"${shown}" || fail "TMPDIR=${tmpdir@Q}: the output holds an escape: ${shown@Q}"
done <<'CASES'
|is empty
relative/folder|"relative/folder" is not an absolute path
@/missing|"@/missing" names nothing
@/a_file|"@/a_file" is not a folder
\e[2J/tmp|holds a control character
CASES
shown=$(TMPDIR=${work} "${devhost}" "${library}" --script - --color=never </dev/null 2>&1)
! grep -qF "TMPDIR" <<<"${shown}" || fail "a usable TMPDIR was passed over: ${shown}"

# With /tmp read-only too, nothing can hold the copies: the dev host says so and does not start. That takes a mount
# namespace of its own, where the system grants one; /tmp is kept in view there, as the build may be in it.
if unshare --mount --propagation private true 2>/dev/null; then
    status=0
    said=$(TMPDIR='' unshare --mount --propagation private \
        sh -c 'mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && exec "$0" "$1" --script - </dev/null' \
        "${devhost}" "${library}" \
        2>&1 >/dev/null) || status=$?
    expected='devhost: the dev host has no folder for the copies of plugin libraries: TMPDIR is empty, and "/tmp" is a'
    [ "${status}" -eq 2 ] && [ "${said}" = "${expected} folder this user cannot write in" ] ||
        fail "with /tmp read-only: exit status ${status}, said: ${said}"
else
    echo "temp_folder: no mount namespace here, so /tmp was not made read-only"
fi

# The folder goes while the plugin is loaded, then comes back.
mkdir "${work}/temp"
coproc HOST { TMPDIR=${work}/temp exec "${devhost}" "${library}" --color=never 2>&1; }
host_pid=${HOST_PID}
# Sends a line, then reads until a line holding the text.
until_seen() {
    echo "$1" >&"${HOST[1]}"
    local line
    while IFS= read -r -t 30 line <&"${HOST[0]}"; do
        [[ ${line} == *"$2"* ]] && return 0
    done
    fail "after \"$1\", never saw \"$2\""
}
until_seen players "Steve"
rm -r "${work}/temp"
until_seen reload "the plugin could not be loaded again, so none is loaded now: cannot load ${library}: cannot copy it to ${work}/temp/devhost-"
until_seen players "Steve"
mkdir "${work}/temp"
until_seen reload "reloaded: the plugin was disabled and its library closed, then loaded again from the file"
echo quit >&"${HOST[1]}"
status=0
wait "${host_pid}" || status=$?
[ "${status}" -eq 0 ] || fail "the dev host ended with status ${status}"
echo "temp_folder: a TMPDIR that cannot hold the copies is passed over; a copy that cannot be made fails the reload"
