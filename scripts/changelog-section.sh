#!/usr/bin/env bash
# Prints one version's section of a changelog in the Keep a Changelog form (default CHANGELOG.md): the lines
# under its "## [VERSION]" heading up to the next such heading, without the link definitions and without blank
# lines at either end. Fails if the version has no section, or an empty one. A release's text is made by this.
set -euo pipefail
version=${1:?usage: scripts/changelog-section.sh VERSION [CHANGELOG]}
changelog=${2:-$(dirname "$0")/../CHANGELOG.md}
section=$(awk -v heading="## [${version}]" '
    /^## / { inside = (index($0, heading) == 1); next }
    /^\[[^]]+\]: / { next }
    inside { print }
' "${changelog}" | sed -e '/./,$!d' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}')
[ -n "${section}" ] || {
    echo "changelog-section: ${changelog} has no section for ${version}, or an empty one" >&2
    exit 1
}
echo "${section}"
