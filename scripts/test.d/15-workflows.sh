#!/usr/bin/env bash
# The GitHub workflows and the scripts of ours they run: each workflow file against GitHub's schema (with the
# checker scripts/install-deps.sh installs), the fetch of the third-party copies against local repositories, and
# the making of a release's text from CHANGELOG.md. The jobs themselves run only on GitHub's runners.
set -euo pipefail
cd "$(dirname "$0")/../.."
validator=scripts/action-validator/node_modules/.bin/action-validator
[ -x "${validator}" ] || {
    echo "15-workflows: no ${validator}; bash scripts/install-deps.sh installs it" >&2
    exit 1
}
shopt -s nullglob
workflows=(.github/workflows/*.yml)
[ ${#workflows[@]} -gt 0 ] || {
    echo "15-workflows: no workflow files in .github/workflows" >&2
    exit 1
}
for workflow in "${workflows[@]}"; do
    "${validator}" "${workflow}" || {
        echo "15-workflows: ${workflow} does not pass the schema check" >&2
        exit 1
    }
    echo "15-workflows: ${workflow} passes the schema check"
done
bash tests/ci/fetch_third_party_test.sh
bash tests/ci/changelog_section_test.sh
