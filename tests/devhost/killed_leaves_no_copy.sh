#!/usr/bin/env bash
# A dev host killed while its plugin is loaded leaves no copy of the library behind: the copy is gone as soon as
# it is open. One killed while it copies may leave one, which the next dev host to start removes, as it removes
# every copy of a process that no longer runs. Usage: killed_leaves_no_copy.sh DEVHOST LIBRARY
set -euo pipefail
devhost=$1
library=$2
temp=$(mktemp -d)
trap 'rm -rf "${temp}"' EXIT
export TMPDIR=${temp}

copies() {
    find "${temp}" -name "devhost-*" | wc -l
}

for round in 1 2 3; do
    coproc HOST { exec "${devhost}" "${library}" --script - --color=never 2>&1; }
    host_pid=${HOST_PID}
    echo players >&"${HOST[1]}"
    # The answer to "players" comes once the plugin is loaded.
    loaded=no
    while IFS= read -r line <&"${HOST[0]}"; do
        [[ ${line} == *Steve* ]] && loaded=yes && break
    done
    [ "${loaded}" = yes ] || {
        echo "round ${round}: the dev host ended without loading the plugin"
        exit 1
    }
    [ "$(copies)" -eq 0 ] || {
        echo "round ${round}: a copy of the library is on disk while it is loaded: $(find "${temp}" -name 'devhost-*')"
        exit 1
    }
    kill -KILL "${host_pid}"
    wait "${host_pid}" || true
    [ "$(copies)" -eq 0 ] || {
        echo "round ${round}: the killed dev host left a copy: $(find "${temp}" -name 'devhost-*')"
        exit 1
    }
done

# Killed at once, within the first milliseconds, often while copying.
for round in $(seq 1 40); do
    "${devhost}" "${library}" --script - --color=never </dev/null >/dev/null 2>&1 &
    sleep "0.00$((round % 10))"
    kill -KILL $! 2>/dev/null || true
    wait $! 2>/dev/null || true
done
echo "copies the killed dev hosts left: $(copies)"
name=$(basename "${library}")
# A copy of a process that cannot run, one of a process that runs, and files that are no copies of this library.
sleep 60 &
running=$!
touch "${temp}/devhost-4000000000-1-${name}" "${temp}/devhost-${running}-1-${name}" "${temp}/devhost-notes-${name}" \
    "${temp}/devhost-1-1-other.so"
"${devhost}" "${library}" --script - --color=never </dev/null >/dev/null
left=$(cd "${temp}" && ls -A | sort | tr '\n' ' ')
kill "${running}"
kept=$(printf '%s\n' "devhost-${running}-1-${name}" devhost-1-1-other.so "devhost-notes-${name}" | sort | tr '\n' ' ')
[ "${left}" = "${kept}" ] || {
    echo "after the next start, the temp folder holds: ${left}"
    exit 1
}
