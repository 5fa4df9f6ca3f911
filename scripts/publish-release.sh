#!/usr/bin/env bash
# Publishes the GitHub release of TAG in REPOSITORY with the files in FOLDER and the text in NOTES, with gh. A release
# already made for the tag has its files replaced and its text set; one left as a draft (a run that died between
# making it and uploading its files) is published too, so a re-run finishes what the first began.
set -euo pipefail
usage="usage: scripts/publish-release.sh REPOSITORY TAG VERSION FOLDER NOTES"
repository=${1:?${usage}}
tag=${2:?${usage}}
version=${3:?${usage}}
folder=${4:?${usage}}
notes=${5:?${usage}}
title="endstone_tavrin ${version}"
if gh release view "${tag}" --repo "${repository}" >/dev/null 2>&1; then
    gh release upload "${tag}" "${folder}"/* --repo "${repository}" --clobber
    gh release edit "${tag}" --repo "${repository}" --title "${title}" --notes-file "${notes}" --draft=false
    echo "publish-release: ${tag}'s release has the files of ${folder} and is published"
else
    gh release create "${tag}" "${folder}"/* --repo "${repository}" --verify-tag --title "${title}" \
        --notes-file "${notes}"
    echo "publish-release: ${tag} released with the files of ${folder}"
fi
