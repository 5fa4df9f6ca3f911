#!/usr/bin/env bash
# Every benchmark builds and runs once, the session memory program runs a short session, and the WebSocket memory
# script one session with a few sockets. No timings are
# checked: scripts/bench.sh measures.
set -euo pipefail
programs=(answer_handling form_construction load_cycle session_memory)
cmake --preset bench >/dev/null
cmake --build --preset bench --target "${programs[@]/#/bench_}" devhost tavrin
for program in answer_handling form_construction load_cycle; do
    "build/bench/bench/bench_${program}" --benchmark_min_time=0 --benchmark_repetitions=1
done
build/bench/bench/bench_session_memory 200
python3 bench/web_socket_memory.py build/bench/devhost/devhost build/bench/src/endstone_tavrin.so 4 console
