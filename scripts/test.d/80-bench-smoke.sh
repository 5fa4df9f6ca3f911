#!/usr/bin/env bash
# Every benchmark builds and runs once, and the session memory program runs a short session. No timings are
# checked: scripts/bench.sh measures.
set -euo pipefail
programs=(answer_handling form_construction load_cycle session_memory)
cmake --preset bench >/dev/null
cmake --build --preset bench --target "${programs[@]/#/bench_}"
for program in answer_handling form_construction load_cycle; do
    "build/bench/bench/bench_${program}" --benchmark_min_time=0 --benchmark_repetitions=1
done
build/bench/bench/bench_session_memory 200
