#!/usr/bin/env bash
# Prints the project's version, as src/plugin/version.h sets it and CMake's project() takes it: the version a
# release carries.
set -euo pipefail
cmake -P "$(dirname "$0")/../cmake/project_version.cmake"
