#!/usr/bin/env bash
# scripts/check-releases.sh on releases planted from the pinned 0.11 headers, each with one change that keeps every
# slot the file calls where it was but changes what sits there or what the file passes: a table of cases, each with
# its verdict for the Itanium ABI (Linux) and Microsoft's (Windows). A harmful change fails, its line naming the
# class, the method and what changed; a harmless one passes. Every release is checked in one run for each ABI.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "release_check_planted_test: $*" >&2
    exit 1
}

third_party=$(bash scripts/third-party-folder.sh)
read -r _ pin _ <<<"$(cmake -P scripts/release-check/print_api_lines.cmake | grep '^0\.11 ')"
pinned="${third_party}/endstone-${pin}/include"

# release | header under include/endstone | the change, a sed script | Itanium | Microsoft | texts the line of a
# failing release holds, separated by " ;; ".
cases=$(
    cat <<'EOF'
0.11.101 | server.h | s/virtual std::string getVersion() const/virtual const std::string \&getVersion() const/ | fails | fails | Server::getVersion: endstone::Server::getVersion returns const std::string & (pinned: std::string)
0.11.102 | server.h | s/virtual std::string getMinecraftVersion() const/virtual const std::string \&getMinecraftVersion() const/ | fails | fails | Server::getMinecraftVersion: endstone::Server::getMinecraftVersion returns const std::string & (pinned: std::string)
0.11.103 | offline_player.h | s/virtual UUID getUniqueId() const/virtual const UUID \&getUniqueId() const/ | fails | fails | Player::getUniqueId: endstone::OfflinePlayer::getUniqueId returns const UUID & (pinned: UUID)
0.11.104 | server.h | s/dispatchCommand(CommandSender \&sender, std::string command_line)/dispatchCommand(CommandSender \&sender, std::string_view command_line)/ | fails | fails | Server::dispatchCommand: endstone::Server::dispatchCommand takes (CommandSender &, std::string_view) (pinned: (CommandSender &, std::string))
0.11.105 | permissions/permissible.h | s/hasPermission(std::string name) const/hasPermission(std::string_view name) const/ | fails | fails | Player::hasPermission: endstone::Permissible::hasPermission takes (std::string_view) (pinned: (std::string))
0.11.106 | server.h | s/getPlayer(endstone::UUID id) const/getPlayer(const endstone::UUID \&id) const/ | fails | fails | Server::getPlayer: endstone::Server::getPlayer takes (const endstone::UUID &) (pinned: (endstone::UUID))
0.11.107 | command/command_sender.h | s/virtual void sendMessage(const Message \&message) const/virtual void sendMessage(Message message) const/ | passes | fails | Player::sendMessage: endstone::CommandSender::sendMessage takes (Message) (pinned: (const Message &)): on Windows the called function owns what is passed by value
0.11.108 | player.h | s/virtual void sendForm(FormVariant form)/virtual void sendForm(const FormVariant \&form)/ | passes | fails | Player::sendForm: endstone::Player::sendForm takes (const FormVariant &) (pinned: (FormVariant)): on Windows the called function owns what is passed by value
0.11.109 | permissions/permissible.h | s/hasPermission(std::string name) const/hasPermission(std::string name, bool exact = false) const/ | fails | fails | Player::hasPermission: endstone::Permissible::hasPermission takes (std::string, bool) (pinned: (std::string)), leaves exact to the defaults (pinned: nothing)
0.11.110 | player.h | s/virtual void sendForm(FormVariant form)/virtual void sendForm(FormVariant form, bool = true)/ | fails | fails | Player::sendForm: endstone::Player::sendForm takes (FormVariant, bool) (pinned: (FormVariant)), leaves parameter 2 to the defaults (pinned: nothing)
0.11.111 | logger.h | s/^\(    virtual void \)log(Level level, std::string_view message) const = 0;/\1write(Level level, std::string_view message) const = 0;\n\1log(Level level, std::string_view message) const = 0;/; s/const { log(Info, message); }/const { write(Info, message); }/; s/const { log(Error, message); }/const { write(Error, message); }/ | fails | fails | Logger::info: calls void endstone::Logger::write(Level, std::string_view) const (pinned: void endstone::Logger::log(Level, std::string_view) const) ;; Logger::error: calls void endstone::Logger::write
0.11.112 | permissions/permission_default.h | s/^    True,/    Planted,\n    True,/ | fails | fails | enumeration endstone::PermissionDefault: True=1 (pinned: 0), False=2 (pinned: 1)
0.11.113 | logger.h | s/Info = 2,/Info = 7,/ | fails | fails | enumeration endstone::Logger::Level: Info=7 (pinned: 2) ;; Logger::info: slot
0.11.114 | plugin/plugin_load_order.h | s/^    Startup,/    Planted,\n    Startup,/ | fails | fails | enumeration endstone::PluginLoadOrder: Startup=1 (pinned: 0), PostWorld=2 (pinned: 1)
0.11.115 | message.h | s/std::variant<std::string, Translatable>/std::variant<Translatable, std::string>/ | fails | fails | does not compile: relies_on.cpp
0.11.116 | lang/translatable.h | s/^\(    std::vector<std::string> params_;\)/\1\n    int planted_;/ | fails | fails | record refusal::Records: at message
0.11.117 | plugin/plugin_description.h | s/^\(    std::vector<Permission> permissions_;\)/\1\n    int planted_;/ | fails | fails | record refusal::Records: at description (endstone::PluginDescription) planted_
0.11.118 | command/command.h | s/^\(    std::vector<std::string> permissions_;\)/\1\n    int planted_;/ | fails | fails | record refusal::Records: at command (endstone::Command) planted_
0.11.119 | permissions/permission.h | /^    std::string description_;$/d; s/^\(    std::unordered_map<std::string, bool> children_;\)/    std::string description_;\n\1/ | fails | fails | record refusal::Records: at permission (endstone::Permission) description_
0.11.120 | player.h | s/^\(    virtual void sendMap(MapView \&map) = 0;\)/\1\n    virtual void closeForm(int planted) = 0;/ | passes | fails | Player::closeForm: slot
0.11.121 | command/command_sender.h | s/virtual void sendErrorMessage(const Message \&message) const/virtual void sendErrorMessage(const Message \&text) const/ | passes | passes |
0.11.122 | server.h | s/virtual std::string getVersion() const/virtual std::basic_string<char> getVersion() const/ | passes | passes |
EOF
)

