#!/bin/sh
# Typed at a terminal (tmux) with the output piped (`devhost LIB | tee session.log`): the console reads plain lines,
# so a command runs and is kept in the log, and quit or the input's end (Ctrl-D) ends the session with status 0.
devhost=$1
library=$2
test_name="output piped from a terminal"
session=piped
. "$(dirname "$0")/tmux_terminal.sh"

for ending in quit C-d; do
    : >"$status_file"
    session="piped-$ending"
    open_session "$session" 120 40 \
        "{ env LANG=C.UTF-8 TERM=xterm-256color '$devhost' '$library'; echo \$? >'$status_file'; } | tee '$scratch_file'"
    wait_for "[Tavrin] Tavrin by Varnok Enabled!"
    terminal send-keys -t "$session" -l "rule pvp"
    terminal send-keys -t "$session" Enter
    wait_for "pvp = true"
    if [ "$ending" = quit ]; then
        terminal send-keys -t "$session" -l quit
        terminal send-keys -t "$session" Enter
    else
        terminal send-keys -t "$session" C-d
    fi
    eventually "$ending did not end the dev host" [ -s "$status_file" ]
    status=$(cat "$status_file")
    [ "$status" = 0 ] || fail "$ending: exit status $status, expected 0"
    for kept in "devhost> rule pvp" "pvp = true" "[Tavrin] Tavrin by Varnok Disabled!"; do
        grep -qF -- "$kept" "$scratch_file" || fail "$ending: the log lacks \"$kept\": $(cat "$scratch_file")"
    done
done
echo "output piped from a terminal: passed"
