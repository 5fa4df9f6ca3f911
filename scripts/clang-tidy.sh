#!/usr/bin/env bash
# Runs clang-tidy-19 with the project's .clang-tidy on the plugin's, the dev host's and their version grammar's
# sources (src/, devhost/, versions/) as the build in BUILD compiles them (one made with
# CMAKE_EXPORT_COMPILE_COMMANDS, as the clang preset is), a job per core; fails on any finding. The tests are left out: they would double its time.
set -euo pipefail
build=${1:?usage: scripts/clang-tidy.sh BUILD}
cd "$(dirname "$0")/.."
started=${SECONDS}
database="${build}/compile_commands.json"
[ -f "${database}" ] || {
    echo "clang-tidy: no ${database}; configure ${build} with CMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
    exit 1
}
# What git tracks of the sources the build compiles: fetched and generated ones are not ours.
compiled=$(jq -r '.[].file' "${database}" | sort -u)
mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'devhost/*.cpp' 'versions/*.cpp' | sed "s|^|${PWD}/|" | sort |
    comm -12 - <(echo "${compiled}"))
[ ${#sources[@]} -gt 0 ] || {
    echo "clang-tidy: ${database} compiles none of our sources" >&2
    exit 1
}
# Each run counts the warnings it left unshown, in the headers of others; only the findings are news.
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy-19 -p "${build}" --quiet \
    2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2) || {
    echo "clang-tidy: the findings above, in ${#sources[@]} sources; .clang-tidy says which checks run" >&2
    exit 1
}
echo "clang-tidy: ${#sources[@]} sources, no finding, in $((SECONDS - started)) s"
