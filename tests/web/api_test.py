"""The web front end's API, spoken to over HTTP on a running dev host: every kind of bad request is refused with a
4xx answer that names the problem and changes nothing; the console and the API act on one session; the form the
API serves is the form the console shows."""

import json
import os
import queue
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse

from devhost_process import DEADLINE_SECONDS, DevHost, player, read_head, strip_codes
from form_controls import control

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]

TOO_LARGE = b'{"line": "' + b"x" * 70000 + b'"}'

# Half the polls a test sends at once: many more than may wait for a change at once (the state's limits say how many).
WORKERS = 32

# Names another site can give this machine (DNS rebinding): they begin like its own.
REBOUND_NAMES = ["127.0.0.1.nip.io", "127.attacker.example", "localhost.attacker.example", "rebound.example"]

# What a browser's script sends to open a WebSocket.
WEBSOCKET = {"Upgrade": "websocket", "Connection": "Upgrade", "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==",
             "Sec-WebSocket-Version": "13"}

# (what, method, path, body, extra headers, status, words the message holds); a path and a message name a control
# in braces, by words of its label (named_controls).
BAD_REQUESTS = [
    ("unknown player", "POST", "/api/players/Herobrine/run", {"line": "/tavrin"}, {}, 404,
     "no player called Herobrine is here"),
    ("unknown player's control", "POST", "/api/players/Herobrine/form/controls/{游戏难度}", {"value": 3}, {}, 404,
     "no player called Herobrine is here"),
    ("unknown player made operator", "POST", "/api/players/Herobrine/operator", {"operator": True}, {}, 404,
     "no player called Herobrine is here"),
    ("no open form: submit", "POST", "/api/players/Alex/form/submit", {}, {}, 409, "Alex has no form open"),
    ("no open form: close", "POST", "/api/players/Alex/form/close", {}, {}, 409, "Alex has no form open"),
    ("no open form: control", "POST", "/api/players/Alex/form/controls/{游戏难度}", {"value": 3}, {}, 409,
     "Alex has no form open"),
    ("control index past the form", "POST", "/api/players/Steve/form/controls/{past}", {"value": 1}, {}, 400,
     "control {past} does not exist; the form has 0 to {label 点击提交后立即生效}"),
    ("control index past any number", "POST", "/api/players/Steve/form/controls/99999999999999999999999",
     {"value": 1}, {}, 400, "control 99999999999999999999999 does not exist"),
    ("a word for a drop-down", "POST", "/api/players/Steve/form/controls/{游戏难度}", {"value": "on"}, {}, 400,
     "control {游戏难度} does not take 'on': 'on' is not a number"),
    ("a step the slider lacks", "POST", "/api/players/Steve/form/controls/{死亡不掉落}", {"value": 3}, {}, 400,
     "control {死亡不掉落} does not take '3': choose 0 to 2"),
    ("a number past the slider", "POST", "/api/players/Steve/form/controls/{出生点范围}", {"value": 129}, {}, 400,
     "choose a number from 0.0 to 128.0"),
    ("a value for a label", "POST", "/api/players/Steve/form/controls/{label 游戏规则配置}", {"value": 1}, {}, 400,
     "this control takes no value"),
    ("an object for a value", "POST", "/api/players/Steve/form/controls/{游戏难度}", {"value": {"index": 3}}, {}, 400,
     '"value" must be a number, a text or true/false, not object'),
    ("no value", "POST", "/api/players/Steve/form/controls/{游戏难度}", {}, {}, 400, 'the body has no "value"'),
    ("a number for a command line", "POST", "/api/players/Steve/run", {"line": 5}, {}, 400,
     '"line" must be a text, not number'),
    ("a text for operator", "POST", "/api/players/Alex/operator", {"operator": "yes"}, {}, 400,
     '"operator" must be true or false, not string'),
    ("a name already here", "POST", "/api/players", {"name": "Steve", "operator": False}, {}, 409, "Steve is already here"),
    ("a name only the case tells apart", "POST", "/api/players", {"name": "steve", "operator": False}, {}, 409,
     "Steve is already here, and names ignore case"),
    ("a name with a slash", "POST", "/api/players", {"name": "<img/src=x/onerror=alert(1)>", "operator": False}, {}, 400,
     "a player's name holds letters, digits and spaces, not '<'"),
    ("a name with a blank at its end", "POST", "/api/players", {"name": "Steve ", "operator": False}, {}, 400,
     "a player's name has single spaces between words, none at either end: 'Steve '"),
    ("a name longer than a gamertag", "POST", "/api/players", {"name": "史" * 17, "operator": False}, {}, 400,
     "a player's name is 1 to 16 characters, not 17"),
    ("malformed JSON", "POST", "/api/players/Steve/run", b'{"line": "/tavrin"', {}, 400, "the body is not JSON"),
    ("JSON that is no object", "POST", "/api/players/Steve/run", b'["/tavrin"]', {}, 400,
     "the body must be a JSON object, not array"),
    ("a body that is not JSON at all", "POST", "/api/reload", b"reload", {"Content-Type": "text/plain"}, 415,
     "an action's body must be JSON"),
    ("an oversized body", "POST", "/api/players/Steve/run", TOO_LARGE, {}, 413,
     "the body is larger than 65536 bytes"),
    ("operator without its field", "POST", "/api/players/Alex/operator", {}, {}, 400,
     'the body has no "operator"'),
    ("operator with a misspelt field", "POST", "/api/players/Alex/operator", {"operater": False}, {}, 400,
     'the body has "operater", which this action does not take; it takes "operator"'),
    ("a join that does not say operator or not", "POST", "/api/players", {"name": "Bob"}, {}, 400,
     'the body has no "operator"'),
    ("a field for an action that takes none", "POST", "/api/reload", {"force": True}, {}, 400,
     'the body has "force", which this action does not take; it takes none'),
    ("not a number for a slider", "POST", "/api/players/Steve/form/controls/{出生点范围}", {"value": "nan"}, {}, 400,
     "control {出生点范围} does not take 'nan': 'nan' is not a number"),
    ("infinity for a slider", "POST", "/api/players/Steve/form/controls/{出生点范围}", {"value": "inf"}, {}, 400,
     "control {出生点范围} does not take 'inf': 'inf' is not a number"),
    ("another site's script", "POST", "/api/reload", None, {"Origin": "http://evil.example"}, 403,
     "this page answers only at http://127.0.0.1:"),
    ("a script from nowhere", "GET", "/api/state", None, {"Origin": "null"}, 403,
     "this page answers only at http://127.0.0.1:"),
    ("a put without a body", "PUT", "/api/reload", None, {}, 405, "/api/reload takes POST, not PUT"),
    ("a patch without a body", "PATCH", "/api/players/Steve/run", None, {}, 405,
     "/api/players/Steve/run takes POST, not PATCH"),
    ("an unknown path", "GET", "/etc/passwd", None, {}, 404, "this server has no /etc/passwd"),
    ("a page file's name with another character for its dot", "GET", "/page-js", None, {}, 404,
     "this server has no /page-js"),
    ("an unknown API path", "POST", "/api/players/Steve/leave", {}, {}, 404,
     "this server has no /api/players/Steve/leave"),
    ("an action fetched", "GET", "/api/reload", None, {}, 405, "/api/reload takes POST, not GET"),
    ("an action deleted", "DELETE", "/api/players/Steve/form/submit", None, {}, 405,
     "/api/players/Steve/form/submit takes POST, not DELETE"),
    ("the state posted", "POST", "/api/state", {}, {}, 405, "/api/state takes GET, not POST"),
    ("the page posted", "POST", "/", {}, {}, 405, "/ takes GET, not POST"),
    ("a made-up method", "BREW", "/api/reload", None, {}, 400, "this server cannot read the request"),
    ("a bad version to wait for", "GET", "/api/state?since=soon", None, {}, 400,
     "since must be a version number, not 'soon'"),
    ("a bad count of events seen", "GET", "/api/state?events=many", None, {}, 400,
     "events must be a number of events, not 'many'"),
    ("another site's name for the page", "GET", "/", None, {"Host": "rebound.example:80"}, 403,
     "this page answers only at http://127.0.0.1:"),
    ("a number beyond any a double holds", "POST", "/api/players/Steve/form/controls/{出生点范围}",
     b'{"value": 1e400}', {}, 400, '"value" holds a number too large for any value'),
    ("a whole number beyond any", "POST", "/api/players/Steve/form/controls/{出生点范围}",
     b'{"value": 1' + b"0" * 400 + b"}", {}, 400, '"value" holds a number too large for any value'),
    ("a type that begins like JSON's", "POST", "/api/players/Steve/run", {"line": "/tavrin"},
     {"Content-Type": "application/jsonp"}, 415, "not 'application/jsonp'"),
    ("a type JSON's is a part of", "POST", "/api/players/Steve/run", {"line": "/tavrin"},
     {"Content-Type": "application/json-evil"}, 415, "not 'application/json-evil'"),
    ("an encoded NUL in a name", "POST", "/api/players/Steve%00x/run", {"line": "/tavrin"}, {}, 404,
     "no player called Steve\\x00x is here"),
    ("an escape in a name", "POST", "/api/players/Steve%1b%5b2J/run", {"line": "/tavrin"}, {}, 404,
     "no player called Steve\\x1b[2J is here"),
    ("another site's script following the state", "GET", "/api/updates", None,
     {**WEBSOCKET, "Origin": "http://evil.example"}, 403, "this page answers only at http://127.0.0.1:"),
    ("the updates fetched without a WebSocket", "GET", "/api/updates", None, {}, 426,
     "/api/updates is a WebSocket (Upgrade: websocket)"),
    ("a NUL in a field's name", "POST", "/api/players/Alex/operator", b'{"operator": true, "op\\u0000x": 1}', {},
     400, 'the body has "op\\x00x", which this action does not take'),
    ("a NUL in a control's value", "POST", "/api/players/Steve/form/controls/{出生点范围}",
     b'{"value": "1\\u0000zzz"}', {}, 400, "control {出生点范围} does not take '1\\x00zzz': '1\\x00zzz' is not a number"),
    ("an escape in a control's value", "POST", "/api/players/Steve/form/controls/{游戏难度}",
     b'{"value": "\\u001b[2J"}', {}, 400, "control {游戏难度} does not take '\\x1b[2J': '\\x1b[2J' is not a number"),
    ("a submit with neither body nor type", "POST", "/api/players/Steve/form/submit", None, {}, 415,
     "an action's body must be JSON (Content-Type: application/json), not ''"),
    ("a close with neither body nor type", "POST", "/api/players/Steve/form/close", None, {}, 415,
     "an action's body must be JSON"),
    ("a reload with neither body nor type", "POST", "/api/reload", None, {}, 415, "an action's body must be JSON"),
    ("a form's submit posted as a form", "POST", "/api/players/Steve/form/submit", None,
     {"Content-Type": "application/x-www-form-urlencoded"}, 415, "not 'application/x-www-form-urlencoded'"),
    ("a slash written as an escape", "GET", "/api%2Fstate", None, {}, 404, "this server has no /api%2Fstate"),
    ("a slash written as an escape in an action's path", "POST", "/api/players/Steve%2Frun", {"line": "/tavrin"}, {},
     404, "this server has no /api/players/Steve%2Frun"),
]

