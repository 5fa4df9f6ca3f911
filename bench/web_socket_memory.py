#!/usr/bin/env python3
"""Peak memory of a dev host with a large session and many WebSockets on its page that never read.

Usage: bench/web_socket_memory.py DEVHOST LIBRARY [SOCKETS [SESSION,...]]

For each session (one player's chat of 1,000 lines of 60,000 characters; the same for two players; 1,500
console lines of 60 KB), a fresh dev host is driven through its console, then SOCKETS WebSockets (64 by
default) follow its page without reading a byte; SESSION names some of them ("one player", "two players",
"console"). Printed per session: the resident set before the sockets, and
the peak (VmHWM) once it has stopped growing for 5 s, and the resident set then. The figures, not a verdict: nothing is asserted.
"""

import re
import socket
import subprocess
import sys
import threading
import time

LINE = 60000
SETTLE_SECONDS = 5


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


def main():
    devhost, library = sys.argv[1], sys.argv[2]
    sockets = int(sys.argv[3]) if len(sys.argv) > 3 else 64
    sessions = sys.argv[4].split(",") if len(sys.argv) > 4 else ["one player", "two players", "console"]
    print(f"Dev host memory with {sockets} WebSockets that never read ({devhost}):")
    for session in sessions:
        measure(devhost, library, session, sockets)


if __name__ == "__main__":
    main()
