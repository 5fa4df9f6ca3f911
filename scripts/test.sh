#!/usr/bin/env bash
# Runs the named stages in the order named, or every stage in number order; stops at the first that fails.
#   bash scripts/test.sh [STAGE...]    a stage by its number (50), its name (50-server) or its name's word (server)
#   bash scripts/test.sh --list        the stages and what each runs
# A stage is a script scripts/test.d/NN-word.sh, or one of the compiler stages below, each the whole suite with
# one CMake preset.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler_stages=("20-gcc debug" "30-clang clang" "40-asan asan")

# Every stage, one a line, in number order: its name, then the command that runs it.
every_stage() {
    local file entry
    for file in scripts/test.d/[0-9][0-9]-*.sh; do
        echo "$(basename "${file}" .sh) bash ${file}"
    done
    for entry in "${compiler_stages[@]}"; do
        read -r name preset <<<"${entry}"
        echo "${name} bash scripts/test.d/compiler-suite.sh ${preset}"
    done
}
usage() {
    echo "usage: bash scripts/test.sh [--list | STAGE...]; the stages:" >&2
    cut -d' ' -f1 <<<"${stages}" | sed 's/^/    /' >&2
    exit 2
}
stages=$(every_stage | sort -n)

if [ "${1:-}" = --list ]; then
    [ $# -eq 1 ] || usage
    while read -r name command; do
        printf '%-14s %s\n' "${name}" "${command}"
    done <<<"${stages}"
    exit 0
fi
chosen=${stages}
if [ $# -gt 0 ]; then
    chosen=
    for wanted in "$@"; do
        match=$(awk -v wanted="${wanted}" '{ split($1, part, "-") }
            $1 == wanted || part[1] == wanted || substr($1, length(part[1]) + 2) == wanted' <<<"${stages}")
        [ -n "${match}" ] || {
            echo "test.sh: no stage ${wanted}" >&2
            usage
        }
        chosen+="${match}"$'\n'
    done
fi
# The list is read from its own descriptor: a stage reading its standard input must not take the stages after it.
while read -r name command <&3; do
    [ -n "${name}" ] || continue
    echo "==> ${name}: ${command}"
    ${command}
done 3<<<"${chosen}"
echo "==> passed: $(awk 'NF { printf "%s%s", sep, $1; sep = " " }' <<<"${chosen}")"
