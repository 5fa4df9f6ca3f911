#!/bin/sh
# At a terminal (tmux), whatever the console is reading: a pasted line of 1,000,000 characters is refused and the
# next line runs; Ctrl-C while such a paste is dropped, Ctrl-C while a paste of 3,000,000 short lines runs, and
# SIGTERM while a character's first byte waits for the rest, end the session with the plugin disabled; typed bytes
# that are not UTF-8 refuse their line, written out.
devhost=$1
library=$2
test_name="interrupted input"
session=interrupted
. "$(dirname "$0")/tmux_terminal.sh"

start() {
    : >"$status_file"
    session="interrupted-$1"
    open_session "$session" 120 40 \
        "trap : INT TERM; env LANG=C.UTF-8 TERM=xterm-256color '$devhost' '$library'; echo \$? >'$status_file'"
    wait_for "devhost>"
}

# Pastes `as Steve /` and the given number of characters, then the given ending (hex bytes, or nothing).
paste_long() {
    { printf 'as Steve /'; head -c "$1" /dev/zero | tr '\0' 'x'; [ -z "$2" ] || printf "\\$2"; } >"$scratch_file"
    terminal load-buffer -b long "$scratch_file"
    terminal paste-buffer -d -b long -t "$session"
}

type_line() {
    terminal send-keys -t "$session" -l "$1"
    terminal send-keys -t "$session" Enter
}

# Whether the pane's terminal has taken every byte sent to it: none waits in its input queue.
input_taken() {
    python3 -c 'import array, fcntl, os, sys, termios
queued = array.array("i", [0])
fcntl.ioctl(os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK), termios.FIONREAD, queued)
sys.exit(queued[0] != 0)' "$(terminal display-message -p -t "$session" '#{pane_tty}')"
}

# Whether the screen shows the pasted line as long as the console takes one (4096 bytes, "as Steve /" among them).
shows_longest_line() {
    terminal capture-pane -p -J -t "$session" -S -200 >"$screen_file" && grep -q 'as Steve /x\{4086\}' "$screen_file"
}

check_end() {
    eventually "$1: the plugin was not disabled" shows "[Tavrin] Tavrin by Varnok Disabled!"
    eventually "$1: the dev host did not end" [ -s "$status_file" ]
    status=$(cat "$status_file")
    [ "$status" = "$2" ] || fail "$1: exit status $status, expected $2"
}

start paste
paste_long 1000000 r
wait_for "error: the line is longer than 4096 bytes"
type_line "rule pvp"
wait_for "pvp = true"
# Bytes ff and fe typed inside a name: the line is refused with them written out, and nobody joins.
terminal send-keys -t "$session" -H 6a 6f 69 6e 20 43 61 ff fe 72 6c 0d
wait_for 'error: the line is not UTF-8 text: byte \xff at column 8'
type_line "players"
wait_for "Steve, operator"
shows "Carl" && fail "bytes that are not UTF-8 were dropped from the line: Carl joined"
paste_long 1000000
# Once the line is drawn to its longest, the console drops the rest: the Ctrl-C comes in the middle of that.
eventually "the pasted line never reached its longest" shows_longest_line
terminal send-keys -t "$session" C-c
check_end "Ctrl-C while a paste is dropped" 130

# A paste of many short lines, which the console runs one after the other: a Ctrl-C typed once they run ends the
# session long before they would all have run.
start many-lines
yes '#' | head -n 3000000 >"$scratch_file"
terminal load-buffer -b lines "$scratch_file"
terminal paste-buffer -d -b lines -t "$session"
wait_for "devhost> #"
terminal send-keys -t "$session" C-c
check_end "Ctrl-C while pasted lines run" 130

start lead-byte
# "join Ca" and the first byte of a three-byte character, sent at once: once the name shows and nothing waits
# in the terminal, the lone byte is the console's.
terminal send-keys -t "$session" -H 6a 6f 69 6e 20 43 61 e2
wait_for "devhost> join Ca"
eventually "the terminal kept the byte" input_taken
kill -s TERM "$(ps -o pid= --ppid "$(terminal display-message -p -t "$session" '#{pane_pid}')" | tr -d ' ')"
check_end "SIGTERM while a character waits for its rest" 143
echo "interrupted input: passed"