releases="${work}/releases"
while IFS='|' read -r release header edit _; do
    release=${release// /} header=${header// /} edit=${edit# } edit=${edit% }
    mkdir -p "${releases}/${release}"
    cp -r "${pinned}" "${releases}/${release}/include"
    chmod -R u+w "${releases}/${release}"
    sed -i "${edit}" "${releases}/${release}/include/endstone/${header}"
    ! cmp -s "${pinned}/endstone/${header}" "${releases}/${release}/include/endstone/${header}" ||
        fail "${release}: nothing planted in ${header}"
done <<<"${cases}"

# Both ABIs' checks at once, each compiling its releases in parallel.
for abi in itanium microsoft; do
    arguments=()
    [ "${abi}" = itanium ] || arguments=(--abi microsoft)
    (
        status=0
        bash scripts/check-releases.sh "${arguments[@]}" "${releases}" >"${work}/${abi}.said" \
            2>"${work}/${abi}.errors" || status=$?
        echo "${status}" >"${work}/${abi}.status"
    ) &
done
wait
for abi in itanium microsoft; do
    status=$(cat "${work}/${abi}.status")
    [ "${status}" -eq 1 ] ||
        fail "the ${abi} check ended with ${status}, not 1: $(cat "${work}/${abi}.said" "${work}/${abi}.errors")"
    ! grep -q Traceback "${work}/${abi}.errors" || fail "the ${abi} check printed a traceback: $(cat "${work}/${abi}.errors")"
    while IFS='|' read -r release _ _ itanium microsoft texts; do
        release=${release// /}
        expected=$([ "${abi}" = itanium ] && echo "${itanium// /}" || echo "${microsoft// /}")
        line=$(grep "^${release}: " "${work}/${abi}.said") ||
            fail "${abi}: no line for ${release}: $(cat "${work}/${abi}.said")"
        if [ "${expected}" = passes ]; then
            [ "${line}" = "${release}: the same as ${pin}" ] || fail "${abi}: ${release} should pass: ${line}"
        else
            [[ "${line}" == "${release}: differs from ${pin}: "* ]] || fail "${abi}: ${release} should fail: ${line}"
            texts=${texts# }
            while [ -n "${texts}" ]; do
                text=${texts%% ;; *}
                grep -qF -- "${text}" <<<"${line}" || fail "${abi}: ${release}: '${text}' not said: ${line}"
                [ "${text}" != "${texts}" ] || break
                texts=${texts#* ;; }
            done
        fi
        echo "release_check_planted_test: ${abi}: ${line:0:150}"
    done <<<"${cases}"
done

# A line of clang's dumps the check cannot read fails its release, naming the line, and the others still print.
mkdir -p "${work}/unreadable/0.11.1" "${work}/unreadable/0.11.2"
status=0
said=$(python3 - "${work}/unreadable" <<'PYTHON'
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, 'scripts/release-check')
import check_releases

record = ['         0 | struct refusal::Records', '         0 |   int kept']
dumps = {'0.11.1': record, '0.11.2': ['         0 | struct refusal::Records', 'int kept, past the columns']}
check_releases.facts = lambda include, release, dependencies, abi: {
    ('refusal', 'record refusal::Records'): dumps.get(release, record)}
sys.argv = ['check_releases.py', sys.argv[1]]
sys.stdin = iter(['0.11 0.11.6 0.11.0 pinned-sdk\n'])
sys.exit(check_releases.main())
PYTHON
) 2>"${work}/unreadable.errors" || status=$?
[ "${status}" -eq 1 ] || fail "an unreadable dump ended with ${status}: ${said} $(cat "${work}/unreadable.errors")"
[ "${said}" = "0.11.1: the same as 0.11.6
0.11.2: differs from 0.11.6: cannot read this line of clang's layout dumps: int kept, past the columns" ] ||
    fail "an unreadable dump line is not named with its release: ${said} $(cat "${work}/unreadable.errors")"
echo "release_check_planted_test: an unreadable dump line fails its release, named, and the others still print"
