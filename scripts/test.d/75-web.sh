#!/usr/bin/env bash
# The dev host's web page in headless Chromium: the worked example clicked and dragged through, action and message
# forms answered by their buttons, the page and the console in step, the drawn texts against the form's, twelve tabs
# that see an action at once and leave the dev host idle, a page of another origin refused the frame it puts the
# page in; the pictures docs/ keeps are what the page shows now. Chromium missing is a failure, not a skip. Then a
# build without its web front end answers --web with the reason.
set -euo pipefail
for program in chromium chromedriver /usr/bin/python3; do
    command -v "${program}" >/dev/null || {
        echo "75-web: ${program} is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    }
done
cmake --preset debug >/dev/null
cmake --build --preset debug --target devhost tavrin fixture_forms
# Debian's Selenium is installed for Debian's Python.
shots=build/debug/web-screenshots
/usr/bin/python3 tests/web/browser_test.py build/debug/devhost/devhost build/debug/src/endstone_tavrin.so \
    build/debug/tests/plugin/fixtures/fixture_forms.so --screenshots "${shots}"

# Each picture docs/ keeps shows what the page shows now: the text beside it is the page's text at that moment.
for picture in docs/*.png; do
    shown="${picture%.png}.txt"
    taken="${shots}/$(basename "${shown}")"
    cmp -s "${shown}" "${taken}" || {
        echo "75-web: ${picture} is stale, the page now reads otherwise:" >&2
        diff "${shown}" "${taken}" | head -n 20 >&2 || true
        echo "75-web: take it again with: cp ${taken%.txt}.png ${taken} docs/" >&2
        exit 1
    }
done

plain=build/web-absent
cmake -S . -B "${plain}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DTAVRIN_BUILD_TESTS=OFF \
    -DDEVHOST_WEB_BUILDS=OFF >/dev/null
cmake --build "${plain}" --target devhost tavrin
status=0
message=$("${plain}/devhost/devhost" "${plain}/src/endstone_tavrin.so" --web 0 </dev/null 2>&1 >/dev/null) || status=$?
if [ "${status}" -ne 2 ] || ! grep -qF "this build of the dev host has no web front end" <<<"${message}"; then
    echo "75-web: a dev host without its web front end answered --web with status ${status}: ${message}" >&2
    exit 1
fi
echo "75-web: passed"
