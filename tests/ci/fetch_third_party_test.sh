#!/usr/bin/env bash
# scripts/fetch-third-party.sh against local git repositories made from the local copies, each at the ref it is
# pinned at (a tag, or a commit that is no branch's tip, the clone's pin bumped to it by one line), named as on
# GitHub: it must lay out exactly the folder of copies that scripts/server-build.sh takes (the one
# scripts/third-party-folder.sh finds for stage 50-server), with the release headers of every release tag that
# scripts/check-releases.sh takes, and a copy it cannot fetch must fail it without leaving a half folder. Then a
# contributor's clone, with no ../shared beside it: the copies stage 50-server builds from are fetched into its
# build tree and it says so; a second run takes them as they are; with no local copy and no way to fetch them, the
# stage fails at once, naming both ways, and leaves no half copy. Git may use no protocol
# but file://, so nothing is downloaded and GitHub is as out of reach as with no network.
set -euo pipefail
cd "$(dirname "$0")/../.."
third_party=$(realpath "$(bash scripts/third-party-folder.sh)")
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
export GIT_ALLOW_PROTOCOL=file

fail() {
    echo "fetch_third_party_test: $*" >&2
    exit 1
}

copies_list=$(cmake -P cmake/print_third_party.cmake)
# Every fetch runs in a contributor's clone, with no ../shared beside it, of the files this work tree would
# commit, from local repositories standing in for GitHub.
clone="${work}/contributor/clone"
bash tests/ci/work_tree_repository.sh "${clone}"
bash tests/ci/third_party_repositories.sh "${third_party}" "${work}/repositories" "${clone}"
export TAVRIN_THIRD_PARTY_BASE_URL="file://${work}/repositories"
# A pinned commit is no branch's tip, as on GitHub once the branch moves on.
for repository_dir in "${work}"/repositories/*/*.git; do
    git -c user.name=tavrin-test -c user.email=tavrin-test@invalid --git-dir="${repository_dir}/.git" \
        commit --quiet --allow-empty -m later
done
[ "$(diff cmake/versions.cmake "${clone}/cmake/versions.cmake" | grep -c '^>')" -eq \
    "$(grep -cE ' [0-9a-f]{40}$' <<<"${copies_list}")" ] || fail "a commit pin is not bumped by changing one line"

# The clone's folders, in the order listed, each with the local copy it stands for.
clone_list=$(cd "${clone}" && cmake -P cmake/print_third_party.cmake)
folder_pairs=$(paste -d ' ' <(awk '{ print $2 }' <<<"${clone_list}") <(awk '{ print $2 }' <<<"${copies_list}"))
# Each folder under $1 must hold exactly the files of the local copy it stands for, and each release's headers
# those of the local copy of them, the same releases listed with their commits.
same_as_copies() {
    local fetched_folder copy_folder release listed
    while read -r fetched_folder copy_folder; do
        diff -r "$1/${fetched_folder}" "${third_party}/${copy_folder}" >/dev/null ||
            fail "${fetched_folder} as fetched into $1 differs from ${third_party}/${copy_folder}"
    done <<<"${folder_pairs}"
    for release in "${releases[@]}"; do
        diff -r "$1/endstone-releases/${release}" "${third_party}/endstone-releases/${release}" >/dev/null ||
            fail "the headers of ${release} as fetched into $1 differ from ${third_party}/endstone-releases/${release}"
    done
    listed=$(awk '/^[0-9]/ { print $1 }' "$1/endstone-releases/releases.txt")
    [ "${listed}" = "$(printf '%s\n' "${releases[@]}")" ] ||
        fail "$1/endstone-releases/releases.txt lists ${listed//$'\n'/ }"
}
mapfile -t releases < <(cd "${third_party}/endstone-releases" && printf '%s\n' [0-9]*.[0-9]*.[0-9]* | sort -V)

bash "${clone}/scripts/fetch-third-party.sh" "${work}/fetched" >/dev/null
expected_folders=$( (awk '{ print $2 }' <<<"${clone_list}" && echo endstone-releases) | sort)
[ "$(ls -A "${work}/fetched" | sort)" = "${expected_folders}" ] ||
    fail "fetched $(ls -A "${work}/fetched" | tr '\n' ' '), expected ${expected_folders//$'\n'/ }"
same_as_copies "${work}/fetched"
echo "fetch_third_party_test: fetched exactly ${expected_folders//$'\n'/ }, with the ${#releases[@]} releases' headers"

# Release tags that cannot be listed, every copy there already: nothing of the release headers is left behind.
cp -r "${work}/fetched" "${work}/without-releases"
rm -rf "${work}/without-releases/endstone-releases"
status=0
said=$(TAVRIN_THIRD_PARTY_BASE_URL=file:///nowhere bash "${clone}/scripts/fetch-third-party.sh" \
    "${work}/without-releases" 2>&1) || status=$?
[ "${status}" -ne 0 ] && grep -qF "cannot fetch the release tags of 0.10 0.11 from file:///nowhere" <<<"${said}" ||
    fail "the fetch with no release tags to list: status ${status}, said: ${said}"
[ -z "$(find "${work}/without-releases" -maxdepth 1 -name '*endstone-releases*')" ] ||
    fail "the failed fetch of the release headers left $(ls -A "${work}/without-releases" | tr '\n' ' ')"
echo "fetch_third_party_test: release tags that cannot be fetched fail the fetch and leave no half copy"

folder_in_clone() {
    (cd "${clone}" && env -u TAVRIN_THIRD_PARTY "$@" bash scripts/third-party-folder.sh 2>"${work}/said")
}
found=$(folder_in_clone TAVRIN_THIRD_PARTY_BASE_URL="${TAVRIN_THIRD_PARTY_BASE_URL}") ||
    fail "the copies were not fetched into the clone: $(cat "${work}/said")"
[ "${found}" = build/third-party ] || fail "the clone's copies are said to be in ${found}"
grep -qF "no local copies in ../shared/third_party; fetching them from ${TAVRIN_THIRD_PARTY_BASE_URL} into" \
    "${work}/said" || fail "the fetch into the clone did not say where from: $(cat "${work}/said")"
same_as_copies "${clone}/build/third-party"
echo "fetch_third_party_test: the copies fetched into a contributor's clone's build/third-party"

found=$(folder_in_clone TAVRIN_THIRD_PARTY_BASE_URL=file:///nowhere) ||
    fail "the copies fetched before were not taken: $(cat "${work}/said")"
[ "${found}" = build/third-party ] && grep -qF "the third-party copies in build/third-party" "${work}/said" ||
    fail "a second run found ${found}: $(cat "${work}/said")"
found=$(folder_in_clone TAVRIN_THIRD_PARTY="${work}/fetched") || fail "TAVRIN_THIRD_PARTY: $(cat "${work}/said")"
[ "${found}" = "${work}/fetched" ] || fail "with TAVRIN_THIRD_PARTY set, the copies are said to be in ${found}"
echo "fetch_third_party_test: copies fetched before, and those TAVRIN_THIRD_PARTY names, are taken as they are"

rm -rf "${clone}/build"
status=0
said=$(cd "${clone}" && env -u TAVRIN_THIRD_PARTY -u TAVRIN_THIRD_PARTY_BASE_URL bash scripts/test.sh 50 2>&1) ||
    status=$?
[ "${status}" -ne 0 ] || fail "stage 50 passed with no copies and no way to fetch them"
for way in "set TAVRIN_THIRD_PARTY to a folder of them" "reach https://github.com (or TAVRIN_THIRD_PARTY_BASE_URL)"; do
    grep -qF "${way}" <<<"${said}" || fail "stage 50 with no copies did not say '${way}': ${said}"
done
left=$(find "${clone}/build/third-party" -mindepth 1 -maxdepth 1 2>/dev/null)
[ -z "${left}" ] || fail "the failed fetch left ${left}"
[ ! -e "${clone}/build/sysroot-debian11" ] || fail "stage 50 went on past the missing copies"
echo "fetch_third_party_test: with no copy and no way to fetch one, stage 50 fails at once, naming both ways"

# The fetch into DESTINATION must fail, naming REPOSITORY and REF (WHAT it is), and leave neither the copy FOLDER
# nor a half of it.
expect_failed_fetch() {
    local destination=$1 what=$2 repository=$3 ref=$4 folder=$5 status=0 said
    said=$(bash "${clone}/scripts/fetch-third-party.sh" "${destination}" 2>&1) || status=$?
    [ "${status}" -ne 0 ] || fail "the fetch passed without the ${what} ${ref} of ${repository}"
    grep -qF "cannot fetch ${repository} at ${ref}" <<<"${said}" || fail "the fetch without ${ref} said: ${said}"
    [ -z "$(find "${destination}" -maxdepth 1 -name "*${folder}*")" ] ||
        fail "the failed fetch left $(ls -A "${destination}" | tr '\n' ' ')"
    echo "fetch_third_party_test: a missing ${what} fails the fetch and leaves no copy of it"
}

# A tag that is not there.
read -r _ missing_folder missing_repository missing_tag <<<"$(grep '^fmt ' <<<"${clone_list}")"
git --git-dir="${work}/repositories/${missing_repository}.git/.git" tag --delete "${missing_tag}" >/dev/null
expect_failed_fetch "${work}/without-tag" tag "${missing_repository}" "${missing_tag}" "${missing_folder}"

# A commit that is not there, the tag back in its place.
git --git-dir="${work}/repositories/${missing_repository}.git/.git" tag "${missing_tag}"
read -r _ _ commit_repository pinned_commit <<<"$(grep -E ' [0-9a-f]{40}$' <<<"${clone_list}" | head -n 1)"
absent_commit=$(printf '%040d' 0)
sed -i "s/${pinned_commit}/${absent_commit}/" "${clone}/cmake/versions.cmake"
read -r _ absent_folder _ <<<"$(grep -F " ${absent_commit}" <(cd "${clone}" && cmake -P cmake/print_third_party.cmake))"
expect_failed_fetch "${work}/without-commit" commit "${commit_repository}" "${absent_commit}" "${absent_folder}"

