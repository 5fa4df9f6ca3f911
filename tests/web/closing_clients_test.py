"""Clients that close their sending side once a request is sent whole, as `printf ... | nc -N` and socat do: the
request is carried out and answered all the same, a waiting poll too; a client that closes altogether after a whole
action still has it carried out. Each case many times over, since the close races the dev host reading the
request."""

import socket
import sys
import unittest

from devhost_process import DevHost, read_answer

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]
RUNS = 20


class ClosingClientsTest(unittest.TestCase):
    def setUp(self):
        self.host = DevHost(DEVHOST, LIBRARY)
        self.addCleanup(self.host.kill)

    def send(self, head, body=b""):
        """A connection that has sent a request whole, the body given its length."""
        connection = self.host.connect()
        self.addCleanup(connection.close)
        length = f"Content-Type: application/json\r\nContent-Length: {len(body)}\r\n" if body else ""
        connection.sendall(f"{head}\r\nHost: {self.host.host_header}\r\n{length}\r\n".encode() + body)
        return connection

    def join_request(self, name):
        return "POST /api/players HTTP/1.1", f'{{"name": "{name}", "operator": false}}'.encode()

    def test_a_request_half_closed_after_it_is_sent_whole_is_answered(self):
        # (what, request line, body, what the answer holds, if anything)
        cases = [("a join", *self.join_request("Half{run}"), None),
                 ("a look at the state", "GET /api/state HTTP/1.1", b"", "players"),
                 ("a command run", "POST /api/players/Steve/run HTTP/1.1", b'{"line": "/tavrin"}', "success")]
        for what, head, body, holds in cases:
            with self.subTest(what):
                for run in range(RUNS):
                    connection = self.send(head, body.replace(b"{run}", str(run).encode()))
                    connection.shutdown(socket.SHUT_WR)
                    status, answer = read_answer(connection.makefile("rb"))
                    self.assertEqual(status, 200, f"run {run + 1}: {answer}")
                    if holds:
                        self.assertIn(holds, answer, f"run {run + 1}")
        self.assertLessEqual({f"Half{run}" for run in range(RUNS)},
                             {player["name"] for player in self.host.state()["players"]})

    def test_a_waiting_poll_half_closed_is_answered_with_the_newer_version(self):
        for run in range(RUNS):
            version = self.host.state()["version"]
            poll = self.send(f"GET /api/state?since={version} HTTP/1.1")
            poll.shutdown(socket.SHUT_WR)
            self.host.post("/api/players", {"name": f"Waker{run}", "operator": False})
            status, answer = read_answer(poll.makefile("rb"))
            self.assertEqual(status, 200, f"run {run + 1}: {answer}")
            self.assertGreater(answer["version"], version, f"run {run + 1}")

    def test_a_join_closed_right_after_it_is_sent_whole_is_carried_out(self):
        for run in range(RUNS):
            self.send(*self.join_request(f"Gone{run}")).close()
        wanted = {f"Gone{run}" for run in range(RUNS)}
        self.host.wait_for_state(lambda state: wanted <= {player["name"] for player in state["players"]},
                                 f"the {RUNS} joins whose clients closed")

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
