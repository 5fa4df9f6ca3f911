#!/usr/bin/env bash
# The build for the real Linux host: Clang with libc++ linked into the plugin.
set -euo pipefail
cmake --preset libcxx >/dev/null
cmake --build --preset libcxx
ctest --preset libcxx -j"$(nproc)"
