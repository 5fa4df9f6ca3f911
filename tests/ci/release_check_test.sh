#!/usr/bin/env bash
# scripts/check-releases.sh, for the Itanium ABI (Linux) and Microsoft's (Windows), against releases planted from
# the pinned 0.10 one in a temporary folder: a virtual added in the middle of Player, one in CommandSender, a member
# added to ModalForm and a control to its variant are each caught, naming what moved, and a virtual added after
# every method the plugin calls passes; one added last that overloads an earlier one passes only on Linux, and one
# added last to Plugin, whose every slot the server calls, fails. Before the line's oldest release only what the
# refusal uses must match; a line with no pinned release is named, not compared. Then the releases of every 0.10
# and 0.11 tag (beside the third-party copies): 0.10.0 and 0.10.1 differ but not in what the refusal uses, every
# other release is the same, and the oldest releases in cmake/versions.cmake are those the check finds. Last, on the
# SDK of every API line, every function the plugin's sources call (by signature) and every framework class they
# pass is on the check's list.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

fail() {
    echo "release_check_test: $*" >&2
    exit 1
}

third_party=$(bash scripts/third-party-folder.sh)
read -r _ pin oldest <<<"$(cmake -P scripts/release-check/print_api_lines.cmake | grep '^0\.10 ')"
pinned="${third_party}/endstone-${pin}/include/endstone"

# Plants RELEASE in FOLDER: the pinned headers, the file FILE of them changed by the sed script EDIT.
plant() {
    local folder=$1 release=$2 file=$3 edit=$4
    mkdir -p "${folder}/${release}"
    cp -r "${pinned%/endstone}" "${folder}/${release}/include"
    sed -i "${edit}" "${folder}/${release}/include/endstone/${file}"
    ! cmp -s "${pinned}/${file}" "${folder}/${release}/include/endstone/${file}" || fail "${release}: nothing planted"
}
# Runs the check on FOLDER, for the ABI in ${abi}; it must end with STATUS. Its lines are left in ${work}/said.
check() {
    local folder=$1 expected=$2 status=0 arguments=()
    [ "${abi}" = itanium ] || arguments=(--abi "${abi}")
    bash scripts/check-releases.sh "${arguments[@]}" "${folder}" >"${work}/said" 2>"${work}/errors" || status=$?
    [ "${status}" -eq "${expected}" ] ||
        fail "${abi} check of ${folder} ended with ${status}, not ${expected}: $(cat "${work}/said" "${work}/errors")"
}
# The line of RELEASE must start with START and hold every further text given.
expect_line() {
    local release=$1 start=$2 line text
    line=$(grep "^${release}: " "${work}/said") || fail "${abi}: no line for ${release}: $(cat "${work}/said")"
    [[ "${line}" == "${release}: ${start}"* ]] || fail "${abi}: ${release}: expected '${start}', said: ${line}"
    for text in "${@:3}"; do
        grep -qF -- "${text}" <<<"${line}" || fail "${abi}: ${release}: '${text}' not said: ${line}"
    done
    echo "release_check_test: ${abi}: ${line:0:140}"
}

middle='s/^\(    virtual void sendForm(FormVariant form) = 0;\)/    virtual void planted() = 0;\n\1/'
sender='s/^\(    virtual void sendMessage(const Message &message) const = 0;\)/'
sender+='    virtual void planted() const = 0;\n\1/'
last='    virtual void sendPacket(int packet_id, std::string_view payload) const = 0;'
runs="${work}/runs-on"
plant "${runs}" 0.10.100 player.h "${middle}"
plant "${runs}" 0.10.101 command/command_sender.h "${sender}"
plant "${runs}" 0.10.102 form/modal_form.h 's/^\(    std::vector<Control> controls_;\)/    int planted_;\n\1/'
plant "${runs}" 0.10.103 form/modal_form.h \
    's/^\(    using Control = std::variant<.*\)>;/    struct Planted {};\n\1, Planted>;/'
plant "${runs}" 0.10.104 player.h "s/^\(${last}\)/\1\n    virtual void planted() = 0;/"
# Last in the class, but an overload: Microsoft's ABI puts it beside the others of its name.
plant "${runs}" 0.10.105 player.h "s/^\(${last}\)/\1\n    virtual void sendForm(int planted) = 0;/"
# Last in Plugin: the server calls every slot of the plugin's table, so even this one moves what it calls.
plant "${runs}" 0.10.106 plugin/plugin.h 's/^\(    virtual void onDisable() {}\)/\1\n    virtual void planted() {}/'
refused="${work}/refused"
older=$(printf '0.10.%d' $(($(cut -d. -f3 <<<"${oldest}") - 1)))
releases="${third_party}/endstone-releases"
[ -d "${releases}" ] || fail "no release headers in ${releases}"

