#!/usr/bin/env bash
# Plays every dev host script (examples/*.devhost, tests/*/*.devhost, and with API also the scripts for that
# framework API, tests/e2e/by_api/*_API.devhost) with dev host program HOST against plugin library LIBRARY; fails
# at the first whose expectations do not hold, naming it.
set -euo pipefail
host=${1:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY [API]}
library=${2:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY [API]}
api=${3:-}
cd "$(dirname "$0")/.."
shopt -s nullglob
scripts=(examples/*.devhost tests/*/*.devhost)
[ -n "${api}" ] && scripts+=(tests/e2e/by_api/*_"${api}".devhost)
for script in "${scripts[@]}"; do
    "${host}" "${library}" --script "${script}" --color=never >/dev/null || {
        echo "play-devhost-scripts: ${script} fails against ${library}" >&2
        exit 1
    }
done
echo "play-devhost-scripts: every dev host script passes against ${library}"
