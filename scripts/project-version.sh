#!/usr/bin/env bash
# Prints the project's version, as CMakeLists.txt's project() declares it: the version a release carries.
set -euo pipefail
version=$(sed -n 's/^project(endstone_tavrin VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ -n "${version}" ] || {
    echo "project-version: CMakeLists.txt declares no version in project(endstone_tavrin VERSION ...)" >&2
    exit 1
}
echo "${version}"
