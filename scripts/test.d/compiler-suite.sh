#!/usr/bin/env bash
# The full suite built and run with one CMake preset: debug (GCC), clang (Clang 19, and clang-tidy on its compile
# database) or asan (AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
preset=${1:?usage: scripts/test.d/compiler-suite.sh debug|clang|asan}
cd "$(dirname "$0")/../.."
cmake --preset "${preset}" >/dev/null
cmake --build --preset "${preset}"
ctest --preset "${preset}" -j"$(nproc)"
[ "${preset}" != clang ] || bash scripts/clang-tidy.sh "build/${preset}"
