#!/usr/bin/env bash
# The form answer fuzzer, under ASan and UBSan, for a minute from the seed corpus.
set -euo pipefail
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target form_answer_fuzzer
fuzz/run.sh build/fuzz/fuzz/form_answer_fuzzer 60
