#!/bin/sh
# --game-version: the release the server runs, in either spelling, which Server::getMinecraftVersion() gives in the
# SDK's own (NUMBERS: 3 on the stand-in and 0.10, "1.26.20"; 2 on 0.11, "26.20"), and which `rules` shows; anything
# else is a usage error, status 2, that says what it takes.
devhost=$1
library=$2
numbers=$3
fail() {
    echo "$*"
    exit 1
}
[ "$numbers" = 3 ] && spelt=1.26.20 || spelt=26.20
for given in 26.20 1.26.20; do
    shown=$(echo rules | "$devhost" "$library" --game-version "$given" --script - --color=never | grep '^game release')
    [ "$shown" = "game release 26.20 (Server::getMinecraftVersion() gives \"$spelt\")" ] ||
        fail "--game-version $given: rules shows '$shown'"
done
for given in "" 26 26.x 2.26.30 1.26.30.1 " 26.30"; do
    errors=$("$devhost" "$library" --game-version "$given" --script - </dev/null 2>&1 >/dev/null)
    status=$?
    first=$(printf '%s\n' "$errors" | head -n 1)
    [ "$status" -eq 2 ] && [ "$first" = "devhost: a game version is MINOR.PATCH (26.33) or 1.MINOR.PATCH (1.21.124), not '$given'" ] ||
        fail "--game-version '$given': status $status, said: $errors"
done
errors=$("$devhost" "$library" --game-version 1.21.70 --script - </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] &&
    [ "$(printf '%s\n' "$errors" | head -n 1)" = "devhost: the dev host knows the game's rules from release 1.21.80 on, not those of 1.21.70" ] ||
    fail "--game-version 1.21.70: status $status, said: $errors"
