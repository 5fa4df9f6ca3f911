"""Slow, idle and hostile clients of the page hold nothing of anyone else's: beside them a state request and an
action are answered within a second, a head that never ends is cut off at its bound, pages that follow the state
are bounded in number, and a dev host with few file descriptors gives up idle connections for new ones."""

import queue
import resource
import socket
import sys
import threading
import time
import unittest

from devhost_process import DEADLINE_SECONDS, DevHost, read_answer
from slow_clients import SlowClients, timed

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]

# What a person waits for, at most, with the page open.
ANSWER_SECONDS = 1.0
# Pages that may follow the state over a WebSocket at once (kFollowingPages in devhost/web/web_server.cpp).
FOLLOWING_PAGES = 64


def wait_for(holds):
    """Whether `holds` came true before the deadline, asked again every tenth of a second."""
    end = time.monotonic() + DEADLINE_SECONDS
    while not holds():
        if time.monotonic() > end:
            return False
        time.sleep(0.1)
    return True


class SlowClientsTest(unittest.TestCase):
    def setUp(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))
        self.host = DevHost(DEVHOST, LIBRARY)
        self.addCleanup(self.host.kill)

    def slow_clients(self, host):
        clients = SlowClients(host)
        self.addCleanup(clients.stop)
        return clients

    def assert_answered_in_time(self, host, rounds):
        """A state request and an action, once a second for `rounds` seconds, each answered within a second."""
        for round in range(rounds):
            with self.subTest(round=round):
                self.assertLess(timed(host.state), ANSWER_SECONDS)
                self.assertLess(timed(lambda: host.post("/api/players", {"name": f"Bob{round}", "operator": False})),
                                ANSWER_SECONDS)
            time.sleep(1)

    def test_requests_are_answered_within_a_second_beside_slow_and_idle_clients_and_waiting_polls(self):
        clients = self.slow_clients(self.host)
        header = f"Host: {self.host.host_header}\r\n"
        clients.trickle(32, f"GET /api/state HTTP/1.1\r\n{header}".encode(), b"X-Slow: 1\r\n")
        clients.trickle(24, (f"POST /api/players HTTP/1.1\r\n{header}Content-Type: application/json\r\n"
                             "Content-Length: 1000\r\n\r\n").encode(), b" ")
        clients.idle(200)
        version = self.host.state()["version"]
        polls = queue.Queue()
        for _ in range(64):
            threading.Thread(target=lambda: polls.put(self.host.state(since=version)), daemon=True).start()
        # Long enough for the slow clients' first connections to reach their deadline and come again.
        self.assert_answered_in_time(self.host, 7)
        for _ in range(64):
            polls.get(timeout=DEADLINE_SECONDS)

    def test_a_head_that_never_ends_is_cut_off_at_its_bound(self):
        before = self.host.resident_kib()
        line = b"X-Filler: " + b"x" * 4000 + b"\r\n"
        with self.host.connect() as connection:
            connection.sendall(f"GET /api/state HTTP/1.1\r\nHost: {self.host.host_header}\r\n".encode())
            answers = queue.Queue()
            threading.Thread(target=lambda: answers.put(read_answer(connection.makefile("rb"))), daemon=True).start()
            try:
                # 64 MiB at most: a server without a bound would take them all.
                for _ in range(64 * 1024 * 1024 // len(line)):
                    if not answers.empty():
                        break
                    connection.sendall(line)
            except OSError:
                pass  # the dev host answered and closed the connection
            status, answer = answers.get(timeout=DEADLINE_SECONDS)
        self.assertEqual(status, 431, answer)
        self.assertIn("the request's head is larger than 16384 bytes", answer["error"])
        self.assertLess(self.host.resident_kib() - before, 64 * 1024)
        self.assert_answered_in_time(self.host, 1)

    def test_pages_that_follow_the_state_are_bounded_and_make_way_when_closed(self):
        def follow():
            connection = self.host.connect()
            connection.sendall((f"GET /api/updates HTTP/1.1\r\nHost: {self.host.host_header}\r\n"
                                "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n").encode())
            self.addCleanup(connection.close)
            return connection, connection.recv(12)

        following = [follow() for _ in range(FOLLOWING_PAGES)]
        self.assertEqual({status for _, status in following}, {b"HTTP/1.1 101"})
        self.assertEqual(follow()[1], b"HTTP/1.1 503")
        following[0][0].close()
        self.assertEqual(wait_for(lambda: follow()[1] == b"HTTP/1.1 101"), True)
        self.assert_answered_in_time(self.host, 1)

    def test_a_page_that_sends_but_never_takes_its_update_is_closed(self):
        # A state of some MiB, more than the loopback's buffers hold, so the first update stays on its way.
        for index in range(20):
            self.host.console(f"join P{index}")
            for line in range(5):
                self.host.console(f"as P{index} /{line}" + "x" * 60000)
        self.host.console("join Marker")
        self.host.wait_for_output(r"^Marker joined$")
        connection = self.host.connect()
        self.addCleanup(connection.close)
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        connection.sendall((f"GET /api/updates HTTP/1.1\r\nHost: {self.host.host_header}\r\n"
                            "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n").encode())
        # A masked, empty pong a second, which keeps the pings' timeout from closing the socket.
        started = time.monotonic()
        try:
            while time.monotonic() - started < 60:
                connection.sendall(b"\x8a\x80\x00\x00\x00\x00")
                time.sleep(1)
        except OSError:
            pass
        self.assertLess(time.monotonic() - started, 45, "the page was never closed")
        self.assertGreater(time.monotonic() - started, 25, "the page was closed before its time")
        self.assert_answered_in_time(self.host, 1)

    def test_with_few_file_descriptors_idle_connections_make_way_for_new_ones(self):
        host = DevHost(DEVHOST, LIBRARY, open_files=256)
        self.addCleanup(host.kill)
        self.slow_clients(host).idle(400)
        self.assert_answered_in_time(host, 2)
        self.assertEqual(host.quit(), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
