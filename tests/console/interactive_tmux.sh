#!/bin/sh
# The console as a person uses it: started in a terminal (tmux), typed at, its coloured screen read back.
devhost=$1
library=$2
test_name="interactive console"
session=console
. "$(dirname "$0")/tmux_terminal.sh"

type_line() {
    terminal send-keys -t console -l "$1"
    terminal send-keys -t console Enter
}

# The shell around the dev host keeps its exit status.
open_session console 200 50 \
    "env -u NO_COLOR LANG=C.UTF-8 TERM=xterm-256color '$devhost' '$library' --web 0; echo \$? >'$status_file'"

wait_for "[Tavrin] Tavrin by Varnok Enabled!"
wait_for "devhost>"

type_line "/tavrin"
wait_for "Steve sees the form Tavrin"
type_line "set Steve 出生点范围 10"
wait_for " = 10.0"
type_line "submit Steve"
wait_for "✓ 1 项设置已成功应用！"

# The report in the game's colours: the heading gold and bold, the title yellow, the old value red, the arrow
# aqua, the new value green (tmux writes only the changes of colour, so the green check needs no code of its own).
esc=$(printf '\033')
wait_for "${esc}[1m${esc}[33m━━━ 本次变更内容 ━━━" -e
wait_for "${esc}[93m出生点范围" -e
wait_for ": ${esc}[91m5 ${esc}[36m→ ${esc}[92m10" -e

type_line "rule spawnradius"
wait_for "spawnradius = 10"

# Line editing: the arrow key brings the last line back.
if ldd "$devhost" 2>/dev/null | grep -q libedit; then
    terminal send-keys -t console Up Enter
    shown_twice() {
        [ "$(terminal capture-pane -p -t console -S -200 | grep -c 'spawnradius = 10')" -eq 2 ]
    }
    eventually "the history did not bring back 'rule spawnradius'" shown_twice
fi

type_line "bogus"
wait_for "error: unknown command 'bogus' (help lists them)"

# Names beyond ASCII, typed at the terminal, come back as typed: in players, with a "§" code visible, and in
# the chat, drawn in the code's colour.
type_line "join 史蒂夫 op"
wait_for "史蒂夫 joined as an operator"
type_line "join §cRed op"
type_line "players"
wait_for "  §cRed, operator"
wait_for "  史蒂夫, operator"
type_line "as 史蒂夫 /tavrin"
type_line "as §cRed /tavrin"
type_line "chat 史蒂夫"
wait_for "to 史蒂夫: 正在打开Tavrin"
type_line "chat §cRed"
wait_for "${esc}[91mRed: " -e

# What the page does while a line is being typed goes above it, and the line is drawn again below.
url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$screen_file" | head -n 1)
terminal send-keys -t console -l "rule p"
wait_for "devhost> rule p"
python3 - "$url" <<'PY' || fail "the page did not run /tavrin"
import json, sys, urllib.request
request = urllib.request.Request(sys.argv[1] + "/api/players/Steve/run", data=json.dumps({"line": "/tavrin"}).encode(),
                                 headers={"Content-Type": "application/json"}, method="POST")
urllib.request.urlopen(request, timeout=10)
PY
drawn_again_below() {
    terminal capture-pane -p -t console -S -200 >"$screen_file" &&
        [ "$(grep -n 'Steve sees the form' "$screen_file" | tail -n 1 | cut -d: -f1)" -lt \
            "$(grep -n 'devhost> rule p$' "$screen_file" | tail -n 1 | cut -d: -f1)" ] 2>/dev/null
}
eventually "the line being typed was not drawn again below the page's events" drawn_again_below
type_line "vp"
wait_for "pvp = true"

# A line the page runs is shown with its direction controls written out, as control characters are.
python3 - "$url" <<'PY' || fail "the page did not run the line"
import json, sys, urllib.request
request = urllib.request.Request(sys.argv[1] + "/api/players/Steve/run", data=json.dumps({"line": "/a\u202eb"}).encode(),
                                 headers={"Content-Type": "application/json"}, method="POST")
urllib.request.urlopen(request, timeout=10)
PY
wait_for 'Steve ran "a\u202eb"'

# A half-typed line that wraps over several rows, the terminal made narrower: when the page's event comes, every
# row of the line goes, at the width the terminal has now, and the line is drawn again below the event.
# tmux applies a new size to the pane a moment after the command; the program hears of it then.
resize_to() {
    terminal resize-window -t console -x "$1"
    pane_tty=$(terminal display-message -p -t console '#{pane_tty}')
    eventually "the pane never became $1 columns wide" sh -c "stty -F '$pane_tty' size | grep -q ' $1\$'"
}
resize_to 70
long_line="rule $(printf 'wrapping%.0s' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)"
terminal send-keys -t console -l "$long_line"
wait_for "wrappingwrapping"
resize_to 50
python3 - "$url" <<'PY' || fail "the page did not run /tavrin"
import json, sys, urllib.request
request = urllib.request.Request(sys.argv[1] + "/api/players/Steve/run", data=json.dumps({"line": "/tavrin"}).encode(),
                                 headers={"Content-Type": "application/json"}, method="POST")
urllib.request.urlopen(request, timeout=10)
PY
typed_once_below() {
    # Joined, each row of the line is one line again: a row left behind shows as a second, shorter piece.
    terminal capture-pane -p -J -t console -S -200 >"$screen_file" &&
        [ "$(grep -c 'wrapping' "$screen_file")" -eq 1 ] &&
        [ "$(grep -n 'Steve sees the form' "$screen_file" | tail -n 1 | cut -d: -f1)" -lt \
            "$(grep -n "devhost> $long_line\$" "$screen_file" | cut -d: -f1)" ] 2>/dev/null
}
eventually "rows of the wrapped line stayed above the page's event" typed_once_below
terminal send-keys -t console C-u
resize_to 200

type_line "quit"
wait_for "[Tavrin] Tavrin by Varnok Disabled!"
eventually "the dev host did not end after quit" [ -s "$status_file" ]
status=$(cat "$status_file")
[ "$status" = 0 ] || fail "the dev host ended with status $status"
echo "interactive console: passed"
