#!/usr/bin/env bash
# The scripts the real-server jobs run (scripts/real-server/), here where the framework and the game's server cannot
# be had: the server folder readied as the launcher lays it out (online-mode off, two free ports, the other lines
# and the line ends kept, the plugin in plugins/); pip with no index, a launcher that cannot download and a server
# that never starts, each status 2 in its own words; the newest release of each line from pip's listing; and whole
# runs with stand-ins of Python, the launcher and the bot (tests/ci/real-server/): the console lines reach the
# server's standard input (--no-interactive given to a launcher that knows it only), the bot is given the port the
# server serves, and a scenario that fails is status 1, one the bot cannot play for want of a server 2, each with
# the job summary saying whose fault it is.
set -euo pipefail
cd "$(dirname "$0")/../.."
stand_ins=$(pwd)/tests/ci/real-server
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "real_server_test: $*" >&2
    exit 1
}
# Fails unless the process PID ends within ten seconds; WHAT says what it was.
expect_ended() {
    for _ in $(seq 20); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.5
    done
    fail "$2 was left running (${1})"
}
# Runs a command; sets status, said (stdout and stderr).
run() {
    status=0
    said=$("$@" 2>&1) || status=$?
}

# The folder readied, LF and CRLF as the launcher lays it out on Linux and on Windows.
echo plugin >"${work}/endstone_tavrin.so"
for ends in lf crlf; do
    folder="${work}/${ends}/bedrock_server"
    mkdir -p "${folder}"
    : >"${folder}/bedrock_server"
    if [ "${ends}" = crlf ]; then
        sed 's/$/\r/' "${stand_ins}/server.properties" >"${folder}/server.properties"
    else
        cp "${stand_ins}/server.properties" "${folder}/server.properties"
    fi
    run bash scripts/real-server/configure-server.sh "${folder}" "${work}/endstone_tavrin.so"
    [ "${status}" -eq 0 ] || fail "${ends}: configuring a laid-out folder: status ${status}: ${said}"
    properties=$(tr -d '\r' <"${folder}/server.properties")
    port=$(sed -n 's/^server-port=//p' <<<"${properties}")
    portv6=$(sed -n 's/^server-portv6=//p' <<<"${properties}")
    [ "${said}" = "${port}" ] || fail "${ends}: said '${said}', not the port ${port}"
    [[ "${port}" =~ ^[0-9]+$ && "${portv6}" =~ ^[0-9]+$ && "${port}" != "${portv6}" ]] ||
        fail "${ends}: not two ports: '${port}' '${portv6}'"
    [ "${port}" != 19132 ] && [ "${portv6}" != 19133 ] || fail "${ends}: the game's default ports kept"
    grep -qx 'online-mode=false' <<<"${properties}" || fail "${ends}: online-mode not off: ${properties}"
    [ "$(grep -c . <<<"${properties}")" -eq "$(grep -c . "${stand_ins}/server.properties")" ] ||
        fail "${ends}: lines added or lost: ${properties}"
    diff <(grep -vE '^(online-mode|server-port|server-portv6)=' <<<"${properties}") \
        <(grep -vE '^(online-mode|server-port|server-portv6)=' "${stand_ins}/server.properties") >/dev/null ||
        fail "${ends}: other lines changed"
    lines=$(grep -c . "${folder}/server.properties")
    crlf_lines=$(grep -c $'\r$' "${folder}/server.properties" || true)
    [ "${crlf_lines}" -eq "$([ "${ends}" = crlf ] && echo "${lines}" || echo 0)" ] ||
        fail "${ends}: the line ends changed"
    cmp -s "${folder}/plugins/endstone_tavrin.so" "${work}/endstone_tavrin.so" ||
        fail "${ends}: the plugin is not in plugins/"
done
echo "real_server_test: a laid-out folder readied: online-mode off, two free ports, the rest and its line ends kept"

run bash scripts/real-server/configure-server.sh "${work}/nowhere" "${work}/endstone_tavrin.so"
[ "${status}" -eq 2 ] && grep -qF "the launcher did not lay it out" <<<"${said}" ||
    fail "a folder the launcher did not lay out: status ${status}: ${said}"

