#!/usr/bin/env bash
# Runs .ci/run's install and scripts/test.sh (every stage, or the STAGEs named) in a contributor's clone of the
# files this work tree would commit, in a temporary folder with no ../shared beside it, the third-party copies
# fetched from local repositories made from the local ones (scripts/third-party-folder.sh finds them) instead of
# GitHub; git may use no protocol but file://. The whole suite takes as long as here, and the clone is removed after.
#   bash scripts/check-contributor-clone.sh [STAGE...]
set -euo pipefail
cd "$(dirname "$0")/.."
copies=$(bash scripts/third-party-folder.sh)
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
clone="${work}/contributor/clone"
bash tests/ci/work_tree_repository.sh "${clone}"
bash tests/ci/third_party_repositories.sh "${copies}" "${work}/repositories" "${clone}"
echo "check-contributor-clone: ${clone}, the third-party copies from file://${work}/repositories"
cd "${clone}"
bash scripts/install-deps.sh
env -u TAVRIN_THIRD_PARTY TAVRIN_THIRD_PARTY_BASE_URL="file://${work}/repositories" GIT_ALLOW_PROTOCOL=file \
    bash scripts/test.sh "$@"
