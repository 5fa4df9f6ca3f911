#!/usr/bin/env bash
# Fetches every third-party copy a server build takes, at the tags cmake/versions.cmake pins, into FOLDER, laid
# out as scripts/server-build.sh takes it as its second argument: one folder per copy, named as
# cmake/print_third_party.cmake prints, holding the tag's files without git's own. The repositories are the public
# ones on GitHub, or those under TAVRIN_THIRD_PARTY_BASE_URL (for instance file:///srv/mirrors), named alike.
set -euo pipefail
destination=${1:?usage: scripts/fetch-third-party.sh FOLDER}
base_url=${TAVRIN_THIRD_PARTY_BASE_URL:-https://github.com}
copies_list=$(cmake -P "$(dirname "$0")/../cmake/print_third_party.cmake")
mkdir -p "${destination}"
while read -r _ folder repository tag; do
    if [ -e "${destination}/${folder}" ]; then
        echo "fetch-third-party: ${destination}/${folder} is there already; left as it is"
        continue
    fi
    # Cloned beside its place and moved in whole, so a failed fetch leaves no half copy behind.
    partial="${destination}/.${folder}.partial"
    rm -rf "${partial}"
    git -c advice.detachedHead=false clone --quiet --depth 1 --branch "${tag}" \
        "${base_url}/${repository}.git" "${partial}" || {
        rm -rf "${partial}"
        echo "fetch-third-party: cannot fetch ${repository} at ${tag} from ${base_url}" >&2
        exit 1
    }
    rm -rf "${partial}/.git"
    mv "${partial}" "${destination}/${folder}"
    echo "fetch-third-party: ${folder} from ${base_url}/${repository} at ${tag}"
done <<<"${copies_list}"
