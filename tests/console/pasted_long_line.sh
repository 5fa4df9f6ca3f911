#!/bin/sh
# Long lines pasted at a terminal (through tmux): each is refused by a message, the line after it runs, and the
# session ends as it should.
devhost=$1
library=$2
test_name="pasted long line"
session=paste
. "$(dirname "$0")/tmux_terminal.sh"

open_session paste 120 40 "env LANG=C.UTF-8 TERM=xterm-256color '$devhost' '$library'; echo \$? >'$status_file'"
wait_for "devhost>"

# Whether the screen, its history too, shows the text at least the given number of times.
shown_times() {
    [ "$(terminal capture-pane -p -J -t paste -S -2000 | grep -cF -- "$1")" -ge "$2" ]
}

# A line under the bound, though past what the editor first holds, is taken whole.
terminal send-keys -t paste -l "as Steve /$(head -c 4000 /dev/zero | tr '\0' 'y')"
terminal send-keys -t paste Enter
eventually "a line of 4000 characters was not run" \
    shown_times "Steve ran \"$(head -c 4000 /dev/zero | tr '\0' 'y')\": failed" 1

refused=0
for length in 6000 70000; do
    # Pasted as a terminal pastes, in pieces (tmux takes no more than some thousands at once), then Enter.
    terminal send-keys -t paste -l "as Steve /"
    sent=0
    while [ "$sent" -lt "$length" ]; do
        terminal send-keys -t paste -l "$(head -c 5000 /dev/zero | tr '\0' 'x')"
        sent=$((sent + 5000))
    done
    terminal send-keys -t paste Enter
    refused=$((refused + 1))
    eventually "a pasted line of $length characters was not refused (or the dev host ended)" \
        shown_times "error: the line is longer than 4096 bytes" "$refused"
    [ -s "$status_file" ] && fail "the dev host ended after a line of $length characters"
    terminal send-keys -t paste -l "rule pvp"
    terminal send-keys -t paste Enter
    eventually "the line after $length characters did not run" shown_times "pvp = true" "$refused"
done

terminal send-keys -t paste -l "quit"
terminal send-keys -t paste Enter
wait_for "[Tavrin] Tavrin by Varnok Disabled!"
eventually "the dev host did not end after quit" [ -s "$status_file" ]
status=$(cat "$status_file")
[ "$status" = 0 ] || fail "the dev host ended with status $status"
echo "pasted long line: passed"
