#!/usr/bin/env bash
# Runs the plugin file PLUGIN in the framework's own server at release RELEASE, and plays each SCENARIO against it
# with the bot: the framework installed with pip, its launcher's first start laying out the server folder and
# downloading the game's server (stopped at once), online-mode off and free ports set, the file put in plugins/,
# the server started again with its console and its log handed to the bot, and stopped at the end. In each
# scenario @RELEASE@ is RELEASE, @PINNED@ and @OLDEST@ the pinned and oldest releases of its API line
# (cmake/print_real_server_runs.cmake). Status 0 when every scenario played and the server ended; 1 when the plugin
# did otherwise (a scenario failed, the server did not end on "stop", or the plugin, enabled, was not disabled
# again by the end); 2 when the framework, the game's server or a port could not be had or did not start. A job summary
# ($GITHUB_STEP_SUMMARY, else standard output) holds the scenarios, the bot's words and the server log's tail.
#   bash scripts/real-server/run.sh RELEASE PLUGIN SCENARIO...
# The work goes to TAVRIN_REAL_SERVER_WORK (build/real-server/RELEASE); the bot is TAVRIN_REAL_SERVER_BOT
# (node bot/bot.js), each wait of a scenario at most TAVRIN_REAL_SERVER_WAIT_SECONDS (60).
set -euo pipefail
usage="usage: scripts/real-server/run.sh RELEASE PLUGIN SCENARIO..."
release=${1:?${usage}}
plugin=${2:?${usage}}
shift 2
[ $# -gt 0 ] || { echo "${usage}" >&2; exit 2; }
[ -f "${plugin}" ] || { echo "real-server: no plugin file ${plugin}" >&2; exit 2; }
scripts=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${scripts}/../.." && pwd)
work=${TAVRIN_REAL_SERVER_WORK:-${root}/build/real-server/${release}}
read -r -a bot <<<"${TAVRIN_REAL_SERVER_BOT:-node ${root}/bot/bot.js}"
folder="${work}/bedrock_server"

rm -rf "${work}"
mkdir -p "${work}/scenarios"
# The scenarios as played, their releases filled in.
releases=$(cmake -DAPI="${release%.*}" -P "${root}/cmake/print_real_server_runs.cmake")
pinned=$(awk '$3 == "pinned" { print $2 }' <<<"${releases}")
oldest=$(awk '$3 == "oldest" { print $2 }' <<<"${releases}")
played=()
for scenario in "$@"; do
    [ -f "${scenario}" ] || { echo "real-server: no scenario ${scenario}" >&2; exit 2; }
    filled="${work}/scenarios/$(basename "${scenario}")"
    sed -e "s/@RELEASE@/${release}/g" -e "s/@PINNED@/${pinned}/g" -e "s/@OLDEST@/${oldest}/g" "${scenario}" >"${filled}"
    played+=("${filled}")
done

status=0
stage="installing endstone==${release}"
summarise() {
    bash "${scripts}/write-summary.sh" "Endstone ${release}, $(basename "${plugin}")" "${status}" "${stage}" \
        "${work}" "${played[@]}"
    bash "${scripts}/end-server.sh" "${work}/layout" 2>/dev/null || true
    bash "${scripts}/end-server.sh" "${work}/run" 2>/dev/null || true
}
trap 'status=$?; summarise; exit ${status}' EXIT

bash "${scripts}/install-framework.sh" "${work}/venv" "${release}"

stage="laying out the server folder"
bash "${scripts}/start-server.sh" "${work}/venv" "${folder}" "${work}/layout"
bash "${scripts}/stop-server.sh" "${work}/layout" || {
    echo "real-server: the game's server, with no plugin in it yet, did not stop on \"stop\"" >&2
    exit 2
}

stage="starting the server with the plugin"
port=$(bash "${scripts}/configure-server.sh" "${folder}" "${plugin}")
bash "${scripts}/start-server.sh" "${work}/venv" "${folder}" "${work}/run"

for scenario in "${played[@]}"; do
    stage="playing $(basename "${scenario}")"
    # The bot's words in the job's log as they come, and kept for the summary.
    set +e
    "${bot[@]}" --server "127.0.0.1:${port}" --scenario "${scenario}" --console "${work}/run/console" \
        --log "${work}/run/server.log" --wait "${TAVRIN_REAL_SERVER_WAIT_SECONDS:-60}" 2>&1 |
        tee -a "${work}/bot.out"
    bot_status=${PIPESTATUS[0]}
    set -e
    case "${bot_status}" in
    0) ;;
    2) echo "real-server: the bot could not have the server in $(basename "${scenario}")" >&2; exit 2 ;;
    *) echo "real-server: $(basename "${scenario}") did not play (the bot's status ${bot_status})" >&2; exit 1 ;;
    esac
done

stage="stopping the server"
bash "${scripts}/stop-server.sh" "${work}/run" || exit 1
# Each time enabled (at the start, after a reload), the plugin is disabled again by the server's end.
enabled=$(grep -cF "Tavrin by Varnok Enabled!" "${work}/run/server.log" || true)
disabled=$(grep -cF "Tavrin by Varnok Disabled!" "${work}/run/server.log" || true)
[ "${enabled}" -eq "${disabled}" ] || {
    echo "real-server: the plugin said it was enabled ${enabled} times and disabled ${disabled} times" >&2
    exit 1
}
stage="done"
