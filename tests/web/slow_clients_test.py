"""Slow, idle and hostile clients of the page hold nothing of anyone else's: beside them a state request and an
action are answered, a head that never ends is cut off at its bound, pages that follow the state are bounded in
number, clients that ask for a large state and never read it share one text of it, polls whose clients have gone
leave their places to others, and a dev host with few file descriptors gives up idle connections for new ones.
How long the answers take is measured by bench/web_socket_memory.py, not here: a loaded machine makes any figure
fail."""

import queue
import resource
import socket
import sys
import threading
import time
import unittest

from devhost_process import DEADLINE_SECONDS, DevHost, read_answer
from slow_clients import SlowClients

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]

# Far less than a copy of a state of 15 MB for each of 100 clients, far more than one.
SHARED_STATE_KIB = 512 * 1024
# Requests of a flood, each holding a state of some MiB: more than the page's budget for unsent answers holds.
FLOOD = 24
# Less than three copies of that state.
FEW_STATES_KIB = 48 * 1024


def wait_for(holds):
    """Whether `holds` came true before the deadline, asked again every tenth of a second."""
    end = time.monotonic() + DEADLINE_SECONDS
    while not holds():
        if time.monotonic() > end:
            return False
        time.sleep(0.1)
    return True


def masked_text(payload):
    """A client's WebSocket text frame (masked, with a key of zeros, which leaves the bytes as they are)."""
    return bytes([0x81, 0x80 | len(payload)]) + b"\0\0\0\0" + payload


def close_frame(connection):
    """(code, reason) of the close frame the server sends on a WebSocket, past the rest of its handshake and the
    messages before it."""
    stream = connection.makefile("rb")
    while stream.readline() not in (b"\r\n", b""):
        pass
    while True:
        head = stream.read(2)
        if len(head) < 2:
            raise AssertionError("the connection closed without a close frame")
        length = head[1] & 0x7F
        if length >= 126:
            length = int.from_bytes(stream.read(2 if length == 126 else 8), "big")
        payload = stream.read(length)
        if head[0] & 0x0F == 0x8:
            return int.from_bytes(payload[:2], "big"), payload[2:].decode()


