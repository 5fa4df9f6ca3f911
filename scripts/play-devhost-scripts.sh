#!/usr/bin/env bash
# Plays every dev host script (examples/*.devhost, tests/*/*.devhost, and tests/e2e/by_release/*_RELEASE.devhost on
# a server of that game release) with dev host program HOST against plugin library LIBRARY; fails at the first
# whose expectations do not hold, naming it.
set -euo pipefail
host=${1:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY}
library=${2:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY}
cd "$(dirname "$0")/.."
shopt -s nullglob
play() {
    "${host}" "${library}" "$@" --color=never >/dev/null || {
        echo "play-devhost-scripts: ${*: -1} fails against ${library}" >&2
        exit 1
    }
}
for script in examples/*.devhost tests/*/*.devhost; do
    play --script "${script}"
done
for script in tests/e2e/by_release/*_*.devhost; do
    release=$(basename "${script}" .devhost)
    play --game-version "${release##*_}" --script "${script}"
done
echo "play-devhost-scripts: every dev host script passes against ${library}"
