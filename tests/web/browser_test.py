"""The dev host's web page in a real headless browser: the worked example played by clicking and dragging the drawn
form, the page and the console kept in step, and the drawn texts against the form's own.

usage: browser_test.py DEVHOST LIBRARY FORMS_FIXTURE [--screenshots DIR]

FORMS_FIXTURE is built from tests/plugin/fixtures/forms_plugin.cpp: its action and message forms are answered by
clicking their drawn buttons.

Chromium and its driver are found on PATH, or named by CHROMIUM and CHROMEDRIVER. Without them the test fails."""

import argparse
import http.server
import json
import os
import pathlib
import shutil
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from devhost_process import DEADLINE_SECONDS, DevHost, player, strip_codes
from form_controls import control

ARGUMENTS = argparse.Namespace()
# The "§" code cases the console's reading is tested on too.
FORMAT_CODE_CASES = pathlib.Path(__file__).resolve().parent.parent / "text" / "format_code_cases.json"

# The text an element draws, a line feed for each line break, leaving out a slider's value after its label.
DRAWN_TEXT = """
const drawn = (element) => Array.from(element.childNodes).map((node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.textContent;
    if (node.tagName === "BR") return "\\n";
    return node.classList.contains("mc-value") ? "" : drawn(node);
}).join("");
return drawn(arguments[0]);
"""

# Notes in the tab when it first shows a player called Bob, by the clock every tab shares.
WATCH_FOR_BOB = """
window.bobSeenAt = null;
new MutationObserver(() => {
    if (window.bobSeenAt === null && document.querySelector('.player[data-name="Bob"]')) {
        window.bobSeenAt = Date.now();
    }
}).observe(document.getElementById("players"), {childList: true, subtree: true});
"""

# Notes in the tab each text its connection's line shows.
WATCH_CONNECTION = """
window.connectionTexts = [];
const line = document.getElementById("connection");
new MutationObserver(() => window.connectionTexts.push(line.textContent)).observe(line, {childList: true});
"""

# Tabs of one browser on the page, half at each of two of its names: each name has as many as the browser opens
# connections to it (six), and together more than the polls the dev host lets wait.
TABS = 12
# How long the tabs look on while nothing happens: the page would poll within it, if it did.
IDLE_SECONDS = 5
# The requests a tab has made since it was opened, its WebSocket's aside.
REQUESTS_MADE = "return performance.getEntriesByType('resource').length"

REPORT = ("━━━ 本次变更内容 ━━━\n游戏难度: → 普通\n死亡不掉落: → 开启\n出生点范围: 5 → 10\n"
          "✓ 3 项设置已成功应用！")


# A page of another origin that lays the dev host's page over its own, nearly transparent, for a click meant for it.
FRAMING_PAGE = """<!DOCTYPE html><title>elsewhere</title>
<iframe id="framed" src="{url}" width="1200" height="900" style="opacity: 0.05"
        onload="window.frameLoaded = true"></iframe>"""


def serve_elsewhere(text):
    """A server of its own, on another port of this machine (so another origin), that serves `text` as HTML."""
    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = text.encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *_):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def find_program(setting, name):
    program = os.environ.get(setting) or shutil.which(name)
    if not program:
        raise SystemExit(f"browser test: {name} is not installed (install chromium and chromium-driver, "
                         f"or name it in {setting})")
    return program


def keep_alive(test, connections):
    """Sends an empty pong on each WebSocket every second until the test ends, which keeps the pings' timeout from
    closing them however long the test takes."""
    stop = threading.Event()

    def pong():
        while not stop.wait(1):
            for connection in connections:
                try:
                    connection.sendall(b"\x8a\x80\x00\x00\x00\x00")
                except OSError:
                    pass  # closed by the test

    thread = threading.Thread(target=pong, daemon=True)
    thread.start()
    test.addCleanup(thread.join)
    test.addCleanup(stop.set)