class SlowClientsTest(unittest.TestCase):
    def setUp(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))
        self.host = DevHost(DEVHOST, LIBRARY)
        self.addCleanup(self.host.kill)
        # Pages that may follow the state over a WebSocket at once, and polls that may wait for a newer version.
        limits = self.host.state()["limits"]
        self.following_pages, self.waiting_polls = limits["followingPages"], limits["waitingPolls"]

    def slow_clients(self, host):
        clients = SlowClients(host)
        self.addCleanup(clients.stop)
        return clients

    def assert_answered(self, host, rounds):
        """A state request and an action, once a second for `rounds` seconds, each answered."""
        for round in range(rounds):
            with self.subTest(round=round):
                self.assertIn("players", host.state())
                host.post("/api/players", {"name": f"Bob{round}", "operator": False})
            time.sleep(1)

    def large_state(self, players=63):
        """Players each with five command lines of 60,000 characters in their chat: a state of some MiB, more than
        the loopback's buffers hold."""
        for index in range(players):
            self.host.console(f"join P{index}")
            for line in range(5):
                self.host.console(f"as P{index} /{line}" + "x" * 60000)
        self.host.console("as Steve /marker")
        self.host.wait_for_output(r"Unknown command: marker")

    def ask_for_state(self, count, head=None):
        """`count` connections that ask for the state and never read, on a receive buffer of 4096 bytes."""
        head = head or f"GET /api/state HTTP/1.1\r\nHost: {self.host.host_header}\r\n\r\n"
        asking = []
        for _ in range(count):
            connection = self.host.connect()
            self.addCleanup(connection.close)
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            connection.sendall(head.encode())
            asking.append(connection)
        return asking

    def test_requests_are_answered_beside_slow_and_idle_clients_and_waiting_polls(self):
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
        self.assert_answered(self.host, 7)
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
        self.assert_answered(self.host, 1)

    def follow(self):
        connection, status = self.host.follow()
        self.addCleanup(connection.close)
        return connection, status

    def test_pages_that_follow_the_state_are_bounded_and_leave_room_when_closed(self):
        following = [self.follow() for _ in range(self.following_pages)]
        self.assertEqual({status for _, status in following}, {b"HTTP/1.1 101"})
        self.assertEqual(self.follow()[1], b"HTTP/1.1 503")
        # A page's script cannot read a refused handshake; a plain request tells it why.
        status, answer, _ = self.host.request("GET", "/api/updates")
        self.assertEqual(status, 503)
        self.assertIn("as many pages as this server lets follow it already do", answer["error"])
        following[0][0].close()
        # With room again, it is no WebSocket handshake that the plain request is refused for.
        self.assertEqual(wait_for(lambda: self.host.request("GET", "/api/updates")[0] == 426), True)
        self.assertEqual(self.follow()[1], b"HTTP/1.1 101")
        self.assert_answered(self.host, 1)

    def test_a_page_out_of_view_is_closed_for_a_new_one(self):
        following = [self.follow() for _ in range(self.following_pages)]
        for connection, _ in following:
            connection.sendall(masked_text(b"hidden"))
        self.assertEqual(wait_for(lambda: self.follow()[1] == b"HTTP/1.1 101"), True,
                         "no page hidden was closed for a new one")
        # The first page opened has been out of view longest.
        code, reason = close_frame(following[0][0])
        self.assertEqual(code, 4000)
        self.assertIn("another page took this one's place", reason)

    def test_a_page_that_sends_but_never_takes_its_update_is_closed(self):
        # The first update stays on its way.
        self.large_state(20)
        connection = self.host.connect()
        self.addCleanup(connection.close)
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        connection.sendall(self.host.follow_request())
        # A masked, empty pong a second, which keeps the pings' timeout from closing the socket.
        started = time.monotonic()
        closed = False
        while not closed and time.monotonic() - started < 30 + 3 * DEADLINE_SECONDS:
            try:
                connection.sendall(b"\x8a\x80\x00\x00\x00\x00")
                time.sleep(1)
            except OSError:
                closed = True
        self.assertTrue(closed, "the page was never closed")
        # The limit is 30 s; a loaded machine can only make it later.
        self.assertGreater(time.monotonic() - started, 25, "the page was closed before its time")
        self.assert_answered(self.host, 1)

    def test_clients_that_ask_for_a_large_state_and_never_read_share_one_text_of_it(self):
        self.large_state()
        before = self.host.resident_kib()
        self.ask_for_state(100)
        # Answered at all while they hold their answers, and the dev host has not made a copy for each.
        self.assertIn("players", self.host.state())
        self.assertLess(self.host.resident_kib() - before, SHARED_STATE_KIB)

    def test_a_flood_of_never_read_state_requests_leaves_a_normal_poll_answered(self):
        self.large_state()
        events = self.host.state()["events"]
        # Each asks for the whole state in its own words: events past those told, each count its own.
        asked = [f"GET /api/state?events={events + 1000 + n} HTTP/1.1\r\nHost: {self.host.host_header}\r\n\r\n"
                 for n in range(FLOOD)]
        before = self.host.resident_kib()
        for head in asked:
            self.ask_for_state(1, head)
        for poll in range(3):
            with self.subTest(poll=poll):
                status, answer, _ = self.host.request("GET", "/api/state")
                self.assertEqual(status, 200, answer)
        self.assertLess(self.host.resident_kib() - before, FEW_STATES_KIB, "the flood's requests were not one text")
        # A version of its own for each flood request, past what the budget holds: the oldest are given up.
        for n in range(FLOOD):
            self.host.post("/api/players/Steve/run", {"line": f"/flood{n}"})
            self.ask_for_state(1)
        status, answer, _ = self.host.request("GET", "/api/state")
        self.assertEqual(status, 200, answer)

    def assert_poll_waits_for_a_newer_version(self, poll, version, taken):
        """Sends POLL for VERSION and sees it answered only with the newer version a player's joining makes."""
        waiting = self.ask_for_state(1, poll)[0]
        # A poll answered at once would be by now, before the marker joins.
        self.host.state()
        self.host.console("join Marker")
        status, answer = read_answer(waiting.makefile("rb"))
        self.assertEqual(status, 200)
        self.assertGreater(answer["version"], version, f"the poll was answered at once, {taken}")

    def test_polls_whose_clients_have_gone_leave_their_places_to_others(self):
        version = self.host.state()["version"]
        poll = f"GET /api/state?since={version} HTTP/1.1\r\nHost: {self.host.host_header}\r\n\r\n"
        for connection in self.ask_for_state(self.waiting_polls, poll):
            connection.close()
        # All places taken by clients that have gone, this poll waits for a newer version, as the first would.
        self.assert_poll_waits_for_a_newer_version(poll, version, "its place taken by clients that had gone")

    def test_polls_ahead_of_the_host_are_answered_at_once_and_hold_no_waiting_place(self):
        # Pages left open from an earlier dev host on the same port, which had counted further.
        version = self.host.state()["version"]
        ahead = self.ask_for_state(self.waiting_polls, f"GET /api/state?since={version + 100000} HTTP/1.1\r\n"
                                                  f"Host: {self.host.host_header}\r\n\r\n")
        poll = f"GET /api/state?since={version} HTTP/1.1\r\nHost: {self.host.host_header}\r\n\r\n"
        self.assert_poll_waits_for_a_newer_version(poll, version, "every place taken by polls ahead of the host")
        for connection in ahead:
            status, answer = read_answer(connection.makefile("rb"))
            self.assertEqual(status, 200, answer)
            self.assertIn("players", answer)

    def test_with_few_file_descriptors_idle_connections_are_closed_for_new_ones(self):
        host = DevHost(DEVHOST, LIBRARY, open_files=256)
        self.addCleanup(host.kill)
        self.slow_clients(host).idle(400)
        self.assert_answered(host, 2)
        self.assertEqual(host.quit(), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
