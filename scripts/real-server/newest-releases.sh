#!/usr/bin/env bash
# Prints the newest release of each framework API line a release of ours carries, as pip lists the framework's
# releases: "API RELEASE", one a line. Status 2 when pip cannot list them, or lists none of a line.
#   bash scripts/real-server/newest-releases.sh
set -euo pipefail
source "$(dirname "$0")/shared.sh"
root="$(dirname "$0")/../.."

listing=$("$(host_python)" -m pip index versions endstone --disable-pip-version-check 2>&1) || {
    echo "${listing}" | tail -n 5 >&2
    cannot_have "pip could not list the releases of endstone"
}
# "Available versions: 0.11.14, 0.11.13, ...", newest first.
releases=$(sed -n 's/^Available versions: //p' <<<"${listing}" | tr -d ' ' | tr ',' '\n')
for api in $(cmake -DRELEASED=ON -P "${root}/cmake/print_apis.cmake"); do
    newest=$(grep -m 1 -E "^${api//./\\.}\.[0-9]+$" <<<"${releases}" || true)
    [ -n "${newest}" ] || cannot_have "pip lists no release of endstone ${api}: ${listing}"
    echo "${api} ${newest}"
done
