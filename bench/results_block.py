#!/usr/bin/env python3
"""Writes what scripts/bench.sh measured as the block of docs/benchmarks.md: the machine, a table of each figure beside its
floor, and the memory reports as their programs printed them.

Usage: bench/results_block.py RESULTS REPETITIONS [PAGE]
       bench/results_block.py --check PAGE

RESULTS holds the benchmarks' JSON outputs and the memory programs' reports (session_memory.txt,
web_socket_memory.txt). The block goes to standard output; given PAGE, it also replaces what lies between the
page's markers. --check only fails when the page has no such block, before anything is measured.
"""

import datetime
import json
import os
import pathlib
import re
import sys

BEGIN, END = "<!-- bench:begin -->", "<!-- bench:end -->"

# figure, floor, target ratio (None: no target set), the counter that says how much work the figure did
ROWS = [
    ("handleAnswer/unchanged", "parseAnswer/unchanged", 2, "commands"),
    ("handleAnswer/worked_example", "parseAnswer/worked_example", 2, "commands"),
    ("handleAnswer/every_control_moved", "parseAnswer/every_control_moved", 2, "commands"),
    ("handleAnswer/malformed", "parseAnswer/malformed", 2, "commands"),
    ("openForm", "copyForm", 3, "controls"),
    ("loadCycle/tavrin", "loadCycle/minimal", None, None),
]
MEMORY_REPORTS = ["session_memory.txt", "web_socket_memory.txt"]


def medians(results):
    """Each benchmark's median run, by name."""
    found = {}
    for path in sorted(results.glob("*.json")):
        for run in json.loads(path.read_text())["benchmarks"]:
            if run.get("aggregate_name") == "median":
                found[run["run_name"]] = run
    return found


def microseconds(run):
    return run["cpu_time"] * {"ns": 1e-3, "us": 1, "ms": 1e3}[run["time_unit"]]


def machine():
    with open("/proc/cpuinfo") as cpuinfo:
        model = next(line.split(":", 1)[1].strip() for line in cpuinfo if line.startswith("model name"))
    with open("/proc/meminfo") as meminfo:
        kib = next(int(line.split()[1]) for line in meminfo if line.startswith("MemTotal"))
    with open("/proc/loadavg") as loadavg:
        load = " ".join(loadavg.read().split()[:3])
    return f"{len(os.sched_getaffinity(0))} CPUs ({model}), {kib / 1048576:.1f} GiB memory, load average {load}"


def table(runs):
    lines = ["| benchmark | figure | floor | ratio | target | met |", "|---|---|---|---|---|---|"]
    for figure, floor, target, counter in ROWS:
        name = figure if counter is None else f"{figure} ({runs[figure][counter]:.0f} {counter})"
        ratio = microseconds(runs[figure]) / microseconds(runs[floor])
        goal, met = ("-", "-") if target is None else (f"≤ {target}x", "yes" if ratio <= target else "no")
        lines.append(f"| {name} | {microseconds(runs[figure]):.2f} µs | {microseconds(runs[floor]):.2f} µs | "
                     f"{ratio:.2f}x | {goal} | {met} |")
    return lines


def block(results, repetitions):
    reports = [(results / name).read_text().rstrip("\n") for name in MEMORY_REPORTS]
    return "\n".join([
        f"Measured by `scripts/bench.sh` on {datetime.date.today().isoformat()}: {machine()}. Median CPU time of "
        f"{repetitions} repetitions; ratio = figure / floor.",
        "",
        *table(medians(results)),
        "",
        "```text",
        *reports,
        "```",
    ])


MARKED = re.compile(re.escape(BEGIN) + ".*?" + re.escape(END), re.DOTALL)


def marked_text(page):
    content = page.read_text(encoding="utf-8")
    if len(MARKED.findall(content)) != 1:
        raise SystemExit(f"{page} needs one block between {BEGIN} and {END} for the figures")
    return content


def rewrite(page, text):
    content = marked_text(page)
    page.write_text(MARKED.sub(lambda _: f"{BEGIN}\n{text}\n{END}", content), encoding="utf-8")


def main():
    if sys.argv[1] == "--check":
        marked_text(pathlib.Path(sys.argv[2]))
        return
    results, repetitions = pathlib.Path(sys.argv[1]), sys.argv[2]
    text = block(results, repetitions)
    print(text)
    if len(sys.argv) > 3:
        rewrite(pathlib.Path(sys.argv[3]), text)


if __name__ == "__main__":
    main()
