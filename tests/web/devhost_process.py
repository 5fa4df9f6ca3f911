"""A dev host with its web page, run as a person runs it: the console on standard input, the page over HTTP."""

import json
import os
import queue
import re
import resource
import socket
import subprocess
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

# Generous: the tests wait for the dev host, they never measure it.
DEADLINE_SECONDS = 30


class DevHost:
    """Starts `devhost LIBRARY --web 0` (or the --web that `extra` gives) with a piped console and reads what it
    prints."""

    def __init__(self, devhost, library, *extra, open_files=None):
        """open_files: the process's limit of file descriptors, if not the one it inherits."""
        limit = (lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))) if open_files else None
        web = [] if "--web" in extra else ["--web", "0"]
        self.process = subprocess.Popen(
            [devhost, library, "--color=never", *web, *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True, encoding="utf-8", errors="replace", preexec_fn=limit)
        self.output = []
        self._lines = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        address = self.wait_for_output(r"web page: (http://\S+)")
        self.url = address.group(1)

    def _read(self):
        for line in self.process.stdout:
            self._lines.put(line.rstrip("\n"))
        self._lines.put(None)

    def wait_for_output(self, pattern, deadline=DEADLINE_SECONDS):
        """The first line printed from now on (or already printed, unread) that matches the pattern."""
        end = time.monotonic() + deadline
        while True:
            try:
                line = self._lines.get(timeout=max(0.0, end - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"the dev host never printed {pattern!r}; it printed:\n"
                                     + "\n".join(self.output)) from None
            if line is None:
                raise AssertionError(f"the dev host ended before printing {pattern!r}:\n" + "\n".join(self.output))
            self.output.append(line)
            found = re.search(pattern, line)
            if found:
                return found

    def console(self, line):
        """Types a line at the console."""
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def request(self, method, path, body=None, headers=None):
        """(status, decoded JSON answer, headers) of one request; body is bytes, or anything JSON takes."""
        data = body if isinstance(body, bytes) or body is None else json.dumps(body).encode()
        sent = {"Content-Type": "application/json"} if body is not None else {}
        sent.update(headers or {})
        request = urllib.request.Request(self.url.rstrip("/") + path, data=data, method=method, headers=sent)
        try:
            with urllib.request.urlopen(request, timeout=DEADLINE_SECONDS) as answer:
                return answer.status, json.loads(answer.read() or b"null"), answer.headers
        except urllib.error.HTTPError as refused:
            return refused.code, json.loads(refused.read() or b"null"), refused.headers

    @property
    def host_header(self):
        """The Host a browser sends for the page's address."""
        return urllib.parse.urlsplit(self.url).netloc

    def raw(self, head, send_rest):
        """(status, decoded JSON answer) of a request written by hand: `head` first, then `send_rest(connection)`
        on a thread of its own, while the answer is read."""
        address = urllib.parse.urlsplit(self.url)
        with socket.create_connection((address.hostname, address.port), timeout=DEADLINE_SECONDS) as connection:
            connection.sendall(head)
            sender = threading.Thread(target=send_rest, args=(connection,), daemon=True)
            sender.start()
            answer = read_answer(connection.makefile("rb"))
            sender.join(DEADLINE_SECONDS)
            return answer

    def post(self, path, body=None):
        status, answer, _ = self.request("POST", path, {} if body is None else body)
        if status != 200:
            raise AssertionError(f"POST {path} {body}: {status} {answer}")
        return answer

    def state(self, since=None):
        query = "" if since is None else f"?since={since}"
        status, answer, _ = self.request("GET", "/api/state" + query)
        if status != 200:
            raise AssertionError(f"GET /api/state: {status} {answer}")
        return answer

    def wait_for_state(self, holds, what):
        """The first state the page would be shown that holds; waits for new versions as the page does."""
        end = time.monotonic() + DEADLINE_SECONDS
        state = self.state()
        while not holds(state):
            if time.monotonic() > end:
                raise AssertionError(f"the state never showed {what}")
            state = self.state(since=state["version"])
        return state

    def resident_kib(self):
        """VmRSS of the running dev host, in KiB."""
        with open(f"/proc/{self.process.pid}/status", encoding="ascii") as status:
            return int(re.search(r"VmRSS:\s+(\d+) kB", status.read()).group(1))

    def connect(self):
        """A connection to the page, with nothing sent on it yet."""
        address = urllib.parse.urlsplit(self.url)
        return socket.create_connection((address.hostname, address.port), timeout=DEADLINE_SECONDS)

    def follow_request(self):
        """A browser's handshake to follow the state over a WebSocket."""
        return (f"GET /api/updates HTTP/1.1\r\nHost: {self.host_header}\r\nUpgrade: websocket\r\n"
                "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                "\r\n").encode()

    def follow(self):
        """A connection that asks to follow the state over a WebSocket, and the first 12 bytes of its answer
        ("HTTP/1.1 101" when it may)."""
        connection = self.connect()
        connection.sendall(self.follow_request())
        return connection, connection.recv(12)

    def cpu_seconds(self):
        """User and system time the dev host has taken so far."""
        with open(f"/proc/{self.process.pid}/stat", encoding="ascii") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def quit(self):
        """Ends the session from the console; the exit status."""
        if self.process.poll() is None:
            self.console("quit")
        status = self.process.wait(timeout=DEADLINE_SECONDS)
        self._close()
        return status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._close()

    def _close(self):
        self._reader.join()
        self.process.stdin.close()
        self.process.stdout.close()


def read_head(stream):
    """(status, headers by lowercase name, each a list of its values) of one HTTP answer's head."""
    status_line = stream.readline()
    if not status_line:
        raise AssertionError("the dev host closed the connection instead of answering")
    headers = {}
    for line in iter(stream.readline, b"\r\n"):
        name, _, value = line.decode("latin-1").partition(":")
        headers.setdefault(name.strip().lower(), []).append(value.strip())
    return int(status_line.split()[1]), headers


def read_answer(stream):
    """(status, decoded JSON body) of one HTTP answer read from a binary stream."""
    status, headers = read_head(stream)
    body = stream.read(int(headers.get("content-length", ["0"])[0]))
    return status, json.loads(body or b"null")


def player(state, name):
    return next(p for p in state["players"] if p["name"] == name)


def strip_codes(text):
    """The text without its "§" formatting codes."""
    return re.sub(r"§.?", "", text, flags=re.DOTALL)
