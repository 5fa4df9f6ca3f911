#!/usr/bin/env bash
# Plays every dev host script (examples/*.devhost, tests/*/*.devhost) with dev host program HOST against plugin
# library LIBRARY; fails at the first whose expectations do not hold, naming it.
set -euo pipefail
host=${1:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY}
library=${2:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY}
cd "$(dirname "$0")/.."
shopt -s nullglob
for script in examples/*.devhost tests/*/*.devhost; do
    "${host}" "${library}" --script "${script}" --color=never >/dev/null || {
        echo "play-devhost-scripts: ${script} fails against ${library}" >&2
        exit 1
    }
done
echo "play-devhost-scripts: every dev host script passes against ${library}"
