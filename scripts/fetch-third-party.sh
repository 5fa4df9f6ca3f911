#!/usr/bin/env bash
# Fetches every third-party copy a server build takes, at the tags (or commits) cmake/versions.cmake pins, into
# FOLDER, laid out as scripts/server-build.sh takes it as its second argument: one folder per copy, named as
# cmake/print_third_party.cmake prints, holding the tag's or commit's files without git's own. The repositories are
# the public ones on GitHub, or those under TAVRIN_THIRD_PARTY_BASE_URL (for instance file:///srv/mirrors), named
# alike.
set -euo pipefail
destination=${1:?usage: scripts/fetch-third-party.sh FOLDER}
base_url=${TAVRIN_THIRD_PARTY_BASE_URL:-https://github.com}
copies_list=$(cmake -P "$(dirname "$0")/../cmake/print_third_party.cmake")
mkdir -p "${destination}"

# Clones URL at REF, a tag or a commit, into FOLDER, with that tag's or commit's history only.
fetch_at() {
    local url=$1 ref=$2 folder=$3
    if [[ "${ref}" =~ ^[0-9a-f]{40}$ ]]; then
        # A commit is fetched alone by its id, which GitHub allows for any commit its branches reach.
        git init --quiet "${folder}" &&
            git -C "${folder}" fetch --quiet --depth 1 "${url}" "${ref}" &&
            git -C "${folder}" -c advice.detachedHead=false checkout --quiet FETCH_HEAD
    else
        git -c advice.detachedHead=false clone --quiet --depth 1 --branch "${ref}" "${url}" "${folder}"
    fi
}

while read -r _ folder repository ref; do
    if [ -e "${destination}/${folder}" ]; then
        echo "fetch-third-party: ${destination}/${folder} is there already; left as it is"
        continue
    fi
    # Cloned beside its place and moved in whole, so a failed fetch leaves no half copy behind.
    partial="${destination}/.${folder}.partial"
    rm -rf "${partial}"
    fetch_at "${base_url}/${repository}.git" "${ref}" "${partial}" || {
        rm -rf "${partial}"
        echo "fetch-third-party: cannot fetch ${repository} at ${ref} from ${base_url}" >&2
        exit 1
    }
    rm -rf "${partial}/.git"
    mv "${partial}" "${destination}/${folder}"
    echo "fetch-third-party: ${folder} from ${base_url}/${repository} at ${ref}"
done <<<"${copies_list}"
