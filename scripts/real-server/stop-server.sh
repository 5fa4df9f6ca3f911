#!/usr/bin/env bash
# Stops the server start-server.sh started with WORK from its console, and waits at most
# TAVRIN_REAL_SERVER_STOP_SECONDS (120) for it to end. Status 0 when it ended with status 0; 1, ending it, when it
# ran on or ended otherwise.
#   bash scripts/real-server/stop-server.sh WORK
set -euo pipefail
source "$(dirname "$0")/shared.sh"
work=${1:?usage: stop-server.sh WORK}
seconds=${TAVRIN_REAL_SERVER_STOP_SECONDS:-120}

[ -f "${work}/server.status" ] || echo stop >>"${work}/console"
deadline=$((SECONDS + seconds))
until [ -f "${work}/server.status" ]; do
    if [ "${SECONDS}" -ge "${deadline}" ]; then
        bash "$(dirname "$0")/end-server.sh" "${work}"
        echo "real-server: the server ran on ${seconds} s after \"stop\", and was ended" >&2
        exit 1
    fi
    sleep 1
done
status=$(cat "${work}/server.status")
[ "${status}" -eq 0 ] || {
    echo "real-server: the server ended with status ${status}" >&2
    exit 1
}
echo "real-server: the server ended"