# Requests no HTTP client sends, written by hand: (what, head and body, status, words the message holds).
MALFORMED = [
    ("two lengths", b"Content-Length: 18\r\nContent-Length: 2\r\n\r\n" + b'{"line": "/tavrin"}', 400,
     "the request's Content-Length is not one number"),
    ("a length and chunks", b"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400,
     "gives its body's length both by Content-Length and by Transfer-Encoding"),
    ("chunks and a length", b"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", 400,
     "gives its body's length both by Content-Length and by Transfer-Encoding"),
    ("chunked in two fields", b"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400,
     "the request repeats Transfer-Encoding after chunked, which HTTP/1.1 (RFC 9112) applies once, as the last"),
    ("an encoding this server does not read", b"Transfer-Encoding: gzip\r\n\r\n", 501,
     "this server reads bodies sent whole or chunked, not 'gzip'"),
    ("a head of 20 KiB", b"".join(b"X-Filler-%d: %s\r\n" % (i, b"x" * 1000) for i in range(20)) + b"\r\n", 431,
     "the request's head is larger than 16384 bytes"),
    ("an encoding before the chunks", b"Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501,
     "this server reads bodies sent whole or chunked, not 'gzip, chunked'"),
    ("encodings in two fields", b"Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501,
     "this server reads bodies sent whole or chunked, not 'gzip, chunked'"),
    ("a second Host", b"Host: rebound.example\r\nContent-Length: 2\r\n\r\n{}", 400,
     "the request has more than one Host"),
    ("a second Origin", b"Origin: http://{host}\r\nOrigin: http://evil.example\r\nContent-Length: 2\r\n\r\n{}", 400,
     "the request has more than one Origin"),
    ("a second type", b"Content-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}", 400,
     "the request has more than one Content-Type"),
    ("a line folded into the one before", b"X-Folded: a\r\n b\r\nContent-Length: 2\r\n\r\n{}", 400,
     "the request's head folds a field over two lines"),
    ("a line folded with a tab past the first read",
     b"X-Filler: " + b"x" * 10000 + b"\r\nX-Folded: a\r\n\tb\r\nContent-Length: 2\r\n\r\n{}", 400,
     "the request's head folds a field over two lines"),
]

