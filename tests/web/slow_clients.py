"""Clients that hold connections to the page without finishing a request, as slow or hostile ones do, each on a
thread of its own until stopped: bounded in count and time, and on the loopback address only."""

import threading


class SlowClients:
    def __init__(self, host):
        self.host = host
        self._stop = threading.Event()
        self._threads = []
        self._idle = []

    def trickle(self, count, head, piece, every=1.0):
        """`count` clients, each sending `head` and then one `piece` every `every` seconds; one whose connection
        the dev host closes connects again."""
        for _ in range(count):
            thread = threading.Thread(target=self._trickle, args=(head, piece, every), daemon=True)
            thread.start()
            self._threads.append(thread)

    def _trickle(self, head, piece, every):
        while not self._stop.is_set():
            try:
                with self.host.connect() as connection:
                    connection.sendall(head)
                    while not self._stop.wait(every):
                        connection.sendall(piece)
            except OSError:
                self._stop.wait(0.1)

    def idle(self, count):
        """`count` connections that send nothing."""
        self._idle += [self.host.connect() for _ in range(count)]

    def stop(self):
        self._stop.set()
        for thread in self._threads:
            thread.join()
        for connection in self._idle:
            connection.close()

