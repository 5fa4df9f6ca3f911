#!/usr/bin/env bash
# The full suite built with Clang.
set -euo pipefail
cmake --preset clang >/dev/null
cmake --build --preset clang
ctest --preset clang -j"$(nproc)"
