#!/usr/bin/env bash
# Every C++ file is formatted with the project's .clang-format.
set -euo pipefail
git ls-files '*.h' '*.hpp' '*.cpp' | xargs clang-format-19 --dry-run --Werror
