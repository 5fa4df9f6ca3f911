#!/usr/bin/env bash
# A dev host killed while its plugin is loaded leaves no copy of the library behind: the copy is gone as soon as
# it is open. Usage: killed_leaves_no_copy.sh DEVHOST LIBRARY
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
