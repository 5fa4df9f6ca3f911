#!/bin/sh
# Standard input or output closed when the dev host starts reads as /dev/null: with no input the session ends at
# once, as at the end of a file, and with no output too nothing fails.
devhost=$1
library=$2
out=$(mktemp)
errors=$(mktemp)
lines=$(mktemp)
trap 'rm -f "$out" "$errors" "$lines"' EXIT
printf 'rules\nquit\n' >"$lines"
failed=0

# check WHAT STATUS SHOWN REDIRECTIONS: SHOWN says whether the plugin's end is on standard output.
check() {
    # Bounded: the case fails rather than waits for ever on an input that never ends.
    eval "timeout 60 '$devhost' '$library' --color=never $4" >"$out" 2>"$errors"
    got=$?
    if [ "$got" != "$2" ]; then
        echo "$1: exit status $got, expected $2"
        failed=1
    fi
    if [ "$3" = shown ] && ! grep -qF "[Tavrin] Tavrin by Varnok Disabled!" "$out"; then
        echo "$1: the plugin's end is not on standard output: $(cat "$out")"
        failed=1
    fi
    if [ -s "$errors" ]; then
        echo "$1: standard error says: $(cat "$errors")"
        failed=1
    fi
}

check "standard input closed" 0 shown "<&-"
check "standard input and output closed" 0 none "<&- >&-"
check "standard output closed, lines typed" 0 none ">&- <'$lines'"
[ "$failed" = 0 ] && echo "closed standard streams: passed"
exit "$failed"
