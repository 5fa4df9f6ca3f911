#!/usr/bin/env bash
# The dev host without the plugin, as a plugin author has it: a debug build configured with TAVRIN_BUILD_PLUGIN=OFF
# builds the dev host, the version grammar and the fixture plugins, has no target of the plugin's, and passes the
# dev host's own tests, those that load a plugin loading the fixtures. The dev host's sources, help and page name
# no plugin of ours.
set -euo pipefail
started=${SECONDS}
cd "$(dirname "$0")/../.."
build=build/devhost-alone
fail() {
    echo "25-devhost-alone: $*" >&2
    exit 1
}

named=$(git grep -n -i -w -e tavrin -e endstone_tavrin -- 'devhost/*.cpp' 'devhost/*.h' 'devhost/*.js' 'devhost/*.html' \
    'devhost/*.css' || true)
[ -z "${named}" ] || fail "the dev host's sources name the plugin: ${named}"
cmake --preset debug -B "${build}" -DTAVRIN_BUILD_PLUGIN=OFF >/dev/null
cmake --build "${build}" -j 6
targets=$(ninja -C "${build}" -t targets all)
! grep -qE '^(tavrin|tavrin_logic|tavrin_entry)[:]' <<<"${targets}" || fail "a build without the plugin has its targets"
help=$("${build}/devhost/devhost" --help 2>&1 || true)
! grep -qi tavrin <<<"${help}" || fail "the dev host's help names the plugin: $(grep -i tavrin <<<"${help}")"
ctest --test-dir "${build}" -j 6 --output-on-failure --no-tests=error
echo "25-devhost-alone: $(ctest --test-dir "${build}" -N | sed -n 's/^Total Tests: //p') tests of the dev host" \
    "alone passed in $((SECONDS - started)) s"
