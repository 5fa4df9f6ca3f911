#!/usr/bin/env bash
# Every benchmark builds and runs briefly, the session memory program runs a short session, and the WebSocket memory
# script one session with a few sockets; then their results are written into a page's block as scripts/bench.sh
# writes it. No timings are checked: scripts/bench.sh measures.
set -euo pipefail
programs=(answer_handling form_construction load_cycle session_memory)
results=$(mktemp -d)
trap 'rm -rf "${results}"' EXIT
cmake --preset bench >/dev/null
cmake --build --preset bench --target "${programs[@]/#/bench_}" devhost tavrin
# Two repetitions, the fewest that report a median.
for program in answer_handling form_construction load_cycle; do
    "build/bench/bench/bench_${program}" --benchmark_min_time=0 --benchmark_repetitions=2 \
        --benchmark_out="${results}/${program}.json" --benchmark_out_format=json
done
build/bench/bench/bench_session_memory 200 | tee "${results}/session_memory.txt"
python3 bench/web_socket_memory.py build/bench/devhost/devhost build/bench/src/endstone_tavrin.so 4 console |
    tee "${results}/web_socket_memory.txt"

readme="${results}/benchmarks.md"
printf '%s\n' "# Before" "<!-- bench:begin -->" "old figures" "<!-- bench:end -->" "After" >"${readme}"
python3 bench/results_block.py "${results}" 2 "${readme}" >/dev/null
python3 bench/results_block.py "${results}" 2 "${readme}" >/dev/null
grep -qx "# Before" "${readme}" && grep -qx "After" "${readme}" && ! grep -q "old figures" "${readme}" || {
    echo "80-bench-smoke: the block did not replace what lay between the markers alone" >&2
    exit 1
}
[ "$(grep -c '^| handleAnswer/\|^| openForm (43 controls) \|^| loadCycle/tavrin ' "${readme}")" -eq 6 ] || {
    echo "80-bench-smoke: the block does not hold the six figures" >&2
    exit 1
}
printf '%s\n' "no markers" >"${readme}"
! python3 bench/results_block.py --check "${readme}" 2>/dev/null || {
    echo "80-bench-smoke: a page without the markers was taken" >&2
    exit 1
}
echo "80-bench-smoke: the benchmarks ran and their block was written between the markers"
