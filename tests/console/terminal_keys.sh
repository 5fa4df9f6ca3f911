#!/bin/sh
# At a terminal (tmux), the terminal's own keys: Ctrl-Z stops the dev host and `fg` gives back the line editor as it
# was, the prompt and the half-typed line drawn again and editable; Ctrl-\ ends the session as Ctrl-C does, the
# plugin disabled, status 131 (128 and SIGQUIT's number), and the terminal left in its usual mode; Ctrl-S holds
# the terminal's output but never the page. The first two run a few times, to catch a key that lands at a bad
# moment.
devhost=$1
library=$2
test_name="the terminal's keys"
session=keys
. "$(dirname "$0")/tmux_terminal.sh"

sessions=0
# A new session running COMMAND, once the one before is gone (see interactive_signals.sh).
start() {
    : >"$status_file"
    previous=$session
    sessions=$((sessions + 1))
    session="keys-$sessions"
    open_session "$session" 120 50 "$1"
    terminal kill-session -t "=$previous" 2>/dev/null
}

type_line() {
    terminal send-keys -t "$session" -l "$1"
    terminal send-keys -t "$session" Enter
}

# Whether, below the screen's last row that holds the first text, a row reads exactly the second.
row_after() {
    terminal capture-pane -p -t "$session" -S -200 >"$screen_file" &&
        awk -v after="$1" -v row="$2" 'index($0, after) { found = 0; seen = 1; next }
            seen && $0 == row { found = 1 } END { exit !found }' "$screen_file"
}

for run in 1 2 3; do
    # A shell with job control, as a person has.
    start "env PS1='shell> ' LANG=C.UTF-8 TERM=xterm-256color bash --norc --noprofile -i"
    wait_for "shell>"
    type_line "'$devhost' '$library'"
    wait_for "devhost>"
    terminal send-keys -t "$session" -l "rul"
    wait_for "devhost> rul"
    terminal send-keys -t "$session" C-z
    wait_for "Stopped"
    type_line "fg"
    eventually "after fg (run $run) the prompt and the line were not drawn again" row_after "shell> fg" "devhost> rul"
    # Erased in the editor, then typed anew: the line is the new one, not "rul" and what follows.
    terminal send-keys -t "$session" BSpace BSpace BSpace
    type_line "rule pvp"
    wait_for "pvp = true"
    shows "unknown command" && fail "after fg (run $run) the line ran with what was typed before"
    type_line "quit"
    wait_for "[Tavrin] Tavrin by Varnok Disabled!"

    start "trap : INT QUIT TERM HUP; env LANG=C.UTF-8 TERM=xterm-256color '$devhost' '$library'; ended=\$?; stty -a >'$scratch_file'; echo \$ended >'$status_file'"
    wait_for "devhost>"
    terminal send-keys -t "$session" -l "rule keepinv"
    wait_for "devhost> rule keepinv"
    terminal send-keys -t "$session" 'C-\'
    eventually "Ctrl-\\ (run $run): the plugin was not disabled" shows "[Tavrin] Tavrin by Varnok Disabled!"
    eventually "Ctrl-\\ (run $run): the dev host did not end" [ -s "$status_file" ]
    status=$(cat "$status_file")
    [ "$status" = 131 ] || fail "Ctrl-\\ (run $run): exit status $status, expected 131"
    for mode in icanon echo; do
        tr ' ;' '\n\n' <"$scratch_file" | grep -qx -- "$mode" || fail "Ctrl-\\ (run $run) left the terminal without $mode"
    done
done

# Ctrl-S stops the terminal's output while a line is edited: the page's actions are all answered meanwhile, and once
# Ctrl-Q lets the terminal take text again a line says what it missed, and the line being typed goes on.
start "env LANG=C.UTF-8 TERM=xterm-256color '$devhost' '$library' --web 0"
wait_for "devhost>"
url=$(terminal capture-pane -p -J -t "$session" -S -200 | grep -o 'web page: http://[^ ]*' | cut -d' ' -f3)
terminal send-keys -t "$session" -l "rul"
wait_for "devhost> rul"
terminal send-keys -t "$session" C-s
python3 "$(dirname "$0")/page_actions.py" "$url" 2000 || fail "with the terminal stopped, the page was held"
terminal send-keys -t "$session" C-q
wait_for "were not shown: the terminal did not take them"
type_line "e pvp"
wait_for "pvp = true"
echo "the terminal's keys: passed"
