"""A session with the web page ends the dev host however early it ends: standard input already at its end, `quit`
at once, an empty script and the worked example, each many times over, since a hang is a race with the page's
listening thread starting."""

import os
import subprocess
import sys
import tempfile
import unittest

from devhost_process import DEADLINE_SECONDS

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]
WORKED_EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "worked_example.devhost")
RUNS = 50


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
