#!/usr/bin/env python3
"""A standard output nobody reads never holds the page: with the console's output in a pipe left unread, every one of
2,000 page actions is answered and so is the state, which keeps the last of them. Once the pipe is read at last, it
shows a line saying how many lines the console dropped, and the lines shown and dropped add up to every line the
actions caused; the session still ends with the plugin disabled and status 0."""
import os
import re
import subprocess
import sys

from page_actions import DEADLINE_SECONDS, LINES_PER_ACTION, UNKNOWN, act

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]
ACTIONS = 2000
DROPPED = re.compile(rb"^\.\.\. (\d+) lines \((\d+) bytes\) were not shown: the terminal did not take them$", re.M)
DISABLED = b"[Tavrin] Tavrin by Varnok Disabled!"


def fail(reason):
    print(f"unread output: {reason}")
    sys.exit(1)


process = subprocess.Popen([DEVHOST, LIBRARY, "--color=never", "--web", "0"], stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE)
# Only up to the page's address; the rest stays in the pipe until the end.
head = b""
while not (found := re.search(rb"web page: (http://\S+) ", head)):
    byte = os.read(process.stdout.fileno(), 1)
    if not byte:
        fail(f"the dev host ended before naming its page: {head!r}")
    head += byte
url = found.group(1).decode().rstrip("/")
try:
    act(url, ACTIONS)
except AssertionError as error:
    fail(error)

process.stdin.close()
shown = head + process.stdout.read()
if process.wait(timeout=DEADLINE_SECONDS) != 0:
    fail(f"exit status {process.returncode}")
if not shown.rstrip().endswith(DISABLED):
    fail(f"the session's end is not the last thing shown: {shown[-300:]!r}")
notes = DROPPED.findall(shown)
if not notes:
    fail("no line says what was dropped")
dropped = sum(int(lines) for lines, _ in notes)
kept = shown.count(b'Steve ran "' + UNKNOWN.encode()) + shown.count(b"to Steve (error): Unknown command: x")
if kept + dropped != LINES_PER_ACTION * ACTIONS:
    fail(f"{kept} lines shown and {dropped} dropped, not the {LINES_PER_ACTION * ACTIONS} the actions caused")
print(f"unread output: passed ({dropped} lines dropped, told in {len(notes)} lines)")
