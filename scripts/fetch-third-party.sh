#!/usr/bin/env bash
# Fetches every third-party copy a server build takes, at the tags (or commits) cmake/versions.cmake pins, into
# FOLDER, laid out as scripts/server-build.sh takes it as its second argument: one folder per copy, named as
# cmake/print_third_party.cmake prints, holding the tag's or commit's files without git's own. The repositories are
# the public ones on GitHub, or those under TAVRIN_THIRD_PARTY_BASE_URL (for instance file:///srv/mirrors), named
# alike. Beside them, endstone-releases/: include/ of every release tag of each API line with a pinned release, one
# folder per release named by its version, and releases.txt naming each tag's commit, as scripts/check-releases.sh
# takes them.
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

# Every release tag of the lines with a pinned release, include/ only: the tags are fetched without the files'
# contents, then the headers' contents of every tag in one fetch, as git fetches what a partial clone lacks.
releases="${destination}/endstone-releases"
if [ -e "${releases}" ]; then
    echo "fetch-third-party: ${releases} is there already; left as it is"
    exit 0
fi
url="${base_url}/$(awk '$1 == "endstone" { print $3; exit }' <<<"${copies_list}").git"
lines=$(cmake -P "$(dirname "$0")/release-check/print_api_lines.cmake" | awk '$2 != "-" { print $1 }')
partial="${destination}/.endstone-releases.partial"
rm -rf "${partial}"
cannot() {
    rm -rf "${partial}"
    echo "fetch-third-party: cannot fetch the release tags of $(tr '\n' ' ' <<<"${lines}")from ${url}" >&2
    exit 1
}
tags=$(git ls-remote --tags --refs "${url}" | awk '{ sub("refs/tags/", "", $2); print $2 }' |
    grep -E "^v($(sed 's/\./\\./' <<<"${lines}" | paste -sd '|'))\.[0-9]+$" | sort -V) || cannot
repository="${partial}/.git-releases"
# No packing in the background, which could outlive the repository.
git init --quiet --bare "${repository}" && git --git-dir="${repository}" config gc.auto 0 &&
    git --git-dir="${repository}" remote add origin "${url}" || cannot
# shellcheck disable=SC2046
git --git-dir="${repository}" fetch --quiet --depth 1 --filter=blob:none origin \
    $(sed 's|.*|refs/tags/&:refs/tags/&|' <<<"${tags}") || cannot
for tag in ${tags}; do
    git --git-dir="${repository}" ls-tree -r --object-only "${tag}" -- include || cannot
done | sort -u | git --git-dir="${repository}" -c fetch.negotiationAlgorithm=noop fetch --quiet origin --no-tags \
    --no-write-fetch-head --recurse-submodules=no --filter=blob:none --stdin || cannot
echo "# release commit (the framework's tag vRELEASE)" >"${partial}/releases.txt"
for tag in ${tags}; do
    mkdir -p "${partial}/${tag#v}"
    git --git-dir="${repository}" --work-tree="${partial}/${tag#v}" checkout --quiet "${tag}" -- include || cannot
    echo "${tag#v} $(git --git-dir="${repository}" rev-parse "${tag}^{commit}")" >>"${partial}/releases.txt"
done
rm -rf "${repository}"
mv "${partial}" "${releases}"
echo "fetch-third-party: endstone-releases from ${url}: $(wc -w <<<"${tags}") release tags"
