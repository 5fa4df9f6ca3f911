#!/usr/bin/env bash
# The pins are written in cmake/versions.cmake only: the README's version blocks are what it and the project's
# version make (scripts/readme_versions.py --check), and a README whose table disagrees fails the check. In a copy
# of the tree with the 0.11 pin and its game release moved, by an edit of cmake/versions.cmake alone, what reads
# the pins follows: the README check fails until the script writes the blocks again, then names the new release;
# the releases stage 50 plays, the third-party copies, a configure and the dev host's table of game releases.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
fail() {
    echo "versions_in_one_place_test: $*" >&2
    exit 1
}

python3 scripts/readme_versions.py --check README.md
sed 's/| Endstone 0\.1[0-9]\.[0-9]* |/| Endstone 0.0.1 |/' README.md >"${work}/README.md"
! cmp -s README.md "${work}/README.md" || fail "the README has no 'built and tested against' cell to spoil"
said=$(python3 scripts/readme_versions.py --check "${work}/README.md" 2>&1) && fail "a spoilt table passed: ${said}"
grep -qF "blocks download are not what cmake/versions.cmake" <<<"${said}" || fail "a spoilt table: ${said}"

# The copy: the files git would commit, the build folders left out.
copy="${work}/tree"
bash tests/ci/work_tree_repository.sh "${copy}"
pinned=$(sed -n 's/^set(TAVRIN_ENDSTONE_RELEASE_0\.11 \(.*\))$/\1/p' cmake/versions.cmake)
game=$(sed -n 's/^set(TAVRIN_GAME_RELEASE_0\.11 \(.*\))$/\1/p' cmake/versions.cmake)
[ -n "${pinned}" ] && [ -n "${game}" ] || fail "cmake/versions.cmake pins no 0.11 release and game release"
moved=0.11.$((${pinned##*.} + 1))
moved_game=${game%.*}.$((${game##*.} + 7))
sed -i -e "s/^set(TAVRIN_ENDSTONE_RELEASE_0\.11 .*)$/set(TAVRIN_ENDSTONE_RELEASE_0.11 ${moved})/" \
    -e "s/^set(TAVRIN_GAME_RELEASE_0\.11 .*)$/set(TAVRIN_GAME_RELEASE_0.11 ${moved_game})/" "${copy}/cmake/versions.cmake"
[ "$(git -C "${copy}" diff --numstat | awk '{ print $3 }')" = cmake/versions.cmake ] ||
    fail "moving the pin edited more than cmake/versions.cmake: $(git -C "${copy}" diff --stat)"

said=$(python3 "${copy}/scripts/readme_versions.py" --check "${copy}/README.md" 2>&1) &&
    fail "the README check passed with the pin moved: ${said}"
python3 "${copy}/scripts/readme_versions.py" "${copy}/README.md" >/dev/null
python3 "${copy}/scripts/readme_versions.py" --check "${copy}/README.md" >/dev/null
grep -qF "| Endstone 0.11.0 to ${moved} checked;" "${copy}/README.md" ||
    fail "the README's table does not name ${moved}: $(grep -F 'Endstone 0.11' "${copy}/README.md" | head -n 2)"
! grep -qF "${pinned}" "${copy}/README.md" || fail "the README still names ${pinned}: $(grep -nF "${pinned}" "${copy}/README.md")"

[ "$(cmake -P "${copy}/cmake/print_versions.cmake" | grep '^0\.11 ')" = "0.11 ${moved} 0.11.0 ${moved_game}" ] ||
    fail "print_versions.cmake, which stage 50 reads, gives: $(cmake -P "${copy}/cmake/print_versions.cmake")"
copies=$(cmake -DAPI=0.11 -P "${copy}/cmake/print_third_party.cmake")
grep -qx "endstone endstone-${moved} .* v${moved}" <<<"${copies}" || fail "print_third_party.cmake gives: ${copies}"

# A configure of the copy, as a contributor's, writes the moved game release into the dev host's table.
cmake -S "${copy}" -B "${work}/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >"${work}/configure.log" 2>&1 ||
    fail "the copy does not configure: $(tail -n 20 "${work}/configure.log")"
grep -qF "{\"0.11\", \"${moved_game}\"}," "${work}/build/devhost/server/generated/pinned_game_releases.h" ||
    fail "the dev host's game releases do not follow: $(cat "${work}/build/devhost/server/generated/pinned_game_releases.h")"
echo "versions_in_one_place_test: the README's blocks follow cmake/versions.cmake, and moving the 0.11 pin to" \
    "${moved} there alone moved the README's table, stage 50's releases, the third-party copies and the dev" \
    "host's game releases"
