#!/usr/bin/env bash
# scripts/test.sh in a tree of stand-in stages that only say they ran: the stages named by number, name or word run
# in the order named, none named runs every one in number order, and a stage reading its input takes none after it;
# --list shows them all with what runs each; a stage that is not there, or a failing stage, stops it with a status
# of its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "test_stages_test: $*" >&2
    exit 1
}

mkdir -p "${work}/scripts/test.d"
cp scripts/test.sh "${work}/scripts/"
for stage in 10-format 80-bench-smoke; do
    echo 'echo "ran $(basename "$0" .sh)"' >"${work}/scripts/test.d/${stage}.sh"
done
echo 'echo "ran suite $1"' >"${work}/scripts/test.d/compiler-suite.sh"
echo 'echo "ran 99-broken"; exit 3' >"${work}/scripts/test.d/99-broken.sh"
# A stage that reads all its standard input, as a test fed from the terminal may.
echo 'cat >/dev/null; echo "ran 50-server"' >"${work}/scripts/test.d/50-server.sh"
ran() {
    bash "${work}/scripts/test.sh" "$@" | sed -n 's/^ran //p' | paste -sd' '
}

# name | stages asked for | what must run, in this order
while IFS='|' read -r case asked expected; do
    # shellcheck disable=SC2086
    said=$(ran ${asked}) || true
    [ "${said}" = "${expected}" ] || fail "${case}: ran '${said}', expected '${expected}'"
done <<EOF_CASES
by number|50|50-server
by name|50-server|50-server
by word|bench-smoke|80-bench-smoke
a compiler stage by each spelling|30 40-asan gcc|suite clang suite asan suite debug
every stage when none is named||10-format suite debug suite clang suite asan 50-server 80-bench-smoke 99-broken
EOF_CASES
echo "test_stages_test: stages run by number, name and word, and all when none is named"

listed=$(bash "${work}/scripts/test.sh" --list)
grep -qxE '30-clang +bash scripts/test.d/compiler-suite.sh clang' <<<"${listed}" || fail "--list said: ${listed}"
[ "$(awk '{ print $1 }' <<<"${listed}" | paste -sd' ')" = "10-format 20-gcc 30-clang 40-asan 50-server 80-bench-smoke 99-broken" ] ||
    fail "--list names: ${listed}"

for asked in 51 no-such-stage "--list 50"; do
    status=0
    # shellcheck disable=SC2086
    said=$(bash "${work}/scripts/test.sh" ${asked} 2>&1) || status=$?
    [ "${status}" -eq 2 ] && grep -qF "usage: bash scripts/test.sh" <<<"${said}" && ! grep -q '^ran' <<<"${said}" ||
        fail "'${asked}' gave status ${status}: ${said}"
done
echo "test_stages_test: --list names every stage; an unknown stage is a usage error that runs nothing"

status=0
said=$(bash "${work}/scripts/test.sh" 99 10 2>&1) || status=$?
[ "${status}" -eq 3 ] && [ "$(sed -n 's/^ran //p' <<<"${said}")" = 99-broken ] ||
    fail "a failing stage gave status ${status} and: ${said}"
echo "test_stages_test: a failing stage stops the run with its status"
