"""A session with the web page ends the dev host however early it ends: standard input already at its end, `quit`
at once, an empty script and the worked example, each many times over, since a hang is a race with the page's
listening thread starting; and at `quit`, whatever a client is sending then, a WebSocket that never ends among them.
How long the end takes is no claim of this test's: it waits for it, bounded only against a hang."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from devhost_process import DEADLINE_SECONDS, DevHost
from slow_clients import SlowClients

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]
WORKED_EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "worked_example.devhost")
RUNS = 50
SLOW_RUNS = 20
# A masked, empty pong, which keeps a WebSocket open for as long as it is sent.
PONG = b"\x8a\x80\x00\x00\x00\x00"


class ShortSessionExitTest(unittest.TestCase):
    def test_every_short_session_with_the_page_ends_the_process(self):
        with tempfile.NamedTemporaryFile("w", suffix=".devhost") as empty:
            sessions = [("standard input at its end", [], ""), ("quit at once", [], "quit\n"),
                        ("an empty script", ["--script", empty.name], ""),
                        ("the worked example", ["--script", WORKED_EXAMPLE], "")]
            for what, arguments, typed in sessions:
                with self.subTest(what):
                    for attempt in range(RUNS):
                        self.assertEqual(run_session(arguments, typed), 0, f"run {attempt + 1}")

    def test_a_slow_client_does_not_hold_the_exit(self):
        slow = [("a head sent a line a second", lambda host: b"GET /api/state HTTP/1.1\r\n", b"X-Slow: 1\r\n"),
                ("a body sent a chunk a second",
                 lambda host: b"POST /api/players HTTP/1.1\r\nContent-Type: application/json\r\n"
                              b"Transfer-Encoding: chunked\r\n\r\n",
                 b"1\r\n \r\n"),
                ("a page following the state, with a pong a second", lambda host: host.follow_request(), PONG)]
        for what, head, piece in slow:
            with self.subTest(what):
                for attempt in range(SLOW_RUNS):
                    host = DevHost(DEVHOST, LIBRARY)
                    self.addCleanup(host.kill)
                    clients = SlowClients(host)
                    self.addCleanup(clients.stop)
                    clients.trickle(4, head(host), piece)
                    time.sleep(0.3)
                    try:
                        self.assertEqual(host.quit(), 0, f"run {attempt + 1}")
                    except subprocess.TimeoutExpired:
                        raise AssertionError(f"run {attempt + 1}: the dev host did not end within "
                                             f"{DEADLINE_SECONDS} s of quit while {what}") from None
                    clients.stop()


def run_session(arguments, typed):
    """The exit status of one session; only a hang takes anywhere near the deadline."""
    command = [DEVHOST, LIBRARY, "--color=never", "--web", "0", *arguments]
    try:
        run = subprocess.run(command, input=typed, capture_output=True, text=True, timeout=DEADLINE_SECONDS)
        return run.returncode
    except subprocess.TimeoutExpired:
        raise AssertionError(f"the dev host did not end within {DEADLINE_SECONDS} s: {command}") from None


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
