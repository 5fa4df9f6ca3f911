#!/bin/sh
# At a terminal (tmux), a long line in the editor while the terminal is resized again and again, larger and
# smaller than the line: the line stays whole and runs, the session ends cleanly. Given a memory checker after
# the library (valgrind ... --error-exitcode=99), the dev host runs under it, and any memory error fails the test.
devhost=$1
library=$2
shift 2
test_name="resized long line"
session=resized
. "$(dirname "$0")/tmux_terminal.sh"

open_session resized 120 40 \
    "env LANG=C.UTF-8 TERM=xterm-256color $* '$devhost' '$library'; echo \$? >'$status_file'"
wait_for "devhost>"

# Whether the screen, joined where it wraps, shows the text.
shows_joined() {
    terminal capture-pane -p -J -t resized -S -2000 | tr -d '\n' | grep -qF -- "$1"
}

long=$(head -c 3500 /dev/zero | tr '\0' 'y')
terminal send-keys -t resized -l "as Steve /"
# In pieces, as a terminal pastes.
for piece in 1 2 3 4 5 6 7; do
    terminal send-keys -t resized -l "$(head -c 500 /dev/zero | tr '\0' 'y')"
done
typed=""
# Each size in turn, a character typed after it and waited for, so that each resize meets the line being edited.
for size in 57x17 74x24 91x31 108x38 125x15 52x22 69x29 86x36 103x13 120x20; do
    terminal resize-window -t resized -x "${size%x*}" -y "${size#*x}"
    terminal send-keys -t resized -l "z"
    typed="${typed}z"
    eventually "the line was not drawn again after the resize to $size" shows_joined "y$typed"
done
terminal send-keys -t resized Enter
eventually "the line did not run whole" shows_joined "Steve ran \"$long$typed\": failed"
terminal send-keys -t resized -l "quit"
terminal send-keys -t resized Enter
eventually "the dev host did not end after quit" [ -s "$status_file" ]
status=$(cat "$status_file")
[ "$status" = 0 ] || fail "the dev host ended with status $status"
echo "resized long line: passed"
