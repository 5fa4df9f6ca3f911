#!/usr/bin/env bash
# A long dev host session through its console, as a person drives it, with the web page on: the settings form
# opened and answered N times (keepinventory switched on and off in turn), then the resident set of the dev host
# and the size of one state poll of the page, the whole state and one that asks only for what changed since the
# version before. Usage: bench/long_session_poll.sh DEVHOST LIBRARY [N]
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
    printf '/tavrin\nset Steve 19 %d\nsubmit Steve\n' $((i % 2 == 0 ? 2 : 0)) >&3
done
echo "join Marker" >&3
until grep -q "Marker joined\|Marker is here\|Marker" "${work}/output"; do sleep 0.2; done
url=$(sed -n 's/.*web page: \(http:\/\/[^ ]*\).*/\1/p' "${work}/output" | head -1)
version=$(curl -s "${url%/}/api/state" | python3 -c 'import json,sys; print(json.load(sys.stdin)["version"])')
full=$(curl -s "${url%/}/api/state" | wc -c)
since=$(curl -s "${url%/}/api/state?since=$((version - 1))" | wc -c)
echo "after ${forms} forms answered through the console:"
grep -E 'VmRSS|VmHWM' "/proc/${host_pid}/status"
echo "state poll, whole: ${full} bytes; since the version before: ${since} bytes"
