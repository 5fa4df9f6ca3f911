#!/usr/bin/env bash
# The Bedrock protocol bot (bot/) against the dev host, through its bridge: the scenarios the real server job plays
# (the worked example, a cancel, a player without the right, the refusal on 0.10.1, a reload with a form open, the
# server stopped) end with status 0; the plugin with a planted fault (a wrong text on opening, a wrong command)
# fails them with status 1 at the line that shows it; a form the bot cannot read (from a stand-in server) ends with
# status 1 and what it could not read, and a server that never answers with status 2 and what the bot waited for,
# each within its limit.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v node >/dev/null || {
    echo "77-bot: node is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
}
cmake --preset release >/dev/null
cmake --build --preset release --target devhost tavrin
devhost=build/release/devhost/devhost
plugin=build/release/src/endstone_tavrin.so

pinned=$(node -p "require('./bot/package.json').dependencies['bedrock-protocol']")
installed=$(node -p "require('./bot/node_modules/bedrock-protocol/package.json').version" 2>/dev/null || true)
if [ "${installed}" != "${pinned}" ]; then
    npm ci --prefix bot --no-audit --no-fund --loglevel=error
fi
node --test bot/test/*.test.js

work=$(mktemp -d)
bridge_pid=
stop_bridge() {
    if [ -n "${bridge_pid}" ]; then
        kill "${bridge_pid}" 2>/dev/null || true
        wait "${bridge_pid}" 2>/dev/null || true
        bridge_pid=
    fi
}
trap 'stop_bridge; rm -rf "${work}"' EXIT

# Starts a server (the bridge, the stand-in) that takes a free port itself, and sets ${port} to the one it says
# it serves on, waiting up to 30 s for the line that says so.
start_server() {
    local output=$1 pattern='on 127\.0\.0\.1:[0-9]+$'
    shift
    "$@" >"${output}" 2>&1 &
    bridge_pid=$!
    port=
    for _ in $(seq 300); do
        port=$(grep -oE "${pattern}" "${output}" | head -1 | sed 's/.*://') || true
        [ -n "${port}" ] && return
        kill -0 "${bridge_pid}" 2>/dev/null || break
        sleep 0.1
    done
    echo "77-bot: $* did not say which port it serves on, within 30 s or before it ended" >&2
    sed 's/^/    /' "${output}" >&2
    exit 1
}

# A copy of the plugin with one text of it changed, the same length, found exactly once.
planted() {
    local name=$1 from=$2 to=$3
    node -e '
        const fs = require("fs")
        const [file, copy, from, to] = process.argv.slice(1)
        const bytes = fs.readFileSync(file)
        const [a, b] = [Buffer.from(from), Buffer.from(to)]
        const at = bytes.indexOf(a)
        if (a.length !== b.length || at < 0 || bytes.indexOf(a, at + 1) >= 0) {
            console.error(`77-bot: "${from}" is not in ${file} exactly once, to be planted as "${to}"`)
            process.exit(1)
        }
        b.copy(bytes, at)
        fs.writeFileSync(copy, bytes)' "${plugin}" "${work}/${name}.so" "${from}" "${to}"
    echo "${work}/${name}.so"
}

# Plays SCENARIO through a bridge to a dev host of LIBRARY (with DEVHOST_OPTION...) and checks the bot's status and
# that its output holds WORDS. The bot waits up to ${wait} seconds (20) for each thing; the bridge speaks game
# ${release} (1.21.130).
play() {
    local scenario=$1 library=$2 status=$3 words=$4
    shift 4
    local run=${work}/run status_seen=0
    rm -f "${run}".*
    start_server "${run}.bridge" node bot/bridge/bridge.js --devhost "${devhost}" --plugin "${library}" --port 0 \
        --console "${run}.fifo" --log "${run}.log" --version "${release:-1.21.130}" -- "$@"
    node bot/bot.js --server "127.0.0.1:${port}" --scenario "${scenario}" --console "${run}.fifo" --log "${run}.log" \
        --wait "${wait:-20}" >"${run}.out" 2>&1 || status_seen=$?
    stop_bridge
    if [ "${status_seen}" -ne "${status}" ] || ! grep -qF -- "${words}" "${run}.out"; then
        echo "77-bot: ${scenario} with $(basename "${library}") $*: status ${status_seen}, not ${status} with \"${words}\"" >&2
        sed 's/^/    bot: /' "${run}.out" >&2
        sed 's/^/    bridge: /' "${run}.bridge" >&2
        tail -20 "${run}.log" | sed 's/^/    log: /' >&2
        exit 1
    fi
    echo "77-bot: ${scenario} $(basename "${library}") $* at ${release:-1.21.130}: status ${status_seen}, as it should"
}

scenarios=bot/scenarios
# The bot, the bridge and the dev host answer one another over sockets: the worked example is played three times.
for _ in 1 2 3; do
    play "${scenarios}/worked_example.scenario" "${plugin}" 0 "as written"
done
play "${scenarios}/cancelled_form.scenario" "${plugin}" 0 "as written"
play "${scenarios}/without_the_right.scenario" "${plugin}" 0 "as written"
play "${scenarios}/refusal_on_0.10.1.scenario" "${plugin}" 0 "as written" --framework-version 0.10.1
play "${scenarios}/reload_with_form_open.scenario" "${plugin}" 0 "Steve: the server closed 1 form(s)"
play "${scenarios}/stop.scenario" "${plugin}" 0 "Steve: sent away: Server closed"
# The real-server job's own scenario plays here as it is to play there.
play "${scenarios}/server/form.scenario" "${plugin}" 0 "as written"

# One server for them all, one after the other, as the real server job plays them: a player's second login
# finds the first one gone.
start_server "${work}/row.bridge" node bot/bridge/bridge.js --devhost "${devhost}" --plugin "${plugin}" --port 0 \
    --console "${work}/row.fifo" --log "${work}/row.log"
for scenario in worked_example cancelled_form without_the_right reload_with_form_open worked_example stop; do
    status=0
    node bot/bot.js --server "127.0.0.1:${port}" --scenario "${scenarios}/${scenario}.scenario" \
        --console "${work}/row.fifo" --log "${work}/row.log" --wait 20 >"${work}/row.out" 2>&1 || status=$?
    if [ "${status}" -ne 0 ]; then
        echo "77-bot: ${scenario}, played after the others on one server: status ${status}" >&2
        sed 's/^/    bot: /' "${work}/row.out" >&2
        sed 's/^/    bridge: /' "${work}/row.bridge" >&2
        exit 1
    fi
done
# stop ends the dev host and with it the bridge: waited for, up to 20 s.
for _ in $(seq 200); do
    kill -0 "${bridge_pid}" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "${bridge_pid}" 2>/dev/null; then
    echo "77-bot: waited 20 s for the bridge to end after the console's stop" >&2
    exit 1
fi
wait "${bridge_pid}" || {
    echo "77-bot: the bridge ended with status $? after the console's stop" >&2
    exit 1
}
bridge_pid=
echo "77-bot: every scenario, one after the other on one server: status 0, and stop ended the server"

# The bot speaks the protocol the server's ping names: the releases of the framework's lines (0.10.0 and 0.10.1
# run 1.21.95, of 1.21.93's protocol; 0.11 runs 26.x) and the newest the library knows.
for game in 1.21.93 1.26.0 1.26.30 1.26.60; do
    release=${game} play "${scenarios}/worked_example.scenario" "${plugin}" 0 "the bot speaks ${game}"
done

# The planted faults: the scenarios see them at the line that shows them.
wrong_opening=$(planted wrong_opening "正在打开" "正在关闭")
play "${scenarios}/worked_example.scenario" "${wrong_opening}" 1 \
    'line 9 (expect-message Steve §a正在打开Tavrin): Steve was to get the message "§a正在打开Tavrin", and got "§a正在关'
wrong_command=$(planted wrong_command "difficulty " "difficultx ")
play "${scenarios}/worked_example.scenario" "${wrong_command}" 1 \
    'and got "§l§6━━━ 本次变更内容 ━━━\n§e死亡不掉落§r: §3→ §a开启\n§e出生点范围§r: §c5 §3→ §a10\n§c失败: 1\n"'
# On a release the file is for, nothing refuses: the refusal's scenario fails at its first line.
wait=3 play "${scenarios}/refusal_on_0.10.1.scenario" "${plugin}" 1 \
    "line 3 (expect-log Endstone 0.10.1 is older than the releases this file of the plugin is for): waited 3 s"

# Forms no framework sends, from a stand-in server: the bot names what it cannot read.
printf '/tavrin\nexpect-form Steve\n' >"${work}/open.scenario"
unreadable() {
    local form=$1 words=$2 status=0
    start_server "${work}/stand-in.out" node bot/fixtures/stand_in_server.js 0 "${form}"
    timeout 60 node bot/bot.js --server "127.0.0.1:${port}" --scenario "${work}/open.scenario" --wait 20 \
        >"${work}/unreadable.out" 2>&1 || status=$?
    stop_bridge
    if [ "${status}" -ne 1 ] || ! grep -qF -- "${words}" "${work}/unreadable.out"; then
        echo "77-bot: the form ${form}: status ${status}, not 1 with \"${words}\"" >&2
        sed 's/^/    bot: /' "${work}/unreadable.out" >&2
        exit 1
    fi
    echo "77-bot: the form ${form}: status 1, \"${words}\""
}
unreadable '{"type":"custom_form","title":"t","content":[' "Steve got a form it cannot read: the form is not JSON"
unreadable '{"type":"survey","title":"t","content":[]}' 'the form'"'"'s type "survey" is not custom_form'
unreadable '{"type":"custom_form","title":"t","content":[{"type":"colour","text":"c"}]}' \
    'control 0 is of a kind this bot does not know: {"type":"colour","text":"c"}'

# A server that takes the player in and never lets him spawn is a server that could not be had.
start_server "${work}/stand-in.out" node bot/fixtures/stand_in_server.js 0 "{}" never-spawn
status=0
timeout 60 node bot/bot.js --server "127.0.0.1:${port}" --scenario "${work}/open.scenario" --wait 3 \
    >"${work}/no-spawn.out" 2>&1 || status=$?
stop_bridge
if [ "${status}" -ne 2 ] || ! grep -qF "line 1 (join Steve): waited 3 s for Steve to spawn on 127.0.0.1:${port}" "${work}/no-spawn.out"; then
    echo "77-bot: a server that never lets the player spawn: status ${status}, not 2 with what the bot waited for" >&2
    sed 's/^/    bot: /' "${work}/no-spawn.out" >&2
    exit 1
fi
echo "77-bot: a server that never lets the player spawn: status 2, \"$(tail -1 "${work}/no-spawn.out")\""

# A server that never answers: nobody is at the port. The bot gives up after its wait, well within the timeout.
port=$(node bot/fixtures/free_udp_port.js)
status=0
timeout 60 node bot/bot.js --server "127.0.0.1:${port}" --scenario bot/scenarios/worked_example.scenario --wait 3 \
    >"${work}/silent.out" 2>&1 || status=$?
if [ "${status}" -ne 2 ] || ! grep -qF "waited 3 s for 127.0.0.1:${port} to answer a ping" "${work}/silent.out"; then
    echo "77-bot: a server that never answers: status ${status}, not 2 with what the bot waited for" >&2
    sed 's/^/    bot: /' "${work}/silent.out" >&2
    exit 1
fi
echo "77-bot: a server that never answers: status 2, \"$(cat "${work}/silent.out")\""
echo "77-bot: passed"