def start_browser():
    options = Options()
    options.binary_location = find_program("CHROMIUM", "chromium")
    profile = tempfile.mkdtemp(prefix="devhost-browser-")
    for argument in ["--headless=new", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     f"--user-data-dir={profile}", "--window-size=1400,1200", "--force-device-scale-factor=1"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    browser = webdriver.Chrome(service=Service(find_program("CHROMEDRIVER", "chromedriver")), options=options)
    return browser, profile


class PageTest(unittest.TestCase):
    """A dev host of the library named by LIBRARY, and the browser on its page."""
    LIBRARY = "library"

    def setUp(self):
        self.host = DevHost(ARGUMENTS.devhost, getattr(ARGUMENTS, self.LIBRARY))
        self.addCleanup(self.host.kill)
        self.browser, profile = start_browser()
        self.addCleanup(shutil.rmtree, profile, True)
        self.addCleanup(self.browser.quit)
        self.browser.get(self.host.url)
        self.wait_for(lambda: self.find("#connection").text == "live", "the page to follow the dev host")
        self.wait_for(lambda: self.find('.player.selected[data-name="Steve"]'), "Steve selected")

    def following_pages(self):
        """Pages that may follow the state over a WebSocket at once, as the dev host says."""
        return self.host.state()["limits"]["followingPages"]

    def find(self, selector, within=None):
        found = (within or self.browser).find_elements(By.CSS_SELECTOR, selector)
        return found[0] if found else None

    def control(self, index):
        return self.find(f'.mc-control[data-index="{index}"]')

    def served_form(self):
        return player(self.host.state(), "Steve")["form"]

    def named(self, words):
        """The index of the control of Steve's served form that words of its label name."""
        return control(self.served_form(), words)

    def wait_for_form(self, what):
        """Until Steve's form is drawn to its last control."""
        self.wait_for(lambda: (form := self.served_form()) and self.control(len(form["controls"]) - 1), what)

    def wait_for(self, holds, what):
        try:
            return WebDriverWait(self.browser, DEADLINE_SECONDS).until(lambda _: holds())
        except Exception as error:
            raise AssertionError(f"the page never showed {what}; the dev host printed:\n"
                                 + "\n".join(self.host.output[-30:])) from error

    def texts(self, selector):
        """The texts of every element the selector finds, read at one moment."""
        return self.browser.execute_script(
            "return Array.from(document.querySelectorAll(arguments[0]), (e) => e.textContent)", selector)

    def drawn(self, element):
        return self.browser.execute_script(DRAWN_TEXT, element)

    def assert_drawn(self, selector, index, expected):
        """The control's element draws the expected text once the page has caught up with the dev host, which it
        follows by polling: the state the dev host serves can be a moment ahead of the page."""
        text = lambda: self.drawn(self.find(selector, self.control(index)))
        try:
            self.wait_for(lambda: text() == expected, f"control {index} drawn as {expected!r}")
        except AssertionError:
            pass
        self.assertEqual(text(), expected)

    def run_as_player(self, line):
        self.find("#command-line").send_keys(line)
        self.find("#command-form button").click()

    def open_form(self):
        self.run_as_player("/tavrin")
        self.wait_for_form("the form")

    def drag(self, index, fraction):
        """Drags the control's knob to that fraction of its rail."""
        control = self.control(index)
        self.browser.execute_script("arguments[0].scrollIntoView({block: 'center'})", control)
        rail = self.find(".mc-slider-rail", control)
        knob = self.find(".mc-slider-knob", control)
        target = rail.rect["x"] + rail.rect["width"] * fraction
        start = knob.rect["x"] + knob.rect["width"] / 2
        ActionChains(self.browser).click_and_hold(knob).move_by_offset(round(target - start), 0).release().perform()

    def served_value(self, index):
        return player(self.host.state(), "Steve")["form"]["controls"][index]["value"]

    def screenshot(self, name):
        """The page as a picture, and beside it the text the picture shows, by which a kept picture is known stale."""
        if ARGUMENTS.screenshots:
            os.makedirs(ARGUMENTS.screenshots, exist_ok=True)
            path = os.path.join(ARGUMENTS.screenshots, name)
            self.browser.save_screenshot(path)
            with open(os.path.splitext(path)[0] + ".txt", "w", encoding="utf-8") as shown:
                shown.write(self.browser.execute_script("return document.body.innerText") + "\n")


class BrowserTest(PageTest):
    def test_worked_example_by_clicking_and_dragging_the_drawn_form(self):
        self.open_form()
        difficulty, keep, radius = self.named("游戏难度"), self.named("死亡不掉落"), self.named("出生点范围")

        self.find(".mc-dropdown-button", self.control(difficulty)).click()
        self.find('.mc-dropdown-option[data-option="3"]', self.control(difficulty)).click()
        self.wait_for(lambda: self.served_value(difficulty) == 3, "the drop-down on 普通 (Normal)")
        self.assert_drawn(".mc-dropdown-current", difficulty, "普通 (Normal)")

        self.drag(keep, 1.0)
        self.wait_for(lambda: self.served_value(keep) == 2, "keepinventory's step slider on §a开")
        self.assert_drawn(".mc-value", keep, ": 开")

        self.drag(radius, 10 / 128)
        self.wait_for(lambda: self.served_value(radius) == 10, "spawnradius's slider on 10")
        self.assert_drawn(".mc-value", radius, ": 10")

        self.browser.execute_script("document.querySelector('.mc-form-body').scrollTop = 0")
        self.screenshot("web-form.png")

        self.find(".mc-form-submit").click()
        self.wait_for(lambda: self.find("#no-form").is_displayed(), "the form gone after submit")
        report = self.wait_for(lambda: [line for line in self.browser.find_elements(By.CSS_SELECTOR, ".chat-line")
                                        if "本次变更内容" in line.text], "the report in Steve's chat")[-1]
        self.assertEqual(self.drawn(report), REPORT)
        # In the game's colours: the new value green, the old one red.
        colours = {span.text: span.value_of_css_property("color") for span in report.find_elements(By.TAG_NAME, "span")}
        self.assertEqual(colours["10"], "rgba(85, 255, 85, 1)")
        self.assertEqual(colours["5 "], "rgba(255, 85, 85, 1)")

        self.assertEqual(self.find("#release").text, "1.21.130")
        self.assertEqual(self.find("#release").get_attribute("title"),
                         'Server::getMinecraftVersion() gives "1.21.130"')
        self.assertEqual(self.find("#framework").text, "0.10.18")
        self.assertEqual(self.find("#difficulty").text, "normal (2)")
        self.assertIn("changed", self.find("#difficulty").get_attribute("class"))
        changed = {row.get_attribute("data-rule"): self.find(".rule-value", row).text
                   for row in self.browser.find_elements(By.CSS_SELECTOR, "#rules tr.changed")}
        self.assertEqual(changed, {"keepinventory": "true", "spawnradius": "10"})
        self.screenshot("web-answer.png")

        print(f"browser test: devhost VmRSS after the session {self.host.resident_kib()} KiB", file=sys.stderr)
        self.assertEqual(self.host.quit(), 0)

    def test_page_and_console_follow_each_other(self):
        # The console acts; the page, never reloaded, shows it.
        self.host.console("/tavrin")
        self.wait_for_form("the form Steve opened at the console")
        radius, difficulty = self.named("出生点范围"), self.named("游戏难度")
        self.host.console("set Steve 出生点范围 10")
        self.wait_for(lambda: self.control(radius).get_attribute("data-position") == "10", "the console's slider move")
        self.assert_drawn(".mc-value", radius, ": 10")
        self.host.console("join Alex")
        self.wait_for(lambda: self.find('.player[data-name="Alex"]'), "Alex, who joined at the console")
        # A code is "§" and one character, also one beyond the basic plane: nothing of it is left drawn.
        self.host.console("join §😀Red")
        self.wait_for(lambda: "Red joined" in self.texts(".log-line"), "the join of §😀Red drawn without its code")

        # The page acts; the console shows it.
        self.find(".mc-dropdown-button", self.control(difficulty)).click()
        self.find('.mc-dropdown-option[data-option="4"]', self.control(difficulty)).click()
        self.wait_for(lambda: self.served_value(difficulty) == 4, "the drop-down on 困难 (Hard)")
        self.host.console("form Steve")
        self.host.wait_for_output(r"choices: 0 >>> 请选择游戏难度 <<< .*value: 困难 \(Hard\)")
        self.host.wait_for_output(r"range: 0\.0 to 128\.0, step 1\.0   value: 10\.0")

        self.find('.player[data-name="Alex"]').click()
        self.find("#operator-toggle").click()
        self.wait_for(lambda: self.find('.player[data-name="Alex"] .badge-operator'), "Alex an operator")
        self.host.console("players")
        self.host.wait_for_output(r"^\s+Alex, operator")

        self.find('.player[data-name="Steve"]').click()
        self.find(".mc-form-close").click()
        self.host.wait_for_output(r"^Steve closed the form$")
        self.wait_for(lambda: "表单已取消" in self.texts(".chat-line"), "the plugin's cancel message in Steve's chat")
        self.assertTrue(self.find("#no-form").is_displayed())
        self.assertEqual(self.host.quit(), 0)

    def test_a_chat_of_long_lines_keeps_on_the_page_what_the_dev_host_keeps(self):
        # Each line is an unknown command's error message naming the 60,000-character command.
        for index in range(12):
            self.host.console(f"as Steve /{index}" + "x" * 60000)
        self.host.console("join Marker")
        self.wait_for(lambda: self.find('.player[data-name="Marker"]'), "the marker, after the long lines")
        kept = [line["text"] for line in player(self.host.state(), "Steve")["chat"]]
        self.assertLess(len(kept), 12)
        self.assertTrue(kept[-1].startswith("Unknown command: 11x"), kept[-1][:40])
        self.assertEqual(self.texts(".chat-line"), kept)
        self.assertEqual(self.host.quit(), 0)

    def test_every_tab_of_a_browser_sees_an_action_and_none_polls(self):
        tabs = [self.browser.current_window_handle]
        for tab in range(1, TABS):
            self.browser.switch_to.new_window("tab")
            self.browser.get(self.host.url if tab % 2 == 0 else self.host.url.replace("127.0.0.1", "localhost"))
            self.wait_for(lambda: self.find("#connection").text == "live", f"tab {tab + 1} following the dev host")
            tabs.append(self.browser.current_window_handle)
        requests = {}
        for tab in tabs:
            self.browser.switch_to.window(tab)
            self.browser.execute_script(WATCH_FOR_BOB)
            requests[tab] = self.browser.execute_script(REQUESTS_MADE)

        # Counted, not timed: however loaded the machine, a tab that looks on asks nothing and changes nothing.
        version = self.host.state()["version"]
        before = self.host.cpu_seconds()
        time.sleep(IDLE_SECONDS)
        print(f"browser test: {TABS} tabs looking on: {self.host.cpu_seconds() - before:.2f} CPU-s of the dev host "
              f"in {IDLE_SECONDS} s", file=sys.stderr)
        self.assertEqual(self.host.state()["version"], version)
        for tab in tabs:
            self.browser.switch_to.window(tab)
            self.assertEqual(self.browser.execute_script(REQUESTS_MADE), requests[tab], f"tab {tab} made requests")

        self.find("#join-name").send_keys("Bob")
        started = time.time()
        self.find("#join-form button").click()
        seen = {}
        for number, tab in enumerate(tabs, 1):
            self.browser.switch_to.window(tab)
            seen[number] = self.wait_for(lambda: self.browser.execute_script("return window.bobSeenAt"),
                                         f"Bob in tab {number}") / 1000 - started
        print(f"browser test: Bob seen in {TABS} tabs after {max(seen.values()):.3f} s at most", file=sys.stderr)
        # Each saw Bob over its WebSocket: none but the tab that acted made a request.
        for tab in tabs[:-1]:
            self.browser.switch_to.window(tab)
            self.assertEqual(self.browser.execute_script(REQUESTS_MADE), requests[tab], f"tab {tab} made requests")
        self.assertEqual(self.host.quit(), 0)

    def test_a_tab_with_no_room_to_follow_says_why_and_follows_once_there_is(self):
        self.browser.get("about:blank")
        others = []
        while len(others) < self.following_pages():
            connection, status = self.host.follow()
            self.addCleanup(connection.close)
            if status == b"HTTP/1.1 101":
                others.append(connection)
        keep_alive(self, others)
        self.browser.get(self.host.url)
        self.wait_for(lambda: "as many pages as this server lets follow it already do" in self.find("#connection").text,
                      "the page saying that it has no room to follow")
        self.assertIn("click to try again", self.find("#connection").text)
        others.pop().close()
        self.find("#connection").click()
        self.wait_for(lambda: self.find("#connection").text == "live", "the page following once there was room")

    def test_a_tab_out_of_view_is_closed_for_a_new_one_and_follows_again_when_shown(self):
        others = []
        while len(others) < self.following_pages() - 1:
            connection, status = self.host.follow()
            self.addCleanup(connection.close)
            if status == b"HTTP/1.1 101":
                others.append(connection)
        keep_alive(self, others)
        first = self.browser.current_window_handle
        self.browser.execute_script(WATCH_CONNECTION)
        self.browser.switch_to.new_window("tab")
        self.browser.get(self.host.url)
        self.wait_for(lambda: self.find("#connection").text == "live", "the new tab following in the hidden one's place")
        self.browser.switch_to.window(first)
        self.wait_for(lambda: self.find("#connection").text == "live", "the first tab following again when shown")
        self.assertIn("paused: another tab took this one's place while it was out of view",
                      "\n".join(self.browser.execute_script("return window.connectionTexts")))

    def test_drawn_texts_are_the_forms_texts_for_every_control(self):
        self.open_form()
        form = player(self.host.state(), "Steve")["form"]
        self.assertEqual(self.drawn(self.find(".mc-form-title-text")), strip_codes(form["title"]))
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, ".mc-control")), len(form["controls"]))
        for served in form["controls"]:
            with self.subTest(control=served["index"]):
                control = self.control(served["index"])
                self.assertEqual(control.get_attribute("data-kind"), served["kind"])
                label = control if served["kind"] in ("label", "header") else self.find(".mc-label", control)
                self.assertEqual(self.drawn(label), strip_codes(served.get("label", served.get("text"))))
                if served["kind"] == "dropdown":
                    options = control.find_elements(By.CSS_SELECTOR, ".mc-dropdown-option")
                    self.assertEqual([self.drawn(o) for o in options], [strip_codes(o) for o in served["options"]])
                if served["kind"] == "step_slider":
                    steps = control.find_elements(By.CSS_SELECTOR, ".mc-slider-mark")
                    self.assertEqual([self.drawn(s) for s in steps], [strip_codes(s) for s in served["steps"]])
                    chosen = self.find(".mc-slider-mark.mc-chosen", control)
                    self.assertEqual(self.drawn(chosen), strip_codes(served["steps"][served["value"]]))
                if served["kind"] == "slider":
                    ends = control.find_elements(By.CSS_SELECTOR, ".mc-slider-mark")
                    self.assertEqual([e.text for e in ends], [f"{served['min']:g}", f"{served['max']:g}"])
                    self.assertEqual(self.drawn(self.find(".mc-value", control)), f": {served['value']:g}")
                if served["kind"] == "text_input":
                    field = self.find("input", control)
                    self.assertEqual(field.get_attribute("placeholder"), strip_codes(served["placeholder"]))
                    self.assertEqual(field.get_attribute("value"), served["value"])
        self.assertEqual(self.drawn(self.find(".mc-form-submit")), "Submit")
        self.assertTrue(self.find(".mc-form-close").is_displayed())

    def test_a_page_of_another_origin_cannot_frame_the_page(self):
        elsewhere = serve_elsewhere(FRAMING_PAGE.format(url=self.host.url))
        self.addCleanup(elsewhere.server_close)
        self.addCleanup(elsewhere.shutdown)
        self.browser.get(f"http://127.0.0.1:{elsewhere.server_address[1]}/")
        self.wait_for(lambda: self.browser.execute_script("return window.frameLoaded === true"), "the frame loaded")
        self.browser.switch_to.frame(self.find("#framed"))
        self.assertEqual(self.browser.find_elements(By.ID, "reload"), [], "the framed page drew its reload button")
        self.browser.switch_to.default_content()
        self.screenshot("web-framed.png")
        self.assertEqual(self.host.quit(), 0)
        self.assertFalse([line for line in self.host.output if line.startswith("reloaded")])

    def test_format_codes_are_read_as_the_console_reads_them(self):
        with open(FORMAT_CODE_CASES, encoding="utf-8") as cases:
            for case in json.load(cases):
                with self.subTest(case["what"]):
                    self.assertEqual(self.browser.execute_script("return SectionCodes.tokens(arguments[0])",
                                                                 case["text"]), case["tokens"])
        # And drawn in the game's colours: an upper-case code, a material colour, bold kept through a colour.
        drawn = self.browser.execute_script("""
            const into = document.createElement("div");
            document.body.append(into);
            SectionCodes.render(arguments[0], into);
            const spans = Array.from(into.querySelectorAll("span")).map((span) => [span.textContent,
                getComputedStyle(span).color, span.classList.contains("mc-bold")]);
            into.remove();
            return spans;""", "§Cred§l§ncopper")
        self.assertEqual(drawn, [["red", "rgb(255, 85, 85)", False], ["copper", "rgb(180, 104, 77)", True]])


