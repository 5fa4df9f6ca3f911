#!/bin/sh
# --framework-version: the release Server::getVersion() gives, by default PINNED, the one the SDK names, which
# `rules` shows; numbers are read as numbers, so leading zeros in any of them give the same release, shown in its
# normal form; a version spelt otherwise, or of another API, is a usage error, status 2, that says what it takes,
# quoting a long one cut.
# On REFUSED, older than the file is for, the plugin logs one error naming both and answers /tavrin with an error
# message: no form, no command. On ACCEPTED, the oldest release it is for, it plays the worked example as ever. An
# empty REFUSED: the file refuses no release of its API.
devhost=$1
library=$2
pinned=$3
refused=$4
accepted=$5
examples=$(dirname "$0")/../../examples
fail() {
    echo "$*"
    exit 1
}
shown=$(echo rules | "$devhost" "$library" --script - --color=never | grep '^framework release')
[ "$shown" = "framework release $pinned (Server::getVersion())" ] || fail "by default rules shows '$shown'"
shown=$(echo rules | "$devhost" "$library" --framework-version "$accepted" --script - --color=never |
    grep '^framework release')
[ "$shown" = "framework release $accepted (Server::getVersion())" ] ||
    fail "--framework-version $accepted: rules shows '$shown'"

for given in "0$pinned" "${pinned%.*}.0${pinned##*.}"; do
    shown=$(echo rules | "$devhost" "$library" --framework-version "$given" --script - --color=never |
        grep '^framework release')
    [ "$shown" = "framework release $pinned (Server::getVersion())" ] ||
        fail "--framework-version $given: rules shows '$shown'"
done

for given in "" garbage "v$pinned" "$pinned " "${pinned%.*}" "$pinned.dev" "${pinned}rc" "$pinned+" "$pinned.DEV1"; do
    errors=$("$devhost" "$library" --framework-version "$given" --script - </dev/null 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] && [ "$(printf '%s\n' "$errors" | head -n 1)" = "devhost: a framework version is MAJOR.MINOR.PATCH, with a pre-release, post-release, development or local part as Python's packages write them (0.10.18, 0.10.2rc1, 0.10.19.dev3+g1a2b3c4), not '$given'" ] ||
        fail "--framework-version '$given': status $status, said: $errors"
done
api=${pinned%.*}
errors=$("$devhost" "$library" --framework-version 9.9.1 --script - </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] && [ "$(printf '%s\n' "$errors" | head -n 1)" = "devhost: this dev host is built on the SDK of API $api, so its framework releases are $api.x, not '9.9.1'" ] ||
    fail "--framework-version 9.9.1: status $status, said: $errors"
long=$(printf '%0100000d' 1)
errors=$("$devhost" "$library" --framework-version "$long" --script - </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] && [ "$(printf '%s\n' "$errors" | head -n 1)" = "devhost: a framework version is MAJOR.MINOR.PATCH, with a pre-release, post-release, development or local part as Python's packages write them (0.10.18, 0.10.2rc1, 0.10.19.dev3+g1a2b3c4), not '$(printf '%040d' 0)...' (100000 bytes in all)" ] &&
    [ "$(printf '%s\n' "$errors" | head -n 1 | wc -c)" -lt 300 ] ||
    fail "--framework-version of 100000 digits: status $status, said: $(printf '%s\n' "$errors" | head -n 1 | cut -c1-300)"

if [ -n "$refused" ]; then
    said=$("$devhost" "$library" --framework-version "$refused" --script - --color=never <<SCRIPT
/tavrin
expect-error-message Steve §c本插件文件只适用于 Endstone $accepted 至 $pinned，不能在本服务器的 Endstone $refused 上运行
expect-no-form Steve
expect-commands 0
SCRIPT
    ) || fail "--framework-version $refused: the refusal's script failed: $said"
    refusal="[Tavrin] Endstone $refused is older than the releases this file of the plugin is for, Endstone $accepted to $pinned, and its calls would reach other functions there: /tavrin is refused. Update the server to Endstone $accepted or later."
    [ "$(printf '%s\n' "$said" | grep -c '^\[Tavrin\]')" -eq 1 ] && printf '%s\n' "$said" | grep -qxF "$refusal" ||
        fail "--framework-version $refused: the plugin's log is not the one refusal line: $said"
fi
for given in "$accepted" "$pinned"; do
    "$devhost" "$library" --framework-version "$given" --script "$examples/worked_example.devhost" --color=never \
        >/dev/null || fail "--framework-version $given: the worked example fails"
done
