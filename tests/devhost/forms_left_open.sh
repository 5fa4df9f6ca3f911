#!/usr/bin/env bash
# A plugin that leaves its forms open when it is disabled, by a reload or as the session ends: the dev host names
# each form at error level and goes on, where a server would crash. A script fails at the line that disabled the
# plugin; the console goes on; each reload really unmaps the library it closes.
# Usage: forms_left_open.sh DEVHOST FIXTURE (built from tests/plugin/fixtures/leaves_forms_open.cpp)
set -euo pipefail
devhost=$1
fixture=$2
report='Plugin leaves_forms_open left form 1 "§6Left open" open with Steve when it was disabled'

fail() {
    echo "forms_left_open: $*" >&2
    exit 1
}

# Each script and the start of its failure: the line that disabled the plugin.
while IFS='|' read -r lines where; do
    status=0
    said=$(printf '%b' "${lines}" | "${devhost}" "${fixture}" --script - --color=never 2>&1 >/dev/null) || status=$?
    [ "${status}" -eq 1 ] || fail "\"${lines}\": exit status ${status}, not 1: ${said}"
    grep -qF "${where}${report}" <<<"${said}" || fail "\"${lines}\" did not fail with \"${where}${report}\": ${said}"
done <<'CASES'
/ask\nreload\nsubmit Steve\n|stdin:2: 
/ask\nreload\nreload\n|stdin:2: 
/ask\nquit\n|stdin:2: 
/ask\nset Steve on true\n|stdin: at its end: 
CASES

# At the console the report is a log line of the server, at error level, and the session goes on.
status=0
shown=$(printf '/ask\nreload\n/ask\nsubmit Steve\nreload\n' | "${devhost}" "${fixture}" --color=never 2>&1) || status=$?
[ "${status}" -eq 0 ] || fail "the console ended with status ${status}: ${shown}"
# Forms 1 and 2 at the first reload, the new plugin's form 4 at the second; the console draws the title's colour.
[ "$(grep -cF "[Server] Plugin leaves_forms_open left form " <<<"${shown}")" -eq 3 ] &&
    grep -qF '[Server] Plugin leaves_forms_open left form 4 "Also left open" open with Steve' <<<"${shown}" ||
    fail "the console did not show the three reports: ${shown}"
grep -qF "to Steve: submitted [false]" <<<"${shown}" || fail "the reloaded plugin's form did not answer: ${shown}"
# The process maps one copy of the library, however often it was reloaded.
coproc HOST { exec "${devhost}" "${fixture}" --color=never 2>&1; }
host_pid=${HOST_PID}
printf '/ask\nreload\n/ask\nreload\nreload\nplayers\n' >&"${HOST[1]}"
while IFS= read -r -t 30 line <&"${HOST[0]}" && [[ ${line} != *"Steve, operator"* ]]; do :; done
mapped=$(awk -v name="-$(basename "${fixture}")" 'index($0, name) { print $6 }' "/proc/${host_pid}/maps" | sort -u)
echo quit >&"${HOST[1]}"
wait "${host_pid}" || fail "the dev host ended with status $?"
[ "$(wc -l <<<"${mapped}")" -eq 1 ] || fail "after three reloads the dev host maps: ${mapped:-nothing}"
echo "forms_left_open: every form left open is named, the dev host goes on and maps one copy of the library"
