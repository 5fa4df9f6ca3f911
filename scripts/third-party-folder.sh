#!/usr/bin/env bash
# Prints the folder of the third-party copies that server builds take (the folders cmake/print_third_party.cmake
# names), with the release headers scripts/check-releases.sh takes (endstone-releases/): TAVRIN_THIRD_PARTY when
# set, else ../shared/third_party beside the repository, else FOLDER (default build/third-party), the first that
# holds every copy; when none does, scripts/fetch-third-party.sh fetches what FOLDER lacks from
# TAVRIN_THIRD_PARTY_BASE_URL (default GitHub). Says on stderr where the copies came from; with no local copy and a
# fetch that fails, fails naming both ways to them.
set -euo pipefail
cd "$(dirname "$0")/.."
fetched=${1:-build/third-party}
folders=$(cmake -P cmake/print_third_party.cmake | awk '{ print $2 }')
holds_every_copy() {
    local folder
    for folder in ${folders}; do
        [ -f "$1/${folder}/CMakeLists.txt" ] || return 1
    done
    [ -f "$1/endstone-releases/releases.txt" ]
}

local_copies=()
[ -z "${TAVRIN_THIRD_PARTY:-}" ] || local_copies+=("${TAVRIN_THIRD_PARTY}")
local_copies+=(../shared/third_party)
for candidate in "${local_copies[@]}" "${fetched}"; do
    if holds_every_copy "${candidate}"; then
        echo "third-party-folder: the third-party copies in ${candidate}" >&2
        echo "${candidate}"
        exit 0
    fi
done
base_url=${TAVRIN_THIRD_PARTY_BASE_URL:-https://github.com}
echo "third-party-folder: no local copies in ${local_copies[*]}; fetching them from ${base_url} into ${fetched}" >&2
bash scripts/fetch-third-party.sh "${fetched}" >&2 && holds_every_copy "${fetched}" || {
    echo "third-party-folder: no third-party copies: set TAVRIN_THIRD_PARTY to a folder of them (as" \
        "scripts/fetch-third-party.sh lays it out), or let scripts/fetch-third-party.sh reach ${base_url}" \
        "(or TAVRIN_THIRD_PARTY_BASE_URL)" >&2
    exit 1
}
echo "${fetched}"
