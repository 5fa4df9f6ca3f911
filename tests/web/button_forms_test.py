"""Action and message forms through the web API on a running dev host: the state draws each with its text and its
buttons, numbered among themselves; a button pressed answers the form as the client answers it; what no button of
the open form answers is refused and changes nothing.

usage: button_forms_test.py DEVHOST FORMS_FIXTURE (built from tests/plugin/fixtures/forms_plugin.cpp)"""

import sys
import unittest

from devhost_process import DevHost, player

DEVHOST, FIXTURE = sys.argv[1], sys.argv[2]

ACTION_ELEMENTS = [
    {"kind": "header", "text": "Ways"},
    {"kind": "button", "button": 0, "text": "North", "icon": None},
    {"kind": "label", "text": "or"},
    {"kind": "divider"},
    {"kind": "button", "button": 1, "text": "South", "icon": "textures/ui/south"},
]
MESSAGE_ELEMENTS = [
    {"kind": "button", "button": 0, "text": "Yes", "icon": None},
    {"kind": "button", "button": 1, "text": "No", "icon": None},
]


class ButtonForms(unittest.TestCase):
    def setUp(self):
        self.host = DevHost(DEVHOST, FIXTURE)
        self.addCleanup(self.host.kill)
        self.host.console("grant Steve fixture.first")
        self.host.wait_for_output(r"^Steve holds fixture.first now$")

    def open(self, line):
        self.host.post("/api/players/Steve/run", {"line": line})
        return player(self.host.state(), "Steve")["form"]

    def told(self):
        return [line["text"] for line in player(self.host.state(), "Steve")["chat"]]

    def test_the_state_draws_each_form_with_its_text_and_numbered_buttons(self):
        self.assertEqual(self.open("/forms action"), {"type": "action", "title": "Pick one", "content": "Which way?",
                                                      "elements": ACTION_ELEMENTS})
        self.host.post("/api/players/Steve/form/close")
        self.assertEqual(self.open("/forms message"), {"type": "message", "title": "Sure?", "content": "Go §cnow§r?",
                                                       "elements": MESSAGE_ELEMENTS})

    def test_a_pressed_button_answers_the_form_as_the_client_answers_it(self):
        cases = [("/forms action", 0, ["action submitted 0"]),
                 ("/forms action", 1, ["action submitted 1", "South clicked"]),
                 ("/forms message", 0, ["message submitted 0"]),
                 ("/forms message", 1, ["message submitted 1"])]
        for line, button, told in cases:
            with self.subTest(line=line, button=button):
                self.open(line)
                before = len(self.told())
                self.assertEqual(self.host.post(f"/api/players/Steve/form/buttons/{button}"), {})
                self.assertEqual(self.told()[before:], told)
                self.assertIsNone(player(self.host.state(), "Steve")["form"])
        # The console sees what the page did.
        self.host.wait_for_output(r"^Steve submits false$")

    def test_what_no_button_of_the_open_form_answers_is_refused_and_changes_nothing(self):
        cases = [("/forms action", "/api/players/Steve/form/buttons/2", 400,
                  "button 2 does not exist; the form has 0 to 1"),
                 ("/forms message", "/api/players/Steve/form/buttons/99999999999999999999999", 400,
                  "button 99999999999999999999999 does not exist"),
                 ("/forms action", "/api/players/Steve/form/submit", 409,
                  "Steve's open form is an action form, answered by pressing one of its buttons"),
                 ("/forms message", "/api/players/Steve/form/controls/0", 409,
                  "Steve's open form is a message form, answered by pressing one of its buttons"),
                 ("/forms two", "/api/players/Steve/form/buttons/0", 409,
                  "Steve's open form is a modal form, answered by setting its controls and submitting it")]
        for line, path, status, message in cases:
            with self.subTest(path=path, line=line):
                form = self.open(line)
                before = self.told()
                body = {"value": 1} if "/controls/" in path else {}
                seen, answer, _ = self.host.request("POST", path, body)
                self.assertEqual((seen, answer), (status, {"error": message}))
                self.assertEqual(self.told(), before)
                self.assertEqual(player(self.host.state(), "Steve")["form"], form)
                while player(self.host.state(), "Steve")["form"] is not None:
                    self.host.post("/api/players/Steve/form/close")
        self.assertEqual(self.host.quit(), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
