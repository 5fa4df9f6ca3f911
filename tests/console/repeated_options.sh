#!/bin/sh
# An option given twice is a usage error, status 2, that names it: which of the two was meant is not the dev host's
# to guess.
devhost=$1
library=$2
fail() {
    echo "$*"
    exit 1
}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'quit\n' >"$script"
while read -r option arguments; do
    # shellcheck disable=SC2086 # the arguments are words
    errors=$("$devhost" "$library" $arguments </dev/null 2>&1 >/dev/null)
    status=$?
    first=$(printf '%s\n' "$errors" | head -n 1)
    [ "$status" -eq 2 ] && [ "$first" = "devhost: $option is given more than once" ] ||
        fail "$arguments: status $status, said: $errors"
done <<EOF_CASES
--script --script $script --script $script
--script --script - --script $script
--web --web 0 --web 0 --script $script
--game-version --game-version 26.20 --game-version 26.33 --script $script
--color --color=never --color=always --script $script
--color --color=never --script $script --color=never
EOF_CASES
# Each once is fine.
"$devhost" "$library" --script "$script" --color=never --game-version 26.20 >/dev/null 2>&1 ||
    fail "each option once: status $?"
echo "repeated options: passed"
