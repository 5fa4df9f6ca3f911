#!/usr/bin/env bash
# Ends the server start-server.sh started with WORK, and every process it started, when it still runs.
#   bash scripts/real-server/end-server.sh WORK
set -euo pipefail
source "$(dirname "$0")/shared.sh"
work=${1:?usage: end-server.sh WORK}
[ -f "${work}/server.status" ] && exit 0
for pidfile in launcher console-reader server; do
    [ -f "${work}/${pidfile}.pid" ] && end_process_tree "$(cat "${work}/${pidfile}.pid")"
done
exit 0
