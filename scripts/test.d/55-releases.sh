#!/usr/bin/env bash
# The server files against every release of their API lines: scripts/check-releases.sh over the headers of every
# release tag (beside the third-party copies, or fetched with them: scripts/third-party-folder.sh), and its test on
# releases planted with the changes it must catch and those it must pass (slots moved, and what sits at them).
set -euo pipefail
started=${SECONDS}
cd "$(dirname "$0")/../.."
bash tests/ci/release_check_test.sh
bash tests/ci/release_check_planted_test.sh
echo "55-releases: passed in $((SECONDS - started)) s"
