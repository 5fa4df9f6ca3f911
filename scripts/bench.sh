#!/usr/bin/env bash
# Builds the benchmarks in release, runs them and prints the block of figures of docs/benchmarks.md: one table of each figure
# beside its floor (the least the same work could cost), then the memory of a long dev host session, and of a
# large one whose page many WebSockets follow without reading.
#   bash scripts/bench.sh [--docs]
# --docs also writes the block into docs/benchmarks.md, between its markers <!-- bench:begin --> and
# <!-- bench:end -->.
set -euo pipefail
cd "$(dirname "$0")/.."
page=()
case "${1:-}" in
    "") ;;
    --docs) page=(docs/benchmarks.md); python3 bench/results_block.py --check docs/benchmarks.md ;;
    *) echo "usage: bash scripts/bench.sh [--docs]" >&2; exit 2 ;;
esac
repetitions="${BENCH_REPETITIONS:-5}"
programs=(answer_handling form_construction load_cycle session_memory)
results=$(mktemp -d)
trap 'rm -rf "${results}"' EXIT
# Runs one measuring program into the results, or shows what it said and stops.
measure() {
    local name=$1
    shift
    "$@" >"${results}/${name}.txt" 2>&1 || { cat "${results}/${name}.txt"; exit 1; }
}
cmake --preset bench >/dev/null
measure build cmake --build --preset bench --target "${programs[@]/#/bench_}" devhost tavrin
bin=build/bench/bench
for program in answer_handling form_construction load_cycle; do
    measure "${program}" "${bin}/bench_${program}" --benchmark_repetitions="${repetitions}" \
        --benchmark_report_aggregates_only=true --benchmark_out="${results}/${program}.json" \
        --benchmark_out_format=json
done
measure session_memory "${bin}/bench_session_memory"
measure web_socket_memory python3 bench/web_socket_memory.py build/bench/devhost/devhost \
    build/bench/src/endstone_tavrin.so
python3 bench/results_block.py "${results}" "${repetitions}" "${page[@]}"
