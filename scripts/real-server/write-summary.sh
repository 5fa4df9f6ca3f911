#!/usr/bin/env bash
# Writes a real-server run's job summary to $GITHUB_STEP_SUMMARY (else standard output): what ran, whose fault a
# failure is, the scenarios as played, the bot's words and the tail of the server's log.
#   bash scripts/real-server/write-summary.sh TITLE STATUS STAGE WORK [SCENARIO...]
set -euo pipefail
title=${1:?usage: write-summary.sh TITLE STATUS STAGE WORK [SCENARIO...]}
status=${2:?usage: write-summary.sh TITLE STATUS STAGE WORK [SCENARIO...]}
stage=${3:?usage: write-summary.sh TITLE STATUS STAGE WORK [SCENARIO...]}
work=${4:?usage: write-summary.sh TITLE STATUS STAGE WORK [SCENARIO...]}
shift 4

case "${status}" in
0) verdict="every scenario played, and the server ended" ;;
1) verdict="**the plugin did other than the scenario says**, ${stage}" ;;
2) verdict="**the framework, the game's server or a port could not be had**, ${stage} (says nothing of the plugin)" ;;
*) verdict="**status ${status}**, ${stage}" ;;
esac
# A file's last lines as a fenced block, or nothing when there is no such file.
block() {
    [ -s "$2" ] || return 0
    printf '\n%s\n\n```text\n%s\n```\n' "$1" "$(tail -n "$3" "$2")"
}
# Appended to the job's summary; without one, to standard output as it is.
[ -z "${GITHUB_STEP_SUMMARY:-}" ] || exec >>"${GITHUB_STEP_SUMMARY}"
printf '## Real server: %s\n\n%s (status %s)\n' "${title}" "${verdict}" "${status}"
for scenario in "$@"; do
    block "Scenario \`$(basename "${scenario}")\`:" "${scenario}" 400
done
block "The bot:" "${work}/bot.out" 80
block "The server's log, with the plugin (its last 60 lines):" "${work}/run/server.log" 60
[ -s "${work}/run/server.log" ] ||
    block "The server's log, laying out (its last 60 lines):" "${work}/layout/server.log" 60
[ -s "${work}/layout/server.log" ] || block "pip (its last 30 lines):" "${work}/venv/pip-install.log" 30
