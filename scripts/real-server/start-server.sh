#!/usr/bin/env bash
# Starts the framework's launcher from the virtual environment VENV on the server folder FOLDER, in the background,
# as `endstone -y -s FOLDER`: the launcher downloads the game's server for its release when FOLDER has none. Its
# console reads WORK/console, every line appended there (a plain file followed by tail, which Windows' native
# programs read as well as Linux's); its output goes to WORK/server.log; its status, once it ends, to
# WORK/server.status. Waits at most TAVRIN_REAL_SERVER_START_SECONDS (600) for the game's "Server started." line.
# Status 2, with the log's tail, when the server ends or the time passes first.
#   bash scripts/real-server/start-server.sh VENV FOLDER WORK
set -euo pipefail
source "$(dirname "$0")/shared.sh"
venv=${1:?usage: start-server.sh VENV FOLDER WORK}
folder=${2:?usage: start-server.sh VENV FOLDER WORK}
work=${3:?usage: start-server.sh VENV FOLDER WORK}
seconds=${TAVRIN_REAL_SERVER_START_SECONDS:-600}
launcher="$(venv_programs "${venv}")/endstone"

mkdir -p "${work}"
: >"${work}/console"
: >"${work}/server.log"
rm -f "${work}/server.status"
options=(-y -s "${folder}")
# From 0.11 the console reads standard input line by line only with --no-interactive; 0.10's launcher has no such
# option and hands its standard input to the game's server, whose own console reads it.
if "${launcher}" --help 2>/dev/null | grep -qF -- --no-interactive; then
    options+=(--no-interactive)
fi
(
    { tail -n +1 -f "${work}/console" & echo $! >"${work}/console-reader.pid"; wait; } |
        "${launcher}" "${options[@]}" >"${work}/server.log" 2>&1 &
    echo $! >"${work}/launcher.pid"
    status=0
    wait $! || status=$?
    echo "${status}" >"${work}/server.status"
    kill "$(cat "${work}/console-reader.pid")" 2>/dev/null || true
) </dev/null >/dev/null 2>&1 &
echo $! >"${work}/server.pid"

deadline=$((SECONDS + seconds))
until grep -qF "Server started." "${work}/server.log"; do
    if [ -f "${work}/server.status" ]; then
        tail -n 40 "${work}/server.log" >&2
        cannot_have "the server ended with status $(cat "${work}/server.status") before it started"
    fi
    if [ "${SECONDS}" -ge "${deadline}" ]; then
        tail -n 40 "${work}/server.log" >&2
        bash "$(dirname "$0")/end-server.sh" "${work}"
        cannot_have "the server did not say \"Server started.\" within ${seconds} s"
    fi
    sleep 1
done
echo "real-server: the server in ${folder} started; its console is ${work}/console, its log ${work}/server.log"
