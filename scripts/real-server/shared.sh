# shellcheck shell=bash
# Sourced by the real-server scripts: how they end, and the few facts of the platform they run on.
# Status 1: the plugin did other than the scenario says. Status 2: the framework, the game's server or a port could
# not be had or did not start, which says nothing of the plugin.

# Ends the script with status 2, saying what could not be had.
cannot_have() {
    echo "real-server: $*" >&2
    exit 2
}

# Ends the script with status 1, saying what the plugin did.
plugin_failed() {
    echo "real-server: $*" >&2
    exit 1
}

on_windows() {
    [ "${OS:-}" = Windows_NT ]
}

# The Python that makes the framework's virtual environment.
host_python() {
    if [ -n "${TAVRIN_REAL_SERVER_PYTHON:-}" ]; then
        echo "${TAVRIN_REAL_SERVER_PYTHON}"
    elif on_windows; then
        echo python
    else
        echo python3
    fi
}

# The folder of a virtual environment's programs.
venv_programs() {
    if on_windows; then echo "$1/Scripts"; else echo "$1/bin"; fi
}

# The game's server program, as the launcher lays it out.
game_server_program() {
    if on_windows; then echo bedrock_server.exe; else echo bedrock_server; fi
}

# Ends the process PID and every process it started. On Windows the game's server is a native child of the
# launcher, which only Windows' own tree kill reaches.
end_process_tree() {
    local pid=$1 child
    if [ -r "/proc/${pid}/winpid" ]; then
        taskkill //F //T //PID "$(cat "/proc/${pid}/winpid")" >/dev/null 2>&1 || true
        kill "${pid}" 2>/dev/null || true
        return
    fi
    for child in $(cat "/proc/${pid}"/task/*/children 2>/dev/null); do
        end_process_tree "${child}"
    done
    kill -9 "${pid}" 2>/dev/null || true
}

# Waits at most SECONDS for FILE to hold a line containing TEXT; false when it does not by then.
wait_for_line() {
    local file=$1 text=$2 seconds=$3 deadline
    deadline=$((SECONDS + seconds))
    until grep -qF -- "${text}" "${file}" 2>/dev/null; do
        [ "${SECONDS}" -lt "${deadline}" ] || return 1
        sleep 1
    done
}
