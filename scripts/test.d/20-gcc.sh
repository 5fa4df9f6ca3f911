#!/usr/bin/env bash
# The full suite built with GCC.
set -euo pipefail
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug -j"$(nproc)"