for abi in itanium microsoft; do
    # The slots each ABI gives Player::sendForm and CommandSender::sendErrorMessage in the pinned release.
    read -r form error <<<"$([ "${abi}" = itanium ] && echo 106 18 || echo 105 17)"
    # How each passes its arguments: one address beside the object's, or none.
    taking='as void (ptr, ptr)' none='as void (ptr)'
    check "${runs}" 1
    expect_line 0.10.100 "differs from ${pin}" "Player::sendForm: slot $((form + 1)), ${taking} (pinned: slot ${form}, ${taking})" \
        "Player::closeForm: slot $((form + 2)), ${none} (pinned: slot $((form + 1)), ${none})"
    expect_line 0.10.101 "differs from ${pin}" \
        "CommandSender::sendErrorMessage: slot $((error + 1)), ${taking} (pinned: slot ${error}, ${taking})" "Player::sendMessage"
    expect_line 0.10.102 "differs from ${pin}" "record running::Records: at form (endstone::ModalForm) planted_"
    expect_line 0.10.103 "differs from ${pin}" "controls_ (" "the type gains endstone::ModalForm::Planted"
    expect_line 0.10.104 "the same as ${pin}"
    if [ "${abi}" = itanium ]; then
        expect_line 0.10.105 "the same as ${pin}"
    else
        expect_line 0.10.105 "differs from ${pin}" "Player::closeForm: slot $((form + 2)), ${none} (pinned: slot $((form + 1)), ${none})"
    fi
    expect_line 0.10.106 "differs from ${pin}" "table of Plugin" "endstone::Plugin::planted() added at the end"

    # Before the oldest release the plugin refuses: only what the refusal uses must keep its place.
    rm -rf "${refused}"
    plant "${refused}" "${older}" player.h "${middle}"
    mkdir -p "${refused}/0.12.0/include"
    check "${refused}" 0
    expect_line "${older}" "refused (older than ${oldest})" "Player::sendForm" "what the refusal uses is the same"
    expect_line 0.12.0 "API 0.12 has no pinned release here; not compared"
    rm -rf "${refused:?}/${older}"
    plant "${refused}" "${older}" command/command_sender.h "${sender}"
    check "${refused}" 1
    expect_line "${older}" "refused, and differs from ${pin} in what the refusal uses" "CommandSender::sendErrorMessage"

    # Every release tag's headers, beside the third-party copies.
    check "${releases}" 0
    for release in 0.10.0 0.10.1; do
        expect_line "${release}" "refused (older than ${oldest})" "Player::sendMessage: through a virtual base" \
            "what the refusal uses is the same"
    done
    differing=$(grep -vE '^0\.10\.[01]: |: the same as ' "${work}/said" || true)
    [ -z "${differing}" ] || fail "${abi}: releases other than 0.10.0 and 0.10.1 differ: ${differing}"
    # The oldest release of each line: the one after the last that differs.
    while read -r api _ written; do
        [ "${written}" != - ] || continue
        found=$(grep "^${api//./\\.}\." "${work}/said" | awk -F: '$2 !~ /^ the same as / { last = NR } { at[NR] = $1 }
            END { print at[last + 1] }')
        [ "${found}" = "${written}" ] || fail "cmake/versions.cmake says the oldest ${api} release the plugin runs" \
            "on is ${written}, the ${abi} check ${found}"
    done < <(cmake -P scripts/release-check/print_api_lines.cmake)
    echo "release_check_test: ${abi}: $(grep -c ': the same as ' "${work}/said") releases the same as their pin;" \
        "the oldest of each line is the one cmake/versions.cmake names"
done

abi=itanium
for wrong in "" "${work}/nowhere"; do
    check "${wrong}" 2
done
echo "release_check_test: no folder, or one that is not there, is a usage error"

# What the plugin's sources reach in the framework, on the SDK of every API the project builds: each function they
# call (by its signature, through the type they call it through, inline and constructors too) and each of the
# framework's classes they pass or receive, is on the list.
mapfile -t sources < <(git ls-files 'src/*.cpp')
# What the code of FOLDER and SOURCES reaches on ${sdk}, configured as ${line_pin}.
reach() {
    python3 scripts/release-check/virtual_calls.py --release "${sdk}" "${line_pin}" "$@" -- "${sdk_arguments[@]}"
}
# Other overloads of functions on the list, which sit at other slots, and an inline call off the list.
mkdir -p "${work}/overloads"
cat >"${work}/overloads/calls.cpp" <<'EOF'
#include <endstone/player.h>
#include <endstone/server.h>
bool overloads(const endstone::Server &server, const endstone::Player &player, const endstone::Permission &permission)
{
    (void)server.getPlayer(std::string("name"));
    return player.hasPermission(permission) && player.getLocation().getX() > 0;
}
EOF
unlisted=('endstone::Server::getPlayer(std::string) const'
    'endstone::Permissible::hasPermission(const endstone::Permission &) const' '::getX() const')
while read -r api line_pin _; do
    sdk_arguments=(-DFMT_HEADER_ONLY -Isrc -Iversions/include)
    while read -r name copy _; do
        sdk_arguments+=(-isystem "${third_party}/${copy}/include")
        [ "${name}" != endstone ] || sdk="${third_party}/${copy}/include"
    done < <(cmake -DAPI="${api}" -P cmake/print_third_party.cmake)
    # A line built on a development commit reports itself as its first release.
    [ "${line_pin}" != - ] || line_pin="${api}.0"
    called=$(reach src "${sources[@]}")
    listed=$(reach scripts/release-check scripts/release-check/relies_on.cpp)
    missing=$(comm -23 <(echo "${called}") <(echo "${listed}"))
    [ -z "${missing}" ] || fail "on ${sdk}, src/ reaches what scripts/release-check/relies_on.cpp does not: ${missing}"
    off_list=$(reach "${work}/overloads" "${work}/overloads/calls.cpp")
    for function in "${unlisted[@]}"; do
        grep -qF -- "${function}" <<<"${off_list}" || fail "a call of ${function} is not seen: ${off_list}"
        ! grep -qF -- "${function}" <<<"${listed}" || fail "${function} is on the list, which does not call it"
    done
    shown=${sdk%/include}
    echo "release_check_test: the $(grep -c '^call ' <<<"${called}") functions src/ calls and the" \
        "$(grep -c '^type ' <<<"${called}") framework classes it passes on ${shown##*/} are on the list; other" \
        "overloads of them and an inline call off it are not"
done < <(cmake -P scripts/release-check/print_api_lines.cmake)

