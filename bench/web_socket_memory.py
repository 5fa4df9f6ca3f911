#!/usr/bin/env python3
"""Peak memory of a dev host with a large session and many clients on its page that never read, or that leave at
once; and how long a normal request of the state waits beside them.

Usage: bench/web_socket_memory.py DEVHOST LIBRARY [SOCKETS [SESSION,...]]

For each session (one player's chat of 1,000 lines of 60,000 characters; the same for two players; 1,500
console lines of 60 KB), a fresh dev host is driven through its console, then SOCKETS WebSockets (64 by
default) follow its page without reading a byte; SESSION names some of them ("one player", "two players",
"console"). Printed per session: the resident set before the sockets, and
the peak (VmHWM) once it has stopped growing for 5 s, and the resident set then.

Then, in a session of 63 players who each ran five command lines of 60,000 characters (a state of 15 MB), 100 and
then 200 connections ask for /api/state and never read, on a receive buffer of 4096 bytes ("state never read"), or
300 close right after asking ("state left"). Printed: how long a normal request of the state then waited, the peak
resident set and the resident set once the answers' deadline has passed, against the target of under 1 GiB and
3 s. The figures and the target: nothing is asserted.
"""

import re
import socket
import subprocess
import sys
import threading
import time
import urllib.request

LINE = 60000
SETTLE_SECONDS = 5
# Beyond the deadline of an answer its client does not take (kAnswerDeadline in devhost/web/http_connection.cpp).
ANSWERS_DEADLINE_SECONDS = 12
TARGET_KIB, TARGET_SECONDS = 1024 * 1024, 3


def status(pid, field):
    with open(f"/proc/{pid}/status") as lines:
        for line in lines:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


class Host:
    def __init__(self, devhost, library):
        self.process = subprocess.Popen([devhost, library, "--color=never", "--web", "0"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.marks = {}
        self.ready = threading.Condition()
        self.port = None
        threading.Thread(target=self._read, daemon=True).start()
        self.wait(lambda: self.port is not None)

    def _read(self):
        for line in self.process.stdout:
            found = re.search(rb"web page: http://[^:]+:(\d+)/", line)
            mark = re.match(rb"(Mark\d+) joined", line)
            with self.ready:
                if found:
                    self.port = int(found.group(1))
                if mark:
                    self.marks[mark.group(1).decode()] = True
                self.ready.notify_all()

    def wait(self, done):
        with self.ready:
            if not self.ready.wait_for(done, timeout=600):
                raise SystemExit("the dev host did not get there")

    def type(self, lines):
        self.process.stdin.write(b"".join(line.encode() + b"\n" for line in lines))
        self.process.stdin.flush()

    def settle(self, mark):
        """Waits until the console has carried out every line typed so far."""
        self.type([f"join {mark}", f"leave {mark}"])
        self.wait(lambda: mark in self.marks)

    def end(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)


def silent_socket(port):
    """A WebSocket that asks to follow the page and then never reads."""
    follower = socket.socket()
    follower.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    follower.connect(("127.0.0.1", port))
    follower.sendall(f"GET /api/updates HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                     "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                     "Sec-WebSocket-Version: 13\r\n\r\n".encode())
    return follower


def lines_for(session):
    long = "x" * LINE
    if session == "one player":
        return [f"as Steve /{index}{long}" for index in range(1000)]
    if session == "two players":
        return ["join Alex"] + [f"as {name} /{index}{long}" for name in ("Steve", "Alex") for index in range(1000)]
    return [f"console /{index}{long}" for index in range(1500)]


def measure(devhost, library, session, sockets):
    host = Host(devhost, library)
    lines = lines_for(session)
    for start in range(0, len(lines), 50):
        host.type(lines[start:start + 50])
    host.settle("Mark1")
    pid = host.process.pid
    before = status(pid, "VmRSS")
    followers = [silent_socket(host.port) for _ in range(sockets)]
    peak, still = status(pid, "VmHWM"), time.monotonic()
    while time.monotonic() - still < SETTLE_SECONDS:
        time.sleep(0.5)
        if status(pid, "VmHWM") > peak:
            peak, still = status(pid, "VmHWM"), time.monotonic()
    peak, after = status(pid, "VmHWM"), status(pid, "VmRSS")
    for follower in followers:
        follower.close()
    host.end()
    print(f"  {session:12} resident before the sockets {before / 1024:8.1f} MiB; with {sockets} silent sockets: "
          f"peak {peak / 1024:8.1f} MiB, resident {after / 1024:8.1f} MiB")


def ask_for_state(port, count, leave):
    """`count` connections that ask for the state, each closed at once when `leave`, else kept and never read."""
    asking = []
    for _ in range(count):
        connection = socket.socket()
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        connection.connect(("127.0.0.1", port))
        connection.sendall(f"GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
        if leave:
            connection.close()
        else:
            asking.append(connection)
    return asking


def measure_state_answers(devhost, library, count, leave):
    host = Host(devhost, library)
    long = "x" * LINE
    players = ["Steve"] + [f"P{index}" for index in range(62)]
    host.type([f"join {name}" for name in players[1:]])
    for name in players:
        host.type([f"as {name} /{index}{long}" for index in range(5)])
    host.settle("Mark1")
    url = f"http://127.0.0.1:{host.port}/api/state"
    size = len(urllib.request.urlopen(url, timeout=600).read())
    pid = host.process.pid
    before = status(pid, "VmRSS")
    asking = ask_for_state(host.port, count, leave)
    started = time.monotonic()
    urllib.request.urlopen(url, timeout=600).read()
    waited = time.monotonic() - started
    time.sleep(ANSWERS_DEADLINE_SECONDS)
    peak, after = status(pid, "VmHWM"), status(pid, "VmRSS")
    for connection in asking:
        connection.close()
    host.end()
    met = "yes" if peak < TARGET_KIB and waited < TARGET_SECONDS else "NO"
    what = "closed at once" if leave else "never read"
    print(f"  {count:3} asking, {what:14} state {size / 1e6:5.1f} MB, resident before {before / 1024:6.1f} MiB: "
          f"a normal request waited {waited:5.2f} s; peak {peak / 1024:7.1f} MiB, then {after / 1024:7.1f} MiB; "
          f"< 1 GiB and < 3 s: {met}")


def main():
    devhost, library = sys.argv[1], sys.argv[2]
    sockets = int(sys.argv[3]) if len(sys.argv) > 3 else 64
    sessions = sys.argv[4].split(",") if len(sys.argv) > 4 else ["one player", "two players", "console",
                                                                  "state never read", "state left"]
    followed = [session for session in sessions if not session.startswith("state")]
    if followed:
        print(f"Dev host memory with {sockets} WebSockets that never read ({devhost}):")
    for session in followed:
        measure(devhost, library, session, sockets)
    if "state never read" in sessions or "state left" in sessions:
        print(f"Dev host memory and a normal request's wait beside clients that ask for the state ({devhost}):")
    for count in [100, 200] if "state never read" in sessions else []:
        measure_state_answers(devhost, library, count, leave=False)
    if "state left" in sessions:
        measure_state_answers(devhost, library, 300, leave=True)


if __name__ == "__main__":
    main()
