#!/usr/bin/env bash
# scripts/check-new-releases.sh in a contributor's clone, against local git repositories standing in for GitHub,
# whose framework repository holds the pinned releases, an older tag and one that is no release, and releases
# planted from the pinned 0.11 one (0.11.P): 0.11.P+1 with a method added to Player after every other (harmless),
# 0.11.P+2 with one added in the middle of Player, 0.11.P+3 with an overload of closeForm added last (harmful on
# Windows only), and 0.12.0, the development commit's files. A repository out of reach fails the job with a status
# of its own, saying so in the summary. With 0.11.P+2, 0.11.P+3 and 0.12.0 the job fails, 0.11.P+2 breaking the file
# and naming Player, and 0.11.P+3 on Windows only, naming closeForm, with nothing built for either; 0.12.0 says the
# 0.12 pin can move; the table goes to the job summary, with the time the look ran to its end. With 0.11.P+1 in
# place of 0.11.P+2 it passes, its file and dev host built on it (the dev host's surfaces written again for the
# added method) playing every dev host script, and the table goes to stdout. A release the check fails is never
# built; with a check that misses 0.11.P+2's change, its dev host playing the file built on the pin fails it. Git
# may use no protocol but file://, so GitHub is as out of reach as with no network.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The releases of the 0.11 line around its pin, and the 0.10 pin, as cmake/versions.cmake has them.
versions=$(cmake -P cmake/print_versions.cmake)
pinned=$(awk '$1 == "0.11" { print $2 }' <<<"${versions}")
pinned_0_10=$(awk '$1 == "0.10" { print $2 }' <<<"${versions}")
patch=${pinned##*.}
older=0.11.$((patch - 1))
harmless=0.11.$((patch + 1))
breaks=0.11.$((patch + 2))
windows_only=0.11.$((patch + 3))
candidate=${windows_only}-rc1
third_party=$(realpath "$(bash scripts/third-party-folder.sh)")
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "framework_releases_test: $*" >&2
    exit 1
}

clone="${work}/contributor/clone"
bash tests/ci/work_tree_repository.sh "${clone}"
bash tests/ci/third_party_repositories.sh "${third_party}" "${work}/repositories" "${clone}"
# The sysroot this tree's server builds use, made once, as stage 50 makes it.
bash scripts/debian11-sysroot.sh >/dev/null
mkdir -p "${clone}/build"
ln -s "$(realpath build/sysroot-debian11)" "${clone}/build/sysroot-debian11"
# The clone has no local copies: it fetches them from the local repositories, as a job fetches them from GitHub.
unset TAVRIN_THIRD_PARTY
export TAVRIN_THIRD_PARTY_BASE_URL="file://${work}/repositories" GIT_ALLOW_PROTOCOL=file

framework="${work}/repositories/$(cd "${clone}" && cmake -P cmake/print_third_party.cmake |
    awk '$1 == "endstone" && !seen++ { print $3 }').git"
git_in_framework() {
    git -c user.name=tavrin-test -c user.email=tavrin-test@invalid --git-dir="${framework}/.git" "$@"
}
# The development commit the clone's 0.12 build is pinned at becomes the release of its line.
git_in_framework tag v0.12.0 "$(cd "${clone}" && cmake -DAPI=0.12 -P cmake/print_third_party.cmake |
    awk '$1 == "endstone" { print $4 }')"
# An older release, which the pin has been checked against already.
git_in_framework rev-parse --quiet --verify refs/tags/v${older} >/dev/null || git_in_framework tag v${older} v${pinned}
pinned_sdk="${third_party}/endstone-${pinned}"
# Tags TAG as the pinned 0.11 SDK with a method added to Player by the awk program PLANT.
plant() {
    local tag=$1 plant=$2 tree="${work}/planted-$1"
    cp -r "${pinned_sdk}" "${tree}"
    chmod -R u+w "${tree}"
    awk "${plant}" "${pinned_sdk}/include/endstone/player.h" >"${tree}/include/endstone/player.h"
    ! cmp -s "${pinned_sdk}/include/endstone/player.h" "${tree}/include/endstone/player.h" ||
        fail "${tag}: nothing planted"
    git_in_framework --work-tree="${tree}" add --all .
    git_in_framework commit --quiet -m "${tag}"
    git_in_framework tag "${tag}"
}
added='    virtual void tavrinPlanted() = 0;'
plant v${breaks} "/virtual void sendForm\\(/ { print \"${added}\" } { print }"
git_in_framework tag v${candidate} v${breaks}
# Last in Player, but an overload of closeForm: only Windows' layout moves closeForm's slot.
overload='    virtual void closeForm(int) = 0;'
plant v${windows_only} \
    "/^class Player / { inside = 1 } inside && /^};/ { print \"${overload}\"; inside = 0 } { print }"

