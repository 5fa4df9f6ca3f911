#!/usr/bin/env bash
# The GitHub workflows and the scripts of ours they run: each workflow file against GitHub's schema (with the
# checker scripts/install-deps.sh installs), the fetch of the third-party copies against local repositories (and
# into a contributor's clone, which has no local copies beside it), the making and publishing of a release from
# CHANGELOG.md and the built files, scripts/test.sh's choice of stages, and the weekly look at the framework's new
# releases against local repositories (which builds a server file and its dev host, on the Debian 11 sysroot stage
# 50 uses, made here when it is not there yet), the real-server jobs' scripts with stand-ins of the framework's
# launcher and the bot, the README's version blocks against cmake/versions.cmake, and a pin moved there alone in a
# copy of the tree. The jobs themselves run only on GitHub's runners.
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
    # Every action at a release of its own, never a branch or "latest", so a run takes what was tested.
    unpinned=$(grep -nE '^\s*(- )?uses: ' "${workflow}" | grep -vE 'uses: (\./[^@ ]+|[^@ ]+@v[0-9]+\.[0-9]+\.[0-9]+)$' || true)
    [ -z "${unpinned}" ] || {
        echo "15-workflows: ${workflow}: actions not pinned to a release: ${unpinned}" >&2
        exit 1
    }
    # Every job that runs on a runner has a time limit; a job that calls a workflow has its jobs' limits.
    unbounded=$(awk '
        /^jobs:/ { inside = 1; next }
        inside && /^[^ #]/ { inside = 0 }
        inside && /^  [A-Za-z0-9_-]+:/ { if (job != "" && !bounded) print job; job = $1; bounded = 0; next }
        inside && /^    (timeout-minutes|uses):/ { bounded = 1 }
        END { if (job != "" && !bounded) print job }
    ' "${workflow}")
    [ -z "${unbounded}" ] || {
        echo "15-workflows: ${workflow}: jobs without timeout-minutes: ${unbounded}" >&2
        exit 1
    }
done
# The framework's releases are read from cmake/versions.cmake, never written into a workflow again.
for release in $(cmake -P cmake/print_real_server_runs.cmake | awk '{ print $2 }'); do
    ! grep -nF "${release}" .github/workflows/*.yml || {
        echo "15-workflows: a workflow writes the framework release ${release}; read it from cmake/versions.cmake" >&2
        exit 1
    }
done
bash tests/ci/fetch_third_party_test.sh
bash tests/ci/changelog_section_test.sh
bash tests/ci/release_files_test.sh
bash tests/ci/test_stages_test.sh
bash tests/ci/framework_releases_test.sh
bash tests/ci/real_server_test.sh
bash tests/ci/versions_in_one_place_test.sh
# The Windows jobs take CMake 3, the major version the Linux job and every test here run.
grep -qE '^ +cmakeVersion: "~3\.[0-9]+\.[0-9]+"$' .github/workflows/ci.yml || {
    echo "15-workflows: .github/workflows/ci.yml does not keep the Windows jobs on CMake 3" >&2
    exit 1
}
bash tests/ci/publish_release_test.sh
