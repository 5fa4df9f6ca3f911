#!/usr/bin/env bash
# scripts/changelog-section.sh, which makes a release's text: each version's section whole and alone, no link
# definitions, no blank lines at the ends; a version without a section, or with an empty one, fails. And the
# project's own version has its section in CHANGELOG.md, so its release can be made.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "changelog_section_test: $*" >&2
    exit 1
}

cat >"${work}/CHANGELOG.md" <<'CHANGELOG'
# Changelog

## [Unreleased]

## [1.10.0] - 2027-03-01

### Fixed

- Ten.

## [1.1.0] - 2027-02-01


### Added

- One.
  [a link](https://example.invalid/) inside a line stays.

## [1.0.0] - 2027-01-01

First.

[1.1.0]: https://example.invalid/compare/v1.0.0...v1.1.0
[1.0.0]: https://example.invalid/releases/tag/v1.0.0
CHANGELOG

# version | expected text, or "fails"
cases=(
    "1.10.0|### Fixed\n\n- Ten."
    "1.1.0|### Added\n\n- One.\n  [a link](https://example.invalid/) inside a line stays."
    "1.0.0|First."
    "1.0|fails"
    "1.1|fails"
    "Unreleased|fails"
    "2.0.0|fails"
)
for case in "${cases[@]}"; do
    version=${case%%|*}
    expected=${case#*|}
    status=0
    got=$(bash scripts/changelog-section.sh "${version}" "${work}/CHANGELOG.md" 2>/dev/null) || status=$?
    if [ "${expected}" = fails ]; then
        [ "${status}" -ne 0 ] || fail "${version}: passed with: ${got}"
    else
        [ "${status}" -eq 0 ] && [ "${got}" = "$(printf '%b' "${expected}")" ] ||
            fail "${version}: status ${status}, got:"$'\n'"${got}"
    fi
done
echo "changelog_section_test: every section as expected"

version=$(bash scripts/project-version.sh)
bash scripts/changelog-section.sh "${version}" >/dev/null || fail "CHANGELOG.md has no section for ${version}"
echo "changelog_section_test: CHANGELOG.md has a section for the project's version ${version}"