# (what, headers changed from WEBSOCKET (None leaves one out), lines added to the head, status, words the message
# holds)
HANDSHAKES = [
    ("a browser's", {}, b"", 101, None),
    ("a key of 11 bytes", {"Sec-WebSocket-Key": "dGhlIHNhbXBsZQ=="}, b"", 400,
     "Sec-WebSocket-Key must be 16 bytes in base64"),
    ("a key of 17 bytes", {"Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZTE="}, b"", 400,
     "Sec-WebSocket-Key must be 16 bytes in base64"),
    ("a key of 24 characters not base64", {"Sec-WebSocket-Key": "not base64 at all!!!!!=="}, b"", 400,
     "Sec-WebSocket-Key must be 16 bytes in base64, not 'not base64 at all!!!!!=='"),
    ("a key with bits past its 16 bytes", {"Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZR=="}, b"", 400,
     "Sec-WebSocket-Key must be 16 bytes in base64"),
    ("no key", {"Sec-WebSocket-Key": None}, b"", 400, "Sec-WebSocket-Key must be 16 bytes in base64, not ''"),
    ("two keys", {}, b"Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n", 400,
     "the request has more than one Sec-WebSocket-Key"),
    ("version 8", {"Sec-WebSocket-Version": "8"}, b"", 426, "this server speaks WebSocket version 13, not '8'"),
    ("no version", {"Sec-WebSocket-Version": None}, b"", 426, "this server speaks WebSocket version 13, not ''"),
]

