#!/usr/bin/env bash
# Memcheck over the built library in a whole process: loaded, its form opened and answered with every fuzz seed
# and finding, and unloaded; then the dev host running its scripts, and one with a plugin that leaves its forms
# open for the dev host to destroy. No error and no lost block is allowed.
set -euo pipefail
cmake --preset debug >/dev/null
cmake --build --preset debug --target tavrin form_round_trip devhost fixture_leaves_forms_open
build="build/debug"
plugin="${build}/src/endstone_tavrin.so"
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect
    --errors-for-leak-kinds=definite,indirect --track-origins=yes --quiet)

"${memcheck[@]}" "${build}/tests/hostile/form_round_trip" "${plugin}" fuzz/corpus fuzz/regressions
transcript="$(mktemp)"
trap 'rm -f "${transcript}"' EXIT
played=$(cmake -P cmake/print_devhost_scripts.cmake)
while read -ra arguments; do
    echo "memcheck: devhost ${arguments[*]}"
    if ! "${memcheck[@]}" "${build}/devhost/devhost" "${plugin}" "${arguments[@]}" --color=never \
        >"${transcript}" 2>&1 </dev/null; then
        cat "${transcript}"
        exit 1
    fi
done <<<"${played}"
echo "memcheck: a plugin that leaves its forms open, reloaded and stopped"
status=0
printf '/ask\nreload\n/ask\n' | "${memcheck[@]}" "${build}/devhost/devhost" \
    "${build}/tests/plugin/fixtures/fixture_leaves_forms_open.so" --script - --color=never >"${transcript}" 2>&1 ||
    status=$?
# The script fails at the reload, as it must; memcheck's own failure is another status.
if [ "${status}" -ne 1 ]; then
    cat "${transcript}"
    exit 1
fi