# Runs the weekly script in the clone; sets status, said (its stdout) and summary (what it wrote there).
run_weekly() {
    status=0
    : >"${work}/summary.md"
    said=$(cd "${clone}" && "$@" bash scripts/check-new-releases.sh 2>"${work}/stderr") || status=$?
    summary=$(cat "${work}/summary.md")
}
# The release of each row of TABLE, in order, space-separated.
row_releases() {
    sed -n 's/^| \([0-9][^ |]*\) |.*/\1/p' <<<"$1" | paste -sd' '
}
# TABLE's row for RELEASE must hold TEXT.
expect_in_row() {
    grep -E "^\| $2 \|" <<<"$1" | grep -qF -- "$3" || fail "the row of $2 does not say '$3': $1"
}

# A framework repository out of reach fails the job, and says so, rather than finding nothing new.
run_weekly env TAVRIN_THIRD_PARTY_BASE_URL=file:///nowhere GITHUB_STEP_SUMMARY="${work}/summary.md"
[ "${status}" -eq 2 ] && grep -qF "cannot list the tags of file:///nowhere/" <<<"${summary}" ||
    fail "with the framework's repository out of reach: status ${status}, summary: ${summary}"
echo "framework_releases_test: a framework repository out of reach fails the job, saying so"

run_weekly env GITHUB_STEP_SUMMARY="${work}/summary.md"
[ "${status}" -eq 1 ] || fail "with ${breaks} the job's status is ${status}: ${summary} $(cat "${work}/stderr")"
[ -z "${said}" ] || fail "with a job summary, the findings went to stdout too: ${said}"
[ "$(row_releases "${summary}")" = "${breaks} ${windows_only} 0.12.0" ] ||
    fail "the rows are not ${breaks}, ${windows_only} and 0.12.0: ${summary}"
expect_in_row "${summary}" ${breaks} "**breaks the file**"
expect_in_row "${summary}" ${breaks} Player
expect_in_row "${summary}" ${windows_only} "**breaks the file**"
expect_in_row "${summary}" ${windows_only} \
    "Linux layout: ${windows_only}: the same as ${pinned}<br>Windows layout: ${windows_only}: differs"
expect_in_row "${summary}" ${windows_only} "Player::closeForm: slot"
looked='^Every release since the pins looked at on [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} UTC: checked for'
grep -qE "${looked} the Linux and the Windows layout" <<<"${summary}" ||
    fail "the summary does not say when the look ran to its end: ${summary}"
expect_in_row "${summary}" 0.12.0 "the 0.12 pin can move from the development commit to the release 0.12.0"
grep -qxF "No 0.10 release after ${pinned_0_10}." <<<"${summary}" ||
    fail "0.10 is not said to have no new release: ${summary}"
[ ! -e "${clone}/build/server-0.11" ] || fail "a build was made though the only 0.11 release failed the check"
echo "framework_releases_test: ${breaks} breaks the file, naming Player, and ${windows_only} on Windows, naming" \
    "closeForm, both unbuilt; 0.12.0 says its pin can move; the summary says when the look ran"

breaking=$(git_in_framework rev-parse v${breaks})
git_in_framework tag --delete v${breaks} v${candidate} v${windows_only} >/dev/null
plant v${harmless} "/^class Player / { inside = 1 } inside && /^};/ { print \"${added}\"; inside = 0 } { print }"
run_weekly env -u GITHUB_STEP_SUMMARY
[ "${status}" -eq 0 ] || fail "with ${harmless} the job's status is ${status}: ${said} $(tail -n 40 "${work}/stderr")"
[ -z "${summary}" ] || fail "with no job summary, the findings went there: ${summary}"
[ "$(row_releases "${said}")" = "${harmless} 0.12.0" ] || fail "the rows are not ${harmless} and 0.12.0: ${said}"
expect_in_row "${said}" ${harmless} "| passes |"
expect_in_row "${said}" ${harmless} "plays every dev host script with that file and with the one built on ${pinned}"
grep -qF tavrinPlanted \
    "${clone}/build/framework-releases/${harmless}/tree/devhost/server/real_api/surfaces/${harmless}/sdk_surfaces.h" ||
    fail "the dev host built on ${harmless} kept ${pinned}'s surfaces"
echo "framework_releases_test: ${harmless} passes, its file and dev host built on it, every dev host script played"

# Were the check to miss the method added in the middle of Player, the file built on the pin, played by ${breaks}'s
# dev host, still fails the job, though the file built on ${breaks} passes there.
git_in_framework tag --delete v${harmless} >/dev/null
git_in_framework tag v${breaks} "${breaking}"
printf '#!/usr/bin/env bash\necho "a check that sees no change"\n' >"${clone}/scripts/check-releases.sh"
run_weekly env -u GITHUB_STEP_SUMMARY
[ "${status}" -eq 1 ] || fail "with ${breaks} unchecked the job's status is ${status}: ${said}"
[ "$(row_releases "${said}")" = "${breaks} 0.12.0" ] || fail "the rows are not ${breaks} and 0.12.0: ${said}"
expect_in_row "${said}" ${breaks} "**breaks the file**"
expect_in_row "${said}" ${breaks} "${breaks}'s dev host with the file built on ${pinned}: "
echo "framework_releases_test: unchecked, ${breaks} still breaks the file built on ${pinned} on its dev host"