# What each answer's headers may never hold: the text of a library the server uses.
LIBRARY_TEXT = re.compile(r"exception|json\.|beast|boost|httplib", re.IGNORECASE)



def named_controls(text, form):
    """The text with each control named in braces replaced by its index in the served form: {游戏难度} by words of the
    label of a control that takes a value, {label 游戏规则配置} of one that only shows text, {past} past the last."""
    def index(named):
        words = named.group(1)
        if words == "past":
            return str(len(form["controls"]))
        if words.startswith("label "):
            return str(control(form, words.removeprefix("label "), takes_value=False))
        return str(control(form, words))
    return re.sub(r'\{([^{}"]+)\}', index, text)


def without_version(state):
    return {key: value for key, value in state.items() if key != "version"}


class WebApiTest(unittest.TestCase):
    """Steve, an operator, has the form open and has switched keepinventory on in his answer; Alex, no operator,
    has no form."""

    def setUp(self):
        self.host = DevHost(DEVHOST, LIBRARY)
        self.addCleanup(self.host.kill)
        self.host.post("/api/players", {"name": "Alex", "operator": False})
        self.host.post("/api/players/Steve/run", {"line": "/tavrin"})
        self.form = player(self.host.state(), "Steve")["form"]
        self.host.post(f"/api/players/Steve/form/controls/{control(self.form, '死亡不掉落')}", {"value": 2})

    def test_bad_requests_are_refused_with_their_problem_and_change_nothing(self):
        before = without_version(self.host.state())
        for what, method, path, body, headers, status, message in BAD_REQUESTS:
            with self.subTest(what):
                path, message = named_controls(path, self.form), named_controls(message, self.form)
                seen, answer, answered = self.host.request(method, path, body, headers)
                self.assertEqual(seen, status, answer)
                self.assertIn(message, answer["error"])
                self.assertFalse([header for header in answered.items() if LIBRARY_TEXT.search(": ".join(header))])
                self.assertEqual(without_version(self.host.state()), before)

        # The dev host goes on with the answer Steve was preparing.
        self.assertEqual(self.host.post("/api/players/Steve/form/submit")["answer"].count("2"), 1)
        state = self.host.state()
        self.assertEqual(player(state, "Steve")["chat"][-1]["text"],
                         "§l§6━━━ 本次变更内容 ━━━\n§e死亡不掉落§r: §3→ §a开启\n§a✓ 1 项设置已成功应用！")
        self.assertEqual(self.host.quit(), 0)

    def test_a_poll_that_counts_the_events_seen_gets_only_the_lines_added_since(self):
        whole = self.host.state()
        self.assertFalse(whole["append"])
        self.host.post("/api/players/Steve/form/submit")
        _, added, _ = self.host.request("GET", f"/api/state?since={whole['version']}&events={whole['events']}")
        self.assertTrue(added["append"])
        self.assertEqual([line["text"] for line in player(added, "Steve")["chat"]],
                         ["§l§6━━━ 本次变更内容 ━━━\n§e死亡不掉落§r: §3→ §a开启\n§a✓ 1 项设置已成功应用！"])
        self.assertEqual(player(added, "Alex")["chat"], [])
        self.assertEqual(len(added["log"]), added["events"] - whole["events"])
        # Without the count, or with one the host never reached, the page gets all that is kept.
        for query in ["", f"&events={added['events'] + 1}"]:
            with self.subTest(query=query):
                _, again, _ = self.host.request("GET", f"/api/state?since=0{query}")
                self.assertFalse(again["append"])
                self.assertEqual(player(again, "Steve")["chat"][-1], player(added, "Steve")["chat"][-1])
                self.assertGreater(len(player(again, "Steve")["chat"]), 1)

    def test_malformed_requests_are_refused_with_their_problem_and_change_nothing(self):
        before = without_version(self.host.state())
        for what, rest, status, message in MALFORMED:
            with self.subTest(what):
                head = (f"POST /api/players/Steve/run HTTP/1.1\r\nHost: {self.host.host_header}\r\n"
                        "Content-Type: application/json\r\n").encode()
                rest = rest.replace(b"{host}", self.host.host_header.encode())
                seen, answer = self.host.raw(head + rest, lambda connection: None)
                self.assertEqual(seen, status, answer)
                self.assertIn(message, answer["error"])
                self.assertEqual(without_version(self.host.state()), before)

    def test_json_with_its_parameters_is_json(self):
        for content_type in ["application/json; charset=utf-8", "Application/JSON", "application/json ;charset=UTF-8"]:
            with self.subTest(content_type):
                status, answer, _ = self.host.request("POST", "/api/players/Alex/operator", {"operator": True},
                                                      {"Content-Type": content_type})
                self.assertEqual(status, 200, answer)

    def test_wrong_method_names_the_one_the_path_takes(self):
        _, _, headers = self.host.request("GET", "/api/players/Steve/run")
        self.assertEqual(headers["Allow"], "POST")

    def test_console_lines_and_requests_act_on_one_session(self):
        radius = control(self.form, "出生点范围")
        self.host.console("set Steve 出生点范围 10")
        state = self.host.wait_for_state(
            lambda s: player(s, "Steve")["form"]["controls"][radius]["value"] == 10, "the console's spawnradius 10")
        self.assertEqual(player(state, "Steve")["form"]["controls"][control(self.form, "死亡不掉落")]["value"], 2)

        difficulty = control(self.form, "游戏难度")
        shown = self.host.post(f"/api/players/Steve/form/controls/{difficulty}", {"value": 3})["shown"]
        self.assertEqual(shown, "普通 (Normal)")
        self.host.console("form Steve")
        self.host.wait_for_output(r"choices: 0 >>> 请选择游戏难度 <<< .*value: 普通 \(Normal\)")

        self.host.console("submit Steve")
        state = self.host.wait_for_state(lambda s: s["lastAnswer"] is not None, "the console's answer")
        self.assertEqual(state["world"]["difficulty"], {"value": 2, "name": "normal", "changed": True})
        changed = {rule["name"]: rule["value"] for rule in state["world"]["rules"] if rule["changed"]}
        self.assertEqual(changed, {"keepinventory": True, "spawnradius": 10})
        self.assertIsNone(player(state, "Steve")["form"])

        # A change that no answer made is not marked as the answer's.
        self.host.console("console gamerule pvp false")
        state = self.host.wait_for_state(
            lambda s: any(r["name"] == "pvp" and r["value"] is False for r in s["world"]["rules"]), "pvp off")
        self.assertFalse(next(r for r in state["world"]["rules"] if r["name"] == "pvp")["changed"])

        self.host.post("/api/players/Alex/operator", {"operator": True})
        self.host.console("players")
        self.host.wait_for_output(r"^\s+Alex, operator$")
        self.host.post("/api/reload")
        self.host.wait_for_output(r"Tavrin by Varnok Enabled!")

    def test_what_the_page_does_the_console_shows(self):
        self.host.post("/api/players", {"name": "Mallory", "operator": True})
        self.host.wait_for_output(r"^Mallory joined as an operator$")
        self.host.post("/api/players/Alex/operator", {"operator": True})
        self.host.wait_for_output(r"^Alex is an operator now$")
        answer = self.host.post("/api/players/Steve/form/submit")["answer"]
        self.host.wait_for_output("^Steve submits " + re.escape(answer) + "$")
        self.host.post("/api/reload")
        self.host.wait_for_output(r"^reloaded: the plugin was disabled")
        self.assertEqual(self.host.quit(), 0)

    def test_names_the_game_allows_join_and_are_reached_by_their_path(self):
        for name in ["Two Words", "史蒂夫", "§cRed"]:
            with self.subTest(name):
                self.host.post("/api/players", {"name": name, "operator": True})
                path = "/api/players/" + urllib.parse.quote(name, safe="")
                self.host.post(path + "/run", {"line": "/tavrin"})
                self.host.post(path + "/form/close")
                self.assertEqual(player(self.host.state(), name)["chat"][-1]["text"], "§c表单已取消")
        self.host.console('as "Two Words" /tavrin')
        self.host.wait_for_output(r"Two Words sees the form")

    def test_served_form_holds_the_texts_the_console_shows_for_every_control(self):
        form = player(self.host.state(), "Steve")["form"]
        self.host.console("form Steve")
        count = int(self.host.wait_for_output(r"^Form Tavrin open for Steve, (\d+) controls").group(1))
        # A row for each control, and a line under it of what each that takes a value offers.
        offering = sum("value" in c for c in form["controls"])
        console = [self.host.wait_for_output(r".").string for _ in range(count + offering)]
        rows = iter(console)
        self.assertEqual(strip_codes(form["title"]), "Tavrin")
        self.assertEqual(len(form["controls"]), count)
        for control in form["controls"]:
            with self.subTest(control=control["index"]):
                label = strip_codes(control.get("label", control.get("text", "")))
                lines = [line for line in label.split("\n") if line]
                self.assertEqual(next(rows), f"{control['index']:>3} {kind_name(control):<12}" + "  ".join(lines))
                offers = console_offers(control)
                if offers is not None:
                    self.assertEqual(re.sub(r"   value: .*$", "", next(rows)).strip(), offers)

    def test_a_reload_that_cannot_load_the_file_again_says_why_and_the_host_goes_on(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        library = shutil.copy(LIBRARY, folder)
        host = DevHost(DEVHOST, library)
        self.addCleanup(host.kill)
        os.remove(library)
        status, answer, _ = host.request("POST", "/api/reload", {})
        self.assertEqual(status, 500, answer)
        reason = "the plugin could not be loaded again, so none is loaded now: cannot load " + library
        self.assertIn(reason, answer["error"])
        # An event of the session: the console shows it, and so does the page's log, as an error.
        host.wait_for_output("^" + re.escape(reason))
        self.assertTrue(any(line["error"] and strip_codes(line["text"]).startswith(reason)
                            for line in host.state()["log"]), host.state()["log"])
        host.post("/api/players/Steve/run", {"line": "/tavrin"})
        self.assertIsNone(player(host.state(), "Steve")["form"])
        self.assertEqual(host.quit(), 0)

    def test_only_this_machines_names_for_the_page_are_answered(self):
        port = self.host.host_header.rsplit(":", 1)[1]
        for name in REBOUND_NAMES + ["127.0.0.1:1"]:
            host = name if ":" in name else f"{name}:{port}"
            for method, path, body in [("GET", "/api/state", None),
                                       ("POST", "/api/players", {"name": "Mallory", "operator": True})]:
                with self.subTest(host=host, path=path):
                    status, answer, _ = self.host.request(method, path, body, {"Host": host})
                    self.assertEqual(status, 403, answer)
        for host in ["localhost", "LocalHost", "127.0.0.1", "[::1]"]:
            with self.subTest(host=host):
                status, answer, _ = self.host.request("GET", "/api/state", None, {"Host": f"{host}:{port}"})
                self.assertEqual(status, 200, answer)
        own = {"Origin": "http://" + self.host.host_header}
        status, answer, _ = self.host.request("POST", "/api/players", {"name": "Bob", "operator": False}, own)
        self.assertEqual(status, 200, answer)
        self.assertEqual(sorted(p["name"] for p in self.host.state()["players"]), ["Alex", "Bob", "Steve"])

    def test_what_counts_as_this_machine_is_where_the_address_leads_not_how_it_is_spelt(self):
        for address, warned in [("0.0.0.0:0", True), ("localhost:0", False), ("[::1]:0", False)]:
            with self.subTest(address):
                host = DevHost(DEVHOST, LIBRARY, "--web", address)
                self.addCleanup(host.kill)
                host.wait_for_output(r"Steve, an operator, is here")
                self.assertEqual(any(line.startswith("warning: the web page listens on") for line in host.output),
                                 warned, host.output)
                port = host.host_header.rsplit(":", 1)[1]
                for name in REBOUND_NAMES:
                    status, _, _ = host.request("GET", "/api/state", None, {"Host": f"{name}:{port}"})
                    self.assertEqual(status, 403)
                status, answer, _ = host.request("GET", "/api/state", None, {"Host": f"127.0.0.1:{port}"})
                self.assertEqual(status, 200, answer)
                self.assertEqual(host.quit(), 0)

    def test_an_action_that_takes_nothing_needs_no_body(self):
        # Neither a length nor chunks: a server that waited for a body would give up on the request.
        for path in ["/api/players/Steve/form/close", "/api/reload"]:
            with self.subTest(path):
                status, answer, _ = self.host.request("POST", path, None, {"Content-Type": "application/json"})
                self.assertEqual(status, 200, answer)
        self.assertIsNone(player(self.host.state(), "Steve")["form"])

    def test_a_path_of_sixteen_thousand_characters_is_answered(self):
        name = "A" * 16000
        for method, body, status, message in [("POST", {"line": "/tavrin"}, 404, f"no player called {name} is here"),
                                              ("GET", None, 405, "/run takes POST, not GET")]:
            with self.subTest(method):
                seen, answer, _ = self.host.request(method, f"/api/players/{name}/run", body)
                self.assertEqual(seen, status, answer)
                self.assertIn(message, answer["error"])
        self.assertEqual(self.host.post("/api/players/Steve/run", {"line": "/tavrin"})["success"], True)
        self.assertEqual(self.host.quit(), 0)

    def test_a_head_read_in_pieces_is_read_whole(self):
        # The cookies a browser keeps for the page's name can fill most of a head.
        for what, headers in [("a long field", {"Cookie": "c=" + "x" * 15000}),
                              ("many fields", {f"X-Field-{i}": "x" * 100 for i in range(120)})]:
            with self.subTest(what):
                status, answer, _ = self.host.request("POST", "/api/players/Alex/operator", {"operator": True},
                                                      headers)
                self.assertEqual(status, 200, answer)

    def test_every_answer_forbids_other_pages_to_frame_it(self):
        for what, method, path, body, headers in [
                ("the page", "HEAD", "/", None, {}),
                ("a script of the page", "HEAD", "/page.js", None, {}),
                ("the state", "GET", "/api/state", None, {}),
                ("an action", "POST", "/api/players/Steve/run", {"line": "/tavrin"}, {}),
                ("an unknown path", "GET", "/nothing", None, {}),
                ("another site's script", "HEAD", "/", None, {"Origin": "http://evil.example"})]:
            with self.subTest(what):
                _, _, answered = self.host.request(method, path, body, headers)
                self.assertEqual(answered.get_all("X-Frame-Options"), ["DENY"])
                self.assertEqual(answered.get_all("Content-Security-Policy"), ["frame-ancestors 'none'"])
                self.assertEqual(answered.get_all("Cache-Control"), ["no-store"])
                self.assertFalse([header for header in answered.items() if LIBRARY_TEXT.search(": ".join(header))])

    def test_websocket_handshakes_are_answered_as_every_request_is(self):
        for what, changed, added, status, message in HANDSHAKES:
            with self.subTest(what):
                fields = {**WEBSOCKET, **changed}
                head = (f"GET /api/updates HTTP/1.1\r\nHost: {self.host.host_header}\r\n"
                        + "".join(f"{name}: {value}\r\n" for name, value in fields.items() if value is not None)
                        ).encode() + added + b"\r\n"
                with self.host.connect() as connection:
                    connection.sendall(head)
                    stream = connection.makefile("rb")
                    seen, headers = read_head(stream)
                    self.assertEqual(seen, status, headers)
                    self.assertFalse([(name, value) for name, values in headers.items() for value in values
                                      if LIBRARY_TEXT.search(f"{name}: {value}")], headers)
                    self.assertEqual(headers.get("x-frame-options"), ["DENY"])
                    self.assertEqual(headers.get("content-security-policy"), ["frame-ancestors 'none'"])
                    self.assertEqual(headers.get("cache-control"), ["no-store"])
                    if message is None:
                        continue
                    self.assertEqual(headers.get("content-type"), ["application/json"])
                    self.assertIn(message, json.loads(stream.read(int(headers["content-length"][0])))["error"])
                    if status == 426:
                        self.assertEqual(headers.get("sec-websocket-version"), ["13"])

    def test_a_chunked_body_is_cut_off_at_the_limit_and_not_carried_out(self):
        head = (f"POST /api/players HTTP/1.1\r\nHost: {self.host.host_header}\r\n"
                "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n").encode()
        # Valid JSON, two MiB of it spaces: read in full, it would let Mallory join as an operator.
        parts = [b'{"name": "Mallory", "operator": true'] + [b" " * 65536] * 32 + [b"}"]
        chunks = b"".join(b"%x\r\n%s\r\n" % (len(part), part) for part in parts) + b"0\r\n\r\n"

        def send_chunks(connection):
            try:
                connection.sendall(chunks)
            except OSError:
                pass  # the dev host stopped reading at the limit and closed the connection

        status, answer = self.host.raw(head, send_chunks)
        self.assertEqual(status, 413, answer)
        self.assertIn("the body is larger than 65536 bytes", answer["error"])
        self.assertNotIn("Mallory", [p["name"] for p in self.host.state()["players"]])

    def test_what_is_left_of_a_refused_body_is_never_read_as_a_request(self):
        join = json.dumps({"name": "Eve", "operator": True}).encode()
        smuggled = (f"POST /api/players HTTP/1.1\r\nHost: {self.host.host_header}\r\n"
                    f"Content-Type: application/json\r\nContent-Length: {len(join)}\r\n\r\n").encode() + join
        parts = [b" " * 65536] * 2 + [smuggled]
        head = (f"POST /api/players HTTP/1.1\r\nHost: {self.host.host_header}\r\n"
                "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n").encode()
        chunks = b"".join(b"%x\r\n%s\r\n" % (len(part), part) for part in parts) + b"0\r\n\r\n"
        address = urllib.parse.urlsplit(self.host.url)
        with socket.create_connection((address.hostname, address.port), timeout=DEADLINE_SECONDS) as connection:
            try:
                connection.sendall(head + chunks)
            except OSError:
                pass  # the dev host stopped reading at the limit and closed the connection
            answers = b""
            while received := connection.recv(65536):
                answers += received
        self.assertEqual(answers.count(b"HTTP/1.1 "), 1, answers)
        self.assertTrue(answers.startswith(b"HTTP/1.1 413 "), answers)
        self.assertNotIn("Eve", [p["name"] for p in self.host.state()["players"]])

    def test_an_action_is_answered_while_twice_as_many_polls_wait_as_there_are_workers(self):
        state = self.host.state()
        version, waiting = state["version"], state["limits"]["waitingPolls"]
        seen = queue.Queue()
        polls = [threading.Thread(target=lambda: seen.put(self.host.state(since=version)["version"]), daemon=True)
                 for _ in range(2 * WORKERS)]
        for poll in polls:
            poll.start()
        # All but the few that may wait are answered at once, with the version they already had.
        for _ in range(2 * WORKERS - waiting):
            self.assertEqual(seen.get(timeout=DEADLINE_SECONDS), version)
        self.host.post("/api/players", {"name": "Bob", "operator": False})
        # The waiting ones come back with the join's version (the join wakes them; their own wait is 20 s).
        for _ in range(waiting):
            self.assertGreater(seen.get(timeout=DEADLINE_SECONDS), version)

    def test_a_second_dev_host_on_a_port_in_use_is_refused(self):
        address = self.host.host_header
        run = subprocess.run([DEVHOST, LIBRARY, "--web", address], input="", capture_output=True, text=True,
                             timeout=DEADLINE_SECONDS)
        self.assertEqual(run.returncode, 2, run.stdout)
        self.assertIn(f"cannot listen on http://{address}/: the port is in use, perhaps by another dev host",
                      run.stderr)
        self.assertEqual(self.host.post("/api/players/Steve/run", {"line": "/tavrin"})["success"], True)

    def test_bad_address_or_a_port_in_use_ends_the_dev_host_with_the_reason(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            in_use = str(taken.getsockname()[1])
            for address, message in [("70000", "the port must be a number from 0 to 65535, not '70000'"),
                                     (":80", "the address before the port is missing"),
                                     ("127.foo.example:0", "cannot listen on http://127.foo.example:0/: "),
                                     ("1.2.3.4:0",
                                      "cannot listen on http://1.2.3.4:0/: 1.2.3.4 is not an address of this machine"),
                                     (in_use, f"cannot listen on http://127.0.0.1:{in_use}/: the port is in use")]:
                with self.subTest(address):
                    run = subprocess.run([DEVHOST, LIBRARY, "--web", address], input="", capture_output=True,
                                         text=True, timeout=30)
                    self.assertEqual(run.returncode, 2)
                    self.assertIn(message, run.stderr)


def kind_name(control):
    return {"step_slider": "step slider", "dropdown": "drop-down", "text_input": "text input"}.get(
        control["kind"], control["kind"])


def console_offers(control):
    """What the console lists under a control that takes a value, without codes."""
    def choices(texts):
        return "choices: " + " | ".join(f"{index} {strip_codes(text)}" for index, text in enumerate(texts))
    if control["kind"] == "dropdown":
        return choices(control["options"])
    if control["kind"] == "step_slider":
        return choices(control["steps"])
    if control["kind"] == "slider":
        return f"range: {control['min']:.1f} to {control['max']:.1f}, step {control['step']:.1f}"
    if control["kind"] == "text_input":
        return "placeholder: " + strip_codes(control["placeholder"])
    return None


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
