#!/bin/sh
# At a terminal (tmux), Ctrl-C while a line is half typed, and SIGINT, SIGTERM or SIGHUP sent to the dev host,
# end the session as quit does: the plugin disabled, its line on the screen, the web page stopped, the status
# 128 and the signal's number. Each case runs a few times, to catch a signal that lands at a bad moment.
devhost=$1
library=$2
test_name="signals at a terminal"
session=signals
. "$(dirname "$0")/tmux_terminal.sh"

# A new session each time, so that nothing on its screen is left from the run before. The one before is killed
# only once the new one stands: killing a server's last session ends the server, and a session asked of a server
# that is ending fails ("server exited unexpectedly"). "=" asks for the name exactly, not as a prefix.
sessions=0
start() {
    : >"$status_file"
    # The shell around the dev host only waits for it and keeps its status; its traps reset to the default in the
    # dev host, and keep the shell itself alive when Ctrl-C reaches the whole foreground group.
    command="trap : INT TERM HUP; env LANG=C.UTF-8 TERM=xterm-256color '$devhost' '$library' --web 0; echo \$? >'$status_file'"
    previous=$session
    sessions=$((sessions + 1))
    session="signals-$sessions"
    open_session "$session" 120 50 "$command"
    terminal kill-session -t "=$previous" 2>/dev/null
    wait_for "devhost>"
    terminal send-keys -t "$session" -l "rule keepinv"
    wait_for "devhost> rule keepinv"
}

devhost_pid() {
    ps -o pid= --ppid "$(terminal display-message -p -t "$session" '#{pane_pid}')" | tr -d ' '
}

check_end() {
    what=$1
    expected=$2
    eventually "$what: the plugin was not disabled" shows "[Tavrin] Tavrin by Varnok Disabled!"
    eventually "$what: the dev host did not end" [ -s "$status_file" ]
    status=$(cat "$status_file")
    [ "$status" = "$expected" ] || fail "$what: exit status $status, expected $expected"
}

for run in 1 2 3; do
    start
    terminal send-keys -t "$session" C-c
    check_end "Ctrl-C (run $run)" 130
    for signal in INT:130 TERM:143 HUP:129; do
        start
        kill -s "${signal%:*}" "$(devhost_pid)"
        check_end "SIG${signal%:*} (run $run)" "${signal#*:}"
    done
done
echo "signals at a terminal: passed"
