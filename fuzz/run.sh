#!/usr/bin/env bash
# Runs the form answer fuzzer for a bounded time on a scratch copy of the seed corpus and the past findings,
# so the repository's corpus stays as committed. Any crash or oracle failure makes this fail; the failing input
# is kept in FUZZ_FINDINGS (default /tmp/tavrin-fuzz-findings).
# Usage: fuzz/run.sh FUZZER_BINARY SECONDS [more libFuzzer options]
set -euo pipefail
shopt -s nullglob
fuzzer="$(realpath "$1")"
seconds="$2"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT
mkdir "${scratch}/corpus"
cp "${here}"/corpus/* "${here}"/regressions/* "${scratch}/corpus/"
findings="${FUZZ_FINDINGS:-/tmp/tavrin-fuzz-findings}"
mkdir -p "${findings}"
cd "${scratch}"
# libFuzzer reports every new input; keep that in a log and show its last lines, or all of it on failure.
log="${scratch}/fuzz.log"
if ! "${fuzzer}" -max_total_time="${seconds}" -dict="${here}/answer.dict" -print_final_stats=1 \
    -artifact_prefix="${findings}/" "$@" "${scratch}/corpus" >"${log}" 2>&1; then
    cat "${log}"
    exit 1
fi
grep -E '^(#[0-9]+[[:space:]]+DONE|stat::|Done )' "${log}" || tail -n 15 "${log}"
