"""A dev host with few file descriptors: every connection to its page is answered or refused with 503, never
closed without a word, and what the page holds leaves room for a reload of the plugin and for the console."""

import socket
import sys
import threading
import time
import unittest

from devhost_process import DEADLINE_SECONDS, DevHost

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]
DESCRIPTORS = 64


def status_of(connection):
    """The status an answer starts with (b"101", b"200", b"503"), or None when the connection closed first."""
    line = connection.makefile("rb").readline()
    return line.split()[1] if line else None


class FewDescriptorsTest(unittest.TestCase):
    def setUp(self):
        self.host = DevHost(DEVHOST, LIBRARY, open_files=DESCRIPTORS)
        self.addCleanup(self.host.kill)

    def concurrently(self, count, head):
        """`count` connections that each send `head` at once; the status each got, and the connections."""
        statuses = [None] * count
        connections = [None] * count

        def ask(index):
            try:
                connections[index] = self.host.connect()
                connections[index].sendall(head)
                statuses[index] = status_of(connections[index])
            except OSError as error:
                statuses[index] = repr(error)

        threads = [threading.Thread(target=ask, args=(index,), daemon=True) for index in range(count)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(DEADLINE_SECONDS)
        for connection in connections:
            if connection is not None:
                self.addCleanup(connection.close)
        return statuses, connections

    def test_sixty_pages_following_leave_room_for_a_reload_and_the_console(self):
        statuses, _ = self.concurrently(60, self.host.follow_request())
        self.assertEqual(set(statuses) - {b"101", b"503"}, set(), statuses)
        self.assertIn(b"101", statuses)
        self.host.console("reload")
        self.host.wait_for_output(r"^reloaded: the plugin was disabled")
        self.host.console("/tavrin")
        self.host.wait_for_output(r"^Steve sees the form Tavrin")
        self.assertEqual(self.host.state()["players"][0]["name"], "Steve")
        self.assertEqual(self.host.quit(), 0)

    def test_sixty_state_requests_at_once_are_each_answered_or_refused(self):
        for _ in range(10):
            statuses, _ = self.concurrently(
                60, f"GET /api/state HTTP/1.1\r\nHost: {self.host.host_header}\r\n\r\n".encode())
            self.assertEqual(set(statuses) - {b"200", b"503"}, set(), statuses)
            self.assertIn(b"200", statuses)
            time.sleep(0.5)
        self.host.console("reload")
        self.host.wait_for_output(r"^reloaded: the plugin was disabled")
        self.assertEqual(self.host.quit(), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
