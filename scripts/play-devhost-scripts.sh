#!/usr/bin/env bash
# Plays every dev host script a build plays (cmake/devhost_scripts.cmake lists them) with dev host program HOST
# against plugin library LIBRARY; fails at the first whose expectations do not hold, naming it.
set -euo pipefail
host=${1:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY}
library=${2:?usage: scripts/play-devhost-scripts.sh HOST LIBRARY}
cd "$(dirname "$0")/.."
played=$(cmake -P cmake/print_devhost_scripts.cmake)
while read -ra arguments; do
    "${host}" "${library}" "${arguments[@]}" --color=never >/dev/null </dev/null || {
        echo "play-devhost-scripts: ${arguments[-1]} fails against ${library}" >&2
        exit 1
    }
done <<<"${played}"
echo "play-devhost-scripts: all $(wc -l <<<"${played}") dev host scripts pass against ${library}"
