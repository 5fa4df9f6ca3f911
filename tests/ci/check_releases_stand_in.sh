#!/usr/bin/env bash
# A stand-in for scripts/check-releases.sh FOLDER, copied there in a tree that has none, for tests of what calls
# it: each release folder's headers against its API line's pinned release, by the virtual declarations of each
# header in order (the pin's must open the release's), not by the slots a compiler gives them. One line per
# release; status 1 when one of a pinned line differs.
set -euo pipefail
folder=$(realpath "${1:?usage: scripts/check-releases.sh FOLDER}")
cd "$(dirname "$0")/.."
third_party=$(bash scripts/third-party-folder.sh 2>/dev/null)
virtuals() {
    grep -sE '\bvirtual\b' "$1" | sed -E 's/^ +//' || true
}
status=0
for release_dir in "${folder}"/*/; do
    release=$(basename "${release_dir}")
    ref=$(cmake -DAPI="${release%.*}" -P cmake/print_third_party.cmake 2>/dev/null |
        awk '$1 == "endstone" { print $4 }')
    if [[ ! "${ref}" =~ ^v ]]; then
        echo "${release}: the ${release%.*} line has no pinned release; not compared"
        continue
    fi
    pinned="${third_party}/endstone-${ref#v}/include"
    differs=
    while IFS= read -r header; do
        pinned_list=$(virtuals "${pinned}/${header}")
        # sed reads to the end, so the pipe never closes on a writer.
        release_list=$(virtuals "${release_dir}include/${header}" | sed -n "1,$(wc -l <<<"${pinned_list}")p")
        [ "${pinned_list}" = "${release_list}" ] && continue
        class=$(sed -nE 's/^class ([A-Za-z_]+)( final)? *[:{].*/\1/p' "${pinned}/${header}" | head -n 1)
        first_change=$(diff <(echo "${pinned_list}") <(echo "${release_list}") |
            awk '/^[<>] / { print substr($0, 3); exit }' || true)
        differs+=" ${class} (${header}): ${first_change}"
    done < <(cd "${pinned}" && find . -name '*.h' | sed 's|^\./||' | sort)
    if [ -n "${differs}" ]; then
        echo "${release}: differs from ${ref#v}:${differs}"
        status=1
    else
        echo "${release}: the same as ${ref#v}"
    fi
done
exit "${status}"
