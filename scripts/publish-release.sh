#!/usr/bin/env bash
# Publishes the GitHub release of TAG in REPOSITORY once, with gh: a draft is made with every file in FOLDER (its
# SHA256SUMS and exactly the files that lists) and the text in NOTES, and published only when it holds exactly those
# files. A re-run completes the draft an earlier run left: its files replaced, any others removed. A published
# release is never changed (gh would delete each file before uploading it again, and an immutable release refuses
# it), so a re-run over one stops, changing nothing, and asks for a new version.
set -euo pipefail
usage="usage: scripts/publish-release.sh REPOSITORY TAG VERSION FOLDER NOTES"
repository=${1:?${usage}}
tag=${2:?${usage}}
version=${3:?${usage}}
folder=${4:?${usage}}
notes=${5:?${usage}}
title="endstone_tavrin ${version}"

fail() {
    echo "publish-release: $*" >&2
    exit 1
}

# The files to release, checked before anything is asked of GitHub.
[ -f "${folder}/SHA256SUMS" ] || fail "${folder} has no SHA256SUMS"
listed=$(awk '{ sub(/^\*/, "", $2); print $2 }' "${folder}/SHA256SUMS" | sort)
present=$(cd "${folder}" && find . -mindepth 1 -maxdepth 1 ! -name SHA256SUMS -printf '%f\n' | sort)
[ -n "${listed}" ] && [ "${listed}" = "${present}" ] ||
    fail "${folder}/SHA256SUMS does not list exactly the other files of ${folder}"
(cd "${folder}" && sha256sum --quiet -c SHA256SUMS) || fail "${folder}/SHA256SUMS does not match its files"
files=("${folder}"/*)
expected=$(for file in "${files[@]}"; do echo "$(basename "${file}") $(stat -c %s "${file}")"; done | sort)

# The release of the tag as it is now: "none", "draft" or "published". gh says "release not found" for none; any
# other failure to ask stops the run.
release_state() {
    local said error status=0
    error=$(mktemp)
    said=$(gh release view "${tag}" --repo "${repository}" --json isDraft --jq .isDraft 2>"${error}") || status=$?
    if [ "${status}" -ne 0 ]; then
        grep -qx "release not found" "${error}" || fail "cannot read the release of ${tag}: $(cat "${error}")"
        said=none
    fi
    rm -f "${error}"
    case "${said}" in
    none) echo none ;;
    true) echo draft ;;
    false) echo published ;;
    *) fail "gh says the release of ${tag} is a draft: ${said}" ;;
    esac
}

# The draft's files, one "NAME SIZE" a line.
draft_files() {
    gh release view "${tag}" --repo "${repository}" --json assets --jq '.assets[] | "\(.name) \(.size)"' | sort
}

# Removes the files of an earlier run that this one has not, checks that the draft holds exactly this run's files,
# and publishes it.
settle_and_publish() {
    local name
    while read -r name _; do
        [ -z "${name}" ] || [ -f "${folder}/${name}" ] ||
            gh release delete-asset "${tag}" "${name}" --repo "${repository}" --yes
    done <<<"$(draft_files)"
    [ "$(draft_files)" = "${expected}" ] ||
        fail "the draft of ${tag} holds $(draft_files | tr '\n' ' ')but ${folder} has ${expected//$'\n'/ }"
    gh release edit "${tag}" --repo "${repository}" --title "${title}" --notes-file "${notes}" --draft=false
    echo "publish-release: ${tag} released with the files of ${folder}"
}

state=$(release_state)
case "${state}" in
none)
    gh release create "${tag}" "${files[@]}" --repo "${repository}" --draft --verify-tag --title "${title}" \
        --notes-file "${notes}"
    ;;
draft)
    echo "publish-release: completing the draft an earlier run left for ${tag}"
    gh release upload "${tag}" "${files[@]}" --repo "${repository}" --clobber
    ;;
published)
    fail "${tag} is already published, and a published release is never changed: nothing was changed;" \
        "bump the version (src/plugin/version.h, with its CHANGELOG.md section) and release its tag"
    ;;
esac
settle_and_publish
