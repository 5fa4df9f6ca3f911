# Sourced by the console's tests at a terminal, after they set `test_name` and `session`: a tmux server of the
# test's own, with bounded waits on the session's screen. Skips the test (status 77) where tmux is missing.
if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipping the test of $test_name"
    exit 77
fi

socket="devhost-$session-test-$$"
screen_file=$(mktemp)
status_file=$(mktemp)
# A file for the test's own use: what it pastes, or a log it reads.
scratch_file=$(mktemp)
terminal() {
    tmux -L "$socket" -f /dev/null "$@"
}
trap 'terminal kill-server 2>/dev/null; rm -f "$screen_file" "$status_file" "$scratch_file"' EXIT

# Starts session NAME, COLUMNS wide and ROWS high, running COMMAND. Its pane stays when the command ends, for the
# last look at the screen; set in the same call, so that a command that ends at once leaves its pane too.
open_session() {
    terminal new-session -d -s "$1" -x "$2" -y "$3" "$4" \; set-option -t "$1" remain-on-exit on
}

fail() {
    echo "$test_name: $*"
    echo "--- screen ---"
    terminal capture-pane -p -t "$session" -S -200
    exit 1
}

# Waits, up to a generous deadline, until the command after the failure's text succeeds.
eventually() {
    failure=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || fail "$failure"
        sleep 0.1
    done
}

# Whether the screen shows the text; with -e it reads the colours too.
shows() {
    text=$1
    shift
    terminal capture-pane -p -t "$session" -S -200 "$@" >"$screen_file" && grep -qF -- "$text" "$screen_file"
}

wait_for() {
    eventually "never showed: $1" shows "$@"
}
