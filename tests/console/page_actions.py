#!/usr/bin/env python3
"""Page actions for the console's tests: `page_actions.py URL COUNT` runs COUNT commands no plugin knows as Steve
through the page, each of which must be answered, then asks for the state, which must hold the last of them. Each
action causes two console lines: the player's error and the console's word that the command failed."""
import json
import sys
import urllib.request

# Generous: the tests wait for the dev host, they never measure it.
DEADLINE_SECONDS = 30
# Long enough that the actions' lines soon pass what the console keeps for a stream that takes nothing.
UNKNOWN = "x" * 1000
LINES_PER_ACTION = 2


def ask(url, path, body=None):
    """(status, body) of one request; AssertionError when it gets no answer."""
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(url.rstrip("/") + path, data=data, method="GET" if body is None else "POST",
                                     headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=DEADLINE_SECONDS) as answer:
            return answer.status, answer.read()
    except OSError as error:
        raise AssertionError(f"{path} got no answer: {error}") from None


def act(url, count):
    """Runs the actions and checks the state; AssertionError with the reason when something is not answered."""
    for done in range(count):
        try:
            status, _ = ask(url, "/api/players/Steve/run", {"line": f"/{UNKNOWN}{done}"})
        except AssertionError as error:
            raise AssertionError(f"after {done} of {count} actions: {error}") from None
        if status != 200:
            raise AssertionError(f"action {done + 1} answered {status}")
    status, body = ask(url, "/api/state")
    last = f'Steve ran "{UNKNOWN}{count - 1}"'
    if status != 200 or last not in "".join(item["text"] for item in json.loads(body)["log"]):
        raise AssertionError(f"the state ({status}) lacks the last action's line")


if __name__ == "__main__":
    try:
        act(sys.argv[1], int(sys.argv[2]))
    except AssertionError as error:
        print(f"page actions: {error}")
        sys.exit(1)