# The framework out of reach: pip with an index nobody serves, as with no network.
echo "console stop" >"${work}/scenario"
run env PIP_INDEX_URL=http://127.0.0.1:9/simple PIP_RETRIES=0 PIP_TIMEOUT=5 PIP_NO_CACHE_DIR=1 \
    GITHUB_STEP_SUMMARY="${work}/pip-summary.md" TAVRIN_REAL_SERVER_WORK="${work}/pip" \
    bash scripts/real-server/run.sh 0.10.18 "${work}/endstone_tavrin.so" "${work}/scenario"
summary=$(cat "${work}/pip-summary.md")
[ "${status}" -eq 2 ] && grep -qF "pip could not install endstone==0.10.18" <<<"${said}" ||
    fail "pip with no index: status ${status}: ${said}"
grep -qF "could not be had**, installing endstone==0.10.18" <<<"${summary}" &&
    grep -qF "pip (its last" <<<"${summary}" ||
    fail "pip with no index: the summary does not say so: ${summary}"
echo "real_server_test: pip with no index is status 2, the summary naming the install and holding pip's words"

# The newest release of each line, as pip lists them; a line pip lists none of, and pip with no index, status 2.
listed="Available versions: 0.11.14, 0.11.13, 0.11.6, 0.10.18, 0.10.1, 0.9.4, 10.10.3"
run env TAVRIN_REAL_SERVER_PYTHON="${stand_ins}/python" STAND_IN_PIP_LISTING=$'endstone (0.11.14)\n'"${listed}" \
    bash scripts/real-server/newest-releases.sh
[ "${status}" -eq 0 ] && [ "${said}" = $'0.10 0.10.18\n0.11 0.11.14' ] || fail "the newest releases: ${status}: ${said}"
run env TAVRIN_REAL_SERVER_PYTHON="${stand_ins}/python" STAND_IN_PIP_LISTING="Available versions: 0.11.14, 10.10.3" \
    bash scripts/real-server/newest-releases.sh
[ "${status}" -eq 2 ] && grep -qF "pip lists no release of endstone 0.10" <<<"${said}" ||
    fail "with no 0.10 release listed: ${status}: ${said}"
# The virtual environment the run above made has pip, which Debian's own Python may not.
run env PIP_INDEX_URL=http://127.0.0.1:9/simple PIP_RETRIES=0 PIP_TIMEOUT=5 \
    TAVRIN_REAL_SERVER_PYTHON="${work}/pip/venv/bin/python" bash scripts/real-server/newest-releases.sh
[ "${status}" -eq 2 ] && grep -qF "pip could not list the releases of endstone" <<<"${said}" ||
    fail "pip with no index, listing: ${status}: ${said}"
echo "real_server_test: the newest release of each line as pip lists them; none of a line, or no index, status 2"

# A stand-in virtual environment whose launcher is the stand-in.
venv="${work}/venv"
bash "${stand_ins}/python" -m venv "${venv}"
export STAND_IN_PROPERTIES="${stand_ins}/server.properties"

run env STAND_IN_LAUNCHER=failing \
    bash scripts/real-server/start-server.sh "${venv}" "${work}/failing" "${work}/failing-run"
[ "${status}" -eq 2 ] && grep -qF "the server ended with status 255 before it started" <<<"${said}" &&
    grep -qF "ConnectionError" <<<"${said}" || fail "a launcher that cannot download: status ${status}: ${said}"
echo "real_server_test: a launcher that cannot download is status 2, with its words"

run env STAND_IN_LAUNCHER=silent TAVRIN_REAL_SERVER_START_SECONDS=2 \
    bash scripts/real-server/start-server.sh "${venv}" "${work}/silent" "${work}/silent-run"
[ "${status}" -eq 2 ] && grep -qF 'did not say "Server started." within 2 s' <<<"${said}" ||
    fail "a server that never starts: status ${status}: ${said}"
