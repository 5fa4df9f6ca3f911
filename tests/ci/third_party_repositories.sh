#!/usr/bin/env bash
# Makes local git repositories from the folder of third-party copies COPIES, under DESTINATION and named as on
# GitHub (DESTINATION/owner/name.git), so that TAVRIN_THIRD_PARTY_BASE_URL=file://DESTINATION stands in for
# GitHub: each copy one commit holding exactly its files, tagged as upstream tags it, and in the framework's
# repository each release of COPIES/endstone-releases too, a commit of its include/ (the pinned releases' own
# commits standing for theirs). As GitHub does, they serve fetches without the files' contents. A copy pinned by
# commit cannot have upstream's commit here, so the clone CLONE is pinned at the local commit standing in for it, by
# its one line, and keeps its dev host surfaces under that commit's name too.
set -euo pipefail
usage="usage: tests/ci/third_party_repositories.sh COPIES DESTINATION CLONE"
copies=$(realpath "${1:?${usage}}")
destination=$(realpath -m "${2:?${usage}}")
clone=$(realpath "${3:?${usage}}")
git_in() {
    git -c user.name=tavrin-test -c user.email=tavrin-test@invalid --git-dir="$1/.git" "${@:2}"
}
while read -r _ folder repository ref; do
    repository_dir="${destination}/${repository}.git"
    [ -d "${repository_dir}" ] || git init --quiet "${repository_dir}"
    # The copy itself is the work tree: the commit records exactly its files.
    git_in "${repository_dir}" --work-tree="${copies}/${folder}" add --all .
    git_in "${repository_dir}" commit --quiet --allow-empty -m "${folder}"
    if [[ "${ref}" =~ ^[0-9a-f]{40}$ ]]; then
        commit=$(git_in "${repository_dir}" rev-parse HEAD)
        sed -i "s/${ref}/${commit}/" "${clone}/cmake/versions.cmake"
        # What writing the dev host's kept surfaces again after such a bump would give: the SDK's files are the same.
        for kept in "${clone}"/devhost/server/real_api/surfaces/*"${ref:0:8}"; do
            [ ! -d "${kept}" ] || cp -r "${kept}" "${kept%"${ref:0:8}"}${commit:0:8}"
        done
    else
        git_in "${repository_dir}" tag "${ref}"
    fi
done < <(cd "${clone}" && cmake -P cmake/print_third_party.cmake)

framework_dir="${destination}/$(cd "${clone}" && cmake -P cmake/print_third_party.cmake |
    awk '$1 == "endstone" { print $3; exit }').git"
for release_dir in "${copies}"/endstone-releases/*/; do
    release=$(basename "${release_dir}")
    git_in "${framework_dir}" rev-parse --quiet --verify "refs/tags/v${release}" >/dev/null && continue
    git_in "${framework_dir}" --work-tree="${release_dir}" add --all .
    git_in "${framework_dir}" commit --quiet --allow-empty -m "${release}"
    git_in "${framework_dir}" tag "v${release}"
done
for repository_dir in "${destination}"/*/*.git; do
    git_in "${repository_dir}" config uploadpack.allowFilter true
done
