#!/usr/bin/env bash
# Builds the benchmarks in release, runs them and prints one table of each figure beside its floor (the least
# the same work could cost), then the memory of a long dev host session, and of a large one whose page many
# WebSockets follow without reading.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${BENCH_REPETITIONS:-5}"
programs=(answer_handling form_construction load_cycle session_memory)
results=$(mktemp -d)
trap 'rm -rf "${results}"' EXIT
cmake --preset bench >/dev/null
if ! cmake --build --preset bench --target "${programs[@]/#/bench_}" devhost tavrin >"${results}/build.log" 2>&1; then
    cat "${results}/build.log"
    exit 1
fi
bin=build/bench/bench
for program in answer_handling form_construction load_cycle; do
    "${bin}/bench_${program}" --benchmark_repetitions="${repetitions}" --benchmark_report_aggregates_only=true \
        --benchmark_out="${results}/${program}.json" --benchmark_out_format=json \
        >"${results}/${program}.log" 2>&1 || { cat "${results}/${program}.log"; exit 1; }
done
python3 - "${results}" "${repetitions}" <<'PYTHON'
import json, pathlib, sys

results, repetitions = pathlib.Path(sys.argv[1]), sys.argv[2]
medians = {}
for path in results.glob("*.json"):
    for run in json.loads(path.read_text())["benchmarks"]:
        if run.get("aggregate_name") == "median":
            medians[run["run_name"]] = run["cpu_time"] / {"ns": 1, "us": 1e3, "ms": 1e6}[run["time_unit"]]

# figure, floor, target ratio (None: no target set)
rows = [
    ("handleAnswer/unchanged", "parseAnswer/unchanged", 2),
    ("handleAnswer/worked_example", "parseAnswer/worked_example", 2),
    ("handleAnswer/every_control_moved", "parseAnswer/every_control_moved", 2),
    ("handleAnswer/malformed", "parseAnswer/malformed", 2),
    ("openForm", "copyForm", 3),
    ("loadCycle/tavrin", "loadCycle/minimal", None),
]
print(f"Median CPU time of {repetitions} repetitions; ratio = figure / floor.")
header = f"{'benchmark':34} {'figure':>11} {'floor':34} {'floor time':>11} {'ratio':>6} {'target':>7}  met?"
print(header)
print("-" * len(header))
for figure, floor, target in rows:
    ratio = medians[figure] / medians[floor]
    goal, met = ("-", "no target") if target is None else (f"<= {target}x", "yes" if ratio <= target else "NO")
    print(f"{figure:34} {medians[figure] / 1e3:8.2f} us {floor:34} {medians[floor] / 1e3:8.2f} us "
          f"{ratio:5.2f}x {goal:>7}  {met}")
PYTHON
echo
"${bin}/bench_session_memory"
echo
python3 bench/web_socket_memory.py build/bench/devhost/devhost build/bench/src/endstone_tavrin.so
echo
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
    "$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) memory, load average $(cut -d' ' -f1-3 /proc/loadavg)"
