#!/usr/bin/env bash
# A long dev host session through its console, as a person drives it, with the web page on: the settings form
# opened and answered N times (keepinventory switched on and off in turn), then the resident set of the dev host
# and the size of the page's state poll: the whole state, and the poll after one more form from the events seen.
# Usage: bench/long_session_poll.sh DEVHOST LIBRARY [N]
set -euo pipefail
devhost=$1
library=$2
forms=${3:-10000}
work=$(mktemp -d)
trap 'kill "${host_pid}" 2>/dev/null || true; rm -rf "${work}"' EXIT

mkfifo "${work}/console"
"${devhost}" "${library}" --color=never --web 0 <"${work}/console" >"${work}/output" 2>&1 &
host_pid=$!
exec 3>"${work}/console"
for ((i = 0; i < forms; ++i)); do
    printf '/tavrin\nset Steve 死亡不掉落 %d\nsubmit Steve\n' $((i % 2 == 0 ? 2 : 0)) >&3
done
# Waits until the console has carried out everything sent so far, marked by a player who joins.
settle() {
    echo "join $1" >&3
    until grep -q "$1" "${work}/output"; do sleep 0.2; done
}
settle Marker
url=$(sed -n 's/.*web page: \(http:\/\/[^ ]*\).*/\1/p' "${work}/output" | head -1)
curl -s "${url%/}/api/state" >"${work}/whole.json"
read -r version events < <(python3 -c 'import json,sys; s=json.load(sys.stdin); print(s["version"], s.get("events", 0))' \
    <"${work}/whole.json")
printf '/tavrin\nset Steve 死亡不掉落 2\nsubmit Steve\n' >&3
settle Marker2
added=$(curl -s "${url%/}/api/state?since=${version}&events=${events}" | wc -c)
echo "after ${forms} forms answered through the console:"
grep -E 'VmRSS|VmHWM' "/proc/${host_pid}/status"
echo "state poll, whole: $(wc -c <"${work}/whole.json") bytes; after one more form, from the events seen: ${added} bytes"
