#!/usr/bin/env bash
# Compares what the plugin's file relies on (scripts/release-check/relies_on.cpp) in each release's headers with
# the pinned release of its API line, whose SDK comes from the folder scripts/third-party-folder.sh prints, and
# prints one line per release: the same, or what differs (call and slot, the function there and how it is passed,
# enumerator, table and slot, record and member).
#   bash scripts/check-releases.sh [--abi microsoft] FOLDER
# FOLDER holds one folder per release, named by its version, each with include/ (other files beside them are
# ignored). Status 1 when a release the plugin runs on differs, or one it refuses differs in what the refusal
# uses; 2 for usage errors. A release of an API line with no pinned release is reported, not compared. With
# --abi microsoft, as a Windows server lays the headers out (scripts/release-check/check_releases.py says how).
set -euo pipefail
usage() {
    echo "usage: bash scripts/check-releases.sh [--abi microsoft] FOLDER (a folder per release, each with include/)" >&2
    exit 2
}
abi=()
if [ "${1:-}" = --abi ] && [ "${2:-}" = microsoft ]; then
    abi=(--abi microsoft)
    shift 2
fi
[ $# -eq 1 ] && [ -d "$1" ] || usage
folder=$(realpath "$1")
cd "$(dirname "$0")/.."
third_party=$(realpath "$(bash scripts/third-party-folder.sh)") || exit 2
# What the releases' headers include beside them, for every line (releases before 0.11.6 include fmt too).
dependencies=$(cmake -P cmake/print_third_party.cmake | awk -v at="${third_party}" '$1 != "endstone" && $1 != "json" {
    printf " %s/%s/include", at, $2 }')
# Each API line: its pin and oldest release, the pin's SDK, and the dependencies.
api_lines=$(cmake -P scripts/release-check/print_api_lines.cmake | while read -r api pin oldest; do
    echo "${api} ${pin} ${oldest} ${third_party}/$(cmake -DAPI="${api}" -P cmake/print_third_party.cmake |
        awk '$1 == "endstone" { print $2 }')/include${dependencies}"
done)
python3 scripts/release-check/check_releases.py "${abi[@]}" "${folder}" <<<"${api_lines}"