class ButtonFormsTest(PageTest):
    """The forms fixture's action and message forms, drawn and answered by a click on a button."""
    LIBRARY = "forms_fixture"

    def buttons(self):
        return [(button.get_attribute("data-button"), self.drawn(button))
                for button in self.browser.find_elements(By.CSS_SELECTOR, ".mc-form-button")]

    def test_action_and_message_forms_are_answered_by_clicking_a_drawn_button(self):
        self.host.console("grant Steve fixture.first")
        self.host.wait_for_output(r"^Steve holds fixture.first now$")
        self.run_as_player("/forms action")
        self.wait_for(lambda: len(self.buttons()) == 2, "the action form's two buttons")
        self.assertEqual(self.buttons(), [("0", "North"), ("1", "South")])
        self.assertEqual(self.drawn(self.find(".mc-form-content")), "Which way?")
        texts = self.browser.find_elements(By.CSS_SELECTOR, ".mc-form-body .mc-label, .mc-form-body .mc-header")
        self.assertEqual([self.drawn(text) for text in texts], ["Which way?", "Ways", "or"])
        self.assertIsNone(self.find(".mc-form-submit"), "an action form has no submit button")
        self.assertFalse(self.find("#answer-note").is_displayed(), "an action form has no answer to submit")
        self.screenshot("web-action-form.png")
        self.find('.mc-form-button[data-button="1"]').click()
        self.wait_for(lambda: self.find("#no-form").is_displayed(), "the action form gone")
        self.host.wait_for_output(r"^to Steve: South clicked$")
        self.assertEqual([line["text"] for line in player(self.host.state(), "Steve")["chat"]][-2:],
                         ["action submitted 1", "South clicked"])

        self.run_as_player("/forms message")
        self.wait_for(lambda: self.buttons() == [("0", "Yes"), ("1", "No")], "the message form's two buttons")
        self.find('.mc-form-button[data-button="1"]').click()
        self.wait_for(lambda: self.find("#no-form").is_displayed(), "the message form gone")
        self.host.wait_for_output(r"^to Steve: message submitted 1$")

        # Closed at the console, the page's form goes too; closed on the page, the plugin hears of it.
        self.run_as_player("/forms message")
        self.wait_for(lambda: self.buttons(), "the message form again")
        self.find(".mc-form-close").click()
        self.host.wait_for_output(r"^to Steve: message closed$")
        self.assertEqual(self.host.quit(), 0)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("devhost")
    parser.add_argument("library")
    parser.add_argument("forms_fixture")
    parser.add_argument("--screenshots")
    parser.parse_args(namespace=ARGUMENTS)
    unittest.main(argv=sys.argv[:1])
