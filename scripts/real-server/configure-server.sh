#!/usr/bin/env bash
# Readies the server folder FOLDER that the launcher laid out for a bot: online-mode off (the bot has no account),
# free UDP ports for IPv4 and IPv6, and the plugin file PLUGIN in FOLDER/plugins. Prints the IPv4 port. Status 2
# when the folder is not one the launcher laid out or no port can be had.
#   bash scripts/real-server/configure-server.sh FOLDER PLUGIN
set -euo pipefail
source "$(dirname "$0")/shared.sh"
folder=${1:?usage: configure-server.sh FOLDER PLUGIN}
plugin=${2:?usage: configure-server.sh FOLDER PLUGIN}
properties="${folder}/server.properties"

[ -f "${folder}/$(game_server_program)" ] && [ -f "${properties}" ] ||
    cannot_have "${folder} has no $(game_server_program) and server.properties: the launcher did not lay it out"
[ -f "${plugin}" ] || { echo "real-server: no plugin file ${plugin}" >&2; exit 1; }

# Two UDP ports free on both families at once, the second for the game's IPv6 socket.
ports=$("$(host_python)" - <<'PYTHON'
import errno, socket
held = []
def free_port():
    while True:
        v4 = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        v4.bind(("0.0.0.0", 0))
        held.append(v4)
        port = v4.getsockname()[1]
        try:
            v6 = socket.socket(socket.AF_INET6, socket.SOCK_DGRAM)
            v6.bind(("::", port))
            held.append(v6)
            return port
        except OSError as error:
            if error.errno == errno.EADDRINUSE:
                continue
            return port  # no IPv6 here: the game logs it and serves IPv4
print(free_port(), free_port())
PYTHON
) || cannot_have "no free UDP ports"
read -r port portv6 <<<"${ports}"

# Sets KEY to VALUE in server.properties, in place of its line or appended, keeping the file's line ends.
set_property() {
    local key=$1 value=$2 end=""
    grep -q $'\r$' "${properties}" && end=$'\r'
    awk -v key="${key}" -v line="${key}=${value}${end}" '
        index($0, key "=") == 1 { print line; done = 1; next }
        { print }
        END { if (!done) print line }
    ' "${properties}" >"${properties}.new"
    mv "${properties}.new" "${properties}"
}
set_property online-mode false
set_property server-port "${port}"
set_property server-portv6 "${portv6}"

mkdir -p "${folder}/plugins"
cp "${plugin}" "${folder}/plugins/"
echo "${port}"
