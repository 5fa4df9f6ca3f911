#!/usr/bin/env bash
# scripts/fetch-third-party.sh against local git repositories made from the local copies, one tag per pinned
# release, named as on GitHub: it must lay out exactly the folder of copies that scripts/server-build.sh takes
# (TAVRIN_THIRD_PARTY, default ../shared/third_party, which stage 50-server builds from), and a copy it cannot
# fetch must fail it without leaving a half folder. Git may use no protocol but file://, so nothing is downloaded.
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
while read -r _ folder repository tag; do
    repository_dir="${work}/repositories/${repository}.git"
    [ -d "${repository_dir}" ] || git init --quiet "${repository_dir}"
    # The copy itself is the work tree: each tag records exactly its files.
    git_in "${repository_dir}" --work-tree="${third_party}/${folder}" add --all .
    git_in "${repository_dir}" commit --quiet --allow-empty -m "${folder}"
    git_in "${repository_dir}" tag "${tag}"
done <<<"${copies_list}"
export TAVRIN_THIRD_PARTY_BASE_URL="file://${work}/repositories"

bash scripts/fetch-third-party.sh "${work}/fetched" >/dev/null
expected_folders=$(awk '{ print $2 }' <<<"${copies_list}" | sort)
[ "$(ls -A "${work}/fetched" | sort)" = "${expected_folders}" ] ||
    fail "fetched $(ls -A "${work}/fetched" | tr '\n' ' '), expected ${expected_folders//$'\n'/ }"
for folder in ${expected_folders}; do
    diff -r "${work}/fetched/${folder}" "${third_party}/${folder}" >/dev/null ||
        fail "${folder} as fetched differs from ${third_party}/${folder}"
done
echo "fetch_third_party_test: fetched exactly ${expected_folders//$'\n'/ }"

# A tag that is not there: the fetch fails, naming it, and leaves neither the copy nor a half of it.
read -r _ missing_folder missing_repository missing_tag <<<"$(grep '^fmt ' <<<"${copies_list}")"
git_in "${work}/repositories/${missing_repository}.git" tag --delete "${missing_tag}" >/dev/null
status=0
said=$(bash scripts/fetch-third-party.sh "${work}/without-tag" 2>&1) || status=$?
[ "${status}" -ne 0 ] || fail "the fetch passed without the tag ${missing_tag} of ${missing_repository}"
grep -qF "cannot fetch ${missing_repository} at ${missing_tag}" <<<"${said}" ||
    fail "the fetch without ${missing_tag} said: ${said}"
[ -z "$(find "${work}/without-tag" -maxdepth 1 -name "*${missing_folder}*")" ] ||
    fail "the failed fetch left $(ls -A "${work}/without-tag" | tr '\n' ' ')"
echo "fetch_third_party_test: a missing tag fails the fetch and leaves no copy of it"
