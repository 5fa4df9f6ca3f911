#!/usr/bin/env bash
# scripts/fetch-third-party.sh against local git repositories made from the local copies, one tag per pinned
# release and one commit per pinned commit, named as on GitHub: it must lay out exactly the folder of copies that
# scripts/server-build.sh takes (TAVRIN_THIRD_PARTY, default ../shared/third_party, which stage 50-server builds
# from), and a copy it cannot fetch must fail it without leaving a half folder. A local commit cannot have the id
# pinned, so the script runs from a copy of the files it reads, each commit pin bumped to the local commit by
# changing its one line. Git may use no protocol but file://, so nothing is downloaded.
set -euo pipefail
cd "$(dirname "$0")/../.."
third_party=$(realpath "${TAVRIN_THIRD_PARTY:-../shared/third_party}")
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
export GIT_ALLOW_PROTOCOL=file

fail() {
    echo "fetch_third_party_test: $*" >&2
    exit 1
}

copies_list=$(cmake -P cmake/print_third_party.cmake)
git_in() {
    git -c user.name=tavrin-test -c user.email=tavrin-test@invalid --git-dir="$1/.git" "${@:2}"
}
tree="${work}/tree"
mkdir -p "${tree}/cmake" "${tree}/scripts"
cp cmake/versions.cmake cmake/print_third_party.cmake "${tree}/cmake/"
cp scripts/fetch-third-party.sh "${tree}/scripts/"
while read -r _ folder repository ref; do
    repository_dir="${work}/repositories/${repository}.git"
    [ -d "${repository_dir}" ] || git init --quiet "${repository_dir}"
    # The copy itself is the work tree: each tag or commit records exactly its files.
    git_in "${repository_dir}" --work-tree="${third_party}/${folder}" add --all .
    git_in "${repository_dir}" commit --quiet --allow-empty -m "${folder}"
    if [[ "${ref}" =~ ^[0-9a-f]{40}$ ]]; then
        sed -i "s/${ref}/$(git_in "${repository_dir}" rev-parse HEAD)/" "${tree}/cmake/versions.cmake"
    else
        git_in "${repository_dir}" tag "${ref}"
    fi
done <<<"${copies_list}"
# A pinned commit is no branch's tip, as on GitHub once the branch moves on.
for repository_dir in "${work}"/repositories/*/*.git; do
    git_in "${repository_dir}" commit --quiet --allow-empty -m later
done
[ "$(diff cmake/versions.cmake "${tree}/cmake/versions.cmake" | grep -c '^>')" -eq \
    "$(grep -cE ' [0-9a-f]{40}$' <<<"${copies_list}")" ] || fail "a commit pin is not bumped by changing one line"
export TAVRIN_THIRD_PARTY_BASE_URL="file://${work}/repositories"

# The folders, in the order listed, and the copy each stands for.
fetched_list=$(cmake -P "${tree}/cmake/print_third_party.cmake")
bash "${tree}/scripts/fetch-third-party.sh" "${work}/fetched" >/dev/null
expected_folders=$(awk '{ print $2 }' <<<"${fetched_list}" | sort)
[ "$(ls -A "${work}/fetched" | sort)" = "${expected_folders}" ] ||
    fail "fetched $(ls -A "${work}/fetched" | tr '\n' ' '), expected ${expected_folders//$'\n'/ }"
while read -r fetched_folder copy_folder; do
    diff -r "${work}/fetched/${fetched_folder}" "${third_party}/${copy_folder}" >/dev/null ||
        fail "${fetched_folder} as fetched differs from ${third_party}/${copy_folder}"
done < <(paste -d ' ' <(awk '{ print $2 }' <<<"${fetched_list}") <(awk '{ print $2 }' <<<"${copies_list}"))
echo "fetch_third_party_test: fetched exactly ${expected_folders//$'\n'/ }"

# The fetch into DESTINATION must fail, naming REPOSITORY and REF (WHAT it is), and leave neither the copy FOLDER
# nor a half of it.
expect_failed_fetch() {
    local destination=$1 what=$2 repository=$3 ref=$4 folder=$5 status=0 said
    said=$(bash "${tree}/scripts/fetch-third-party.sh" "${destination}" 2>&1) || status=$?
    [ "${status}" -ne 0 ] || fail "the fetch passed without the ${what} ${ref} of ${repository}"
    grep -qF "cannot fetch ${repository} at ${ref}" <<<"${said}" || fail "the fetch without ${ref} said: ${said}"
    [ -z "$(find "${destination}" -maxdepth 1 -name "*${folder}*")" ] ||
        fail "the failed fetch left $(ls -A "${destination}" | tr '\n' ' ')"
    echo "fetch_third_party_test: a missing ${what} fails the fetch and leaves no copy of it"
}

# A tag that is not there.
read -r _ missing_folder missing_repository missing_tag <<<"$(grep '^fmt ' <<<"${copies_list}")"
git_in "${work}/repositories/${missing_repository}.git" tag --delete "${missing_tag}" >/dev/null
expect_failed_fetch "${work}/without-tag" tag "${missing_repository}" "${missing_tag}" "${missing_folder}"

# A commit that is not there, the tag back in its place.
git_in "${work}/repositories/${missing_repository}.git" tag "${missing_tag}"
read -r _ _ commit_repository pinned_commit <<<"$(grep -E ' [0-9a-f]{40}$' <<<"${fetched_list}" | head -n 1)"
absent_commit=$(printf '%040d' 0)
sed -i "s/${pinned_commit}/${absent_commit}/" "${tree}/cmake/versions.cmake"
read -r _ absent_folder _ <<<"$(grep -F " ${absent_commit}" <(cmake -P "${tree}/cmake/print_third_party.cmake"))"
expect_failed_fetch "${work}/without-commit" commit "${commit_repository}" "${absent_commit}" "${absent_folder}"