expect_ended "$(cat "${work}/silent-run/launcher.pid")" "a server that never started"
echo "real_server_test: a server that never starts is status 2 within its limit, and is ended"

# Whole runs with the stand-ins; SCENARIO's lines given, as the bot's; sets status, said and summary.
run_with() {
    local launcher=$1
    shift
    printf '%s\n' "$@" >"${work}/scenario"
    rm -f "${work}/summary.md"
    run env STAND_IN_LAUNCHER="${launcher}" TAVRIN_REAL_SERVER_PYTHON="${stand_ins}/python" \
        TAVRIN_REAL_SERVER_BOT="${stand_ins}/bot" TAVRIN_REAL_SERVER_WORK="${work}/run-${launcher}" \
        GITHUB_STEP_SUMMARY="${work}/summary.md" \
        bash scripts/real-server/run.sh 0.11.6 "${work}/endstone_tavrin.so" "${work}/scenario"
    summary=$(cat "${work}/summary.md")
}
played=("console op Steve" "expect-log console: op Steve" "expect-log loading endstone_tavrin.so"
    "console say on @RELEASE@, pinned @PINNED@, oldest @OLDEST@" "console stop" "expect-log console: stop")
for launcher in 0.11 0.10; do
    run_with "${launcher}" "${played[@]}"
    [ "${status}" -eq 0 ] || fail "${launcher}: a scenario that plays: status ${status}: ${said} ${summary}"
    grep -qF "every scenario played, and the server ended (status 0)" <<<"${summary}" || fail "${launcher}: ${summary}"
    log="${work}/run-${launcher}/run/server.log"
    filled="say on 0.11.6, pinned 0.11.6, oldest 0.11.0"
    grep -qF "console: ${filled}" "${log}" || fail "${launcher}: the releases were not filled in"
    grep -qF "${filled}" <<<"${summary}" || fail "${launcher}: no scenario in the summary: ${summary}"
    grep -qF "bot: saw 'console: op Steve'" <<<"${summary}" || fail "${launcher}: no bot's words: ${summary}"
    grep -qF "Server started." <<<"${summary}" || fail "${launcher}: no log's tail: ${summary}"
    [ "$(cat "${work}/run-${launcher}/run/server.status")" -eq 0 ] ||
        fail "${launcher}: the server did not end by itself"
    if [ "${launcher}" = 0.11 ]; then want=" --no-interactive"; else want=""; fi
    grep -qxF "launcher: -y -s ${work}/run-${launcher}/bedrock_server${want}" "${log}" ||
        fail "${launcher}: the launcher not started as its release takes a pipe: $(head -n 1 "${log}")"
done
echo "real_server_test: a scenario plays through the console and the log, 0.11's launcher given --no-interactive"

run_with 0.11 "expect-log Tavrin by Varnok Enabled!"
[ "${status}" -eq 1 ] && grep -qF "the plugin did other than the scenario says**, playing scenario" <<<"${summary}" &&
    grep -qF "no line with 'Tavrin by Varnok Enabled!'" <<<"${summary}" ||
    fail "a scenario that fails: status ${status}: ${said} ${summary}"
expect_ended "$(cat "${work}/run-0.11/run/launcher.pid")" "the server of a failed run"
echo "real_server_test: a scenario that fails is status 1, the summary blaming the plugin, the server ended"

run_with 0.11 "console say Tavrin by Varnok Enabled!" "expect-log console: say"
[ "${status}" -eq 1 ] && grep -qF "enabled 1 times and disabled 0 times" <<<"${said}" &&
    grep -qF "the plugin did other than the scenario says**, stopping the server" <<<"${summary}" ||
    fail "a plugin enabled and never disabled: status ${status}: ${said} ${summary}"
echo "real_server_test: a plugin enabled and not disabled by the server's end is status 1"

run_with 0.11 "exit 2"
[ "${status}" -eq 2 ] && grep -qF "could not be had**, playing scenario" <<<"${summary}" ||
    fail "a bot that cannot have the server: status ${status}: ${said} ${summary}"
echo "real_server_test: a bot that cannot have the server is status 2"
