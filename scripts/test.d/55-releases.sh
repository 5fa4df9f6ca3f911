#!/usr/bin/env bash
# The server files against every release of their API lines: scripts/check-releases.sh over the headers of every
# release tag (beside the third-party copies, or fetched with them: scripts/third-party-folder.sh), and its test on
# releases planted with the changes it must catch and those it must pass (slots moved, and what sits at them). The
# two tests run at once, the second's lines shown when it ends.
set -euo pipefail
started=${SECONDS}
cd "$(dirname "$0")/../.."
# The copies are fetched here when need be, before the two tests look for them at once.
bash scripts/third-party-folder.sh >/dev/null
planted_log=$(mktemp)
trap 'rm -f "${planted_log}"' EXIT
bash tests/ci/release_check_planted_test.sh >"${planted_log}" 2>&1 &
planted=$!
status=0
bash tests/ci/release_check_test.sh || status=$?
planted_status=0
wait "${planted}" || planted_status=$?
cat "${planted_log}"
[ "${status}" -eq 0 ] && [ "${planted_status}" -eq 0 ] || exit 1
echo "55-releases: passed in $((SECONDS - started)) s"
