"""The site in a headless Chromium, as a visitor meets it: the page loads and says nothing in red,
the form is there, "Demo!" starts the program, whose frames change and whose sound runs or falls
back to silence, Escape or leaving full screen ends it, and what goes wrong is said in the page.

SITE names the built site folder (build/web/site).
"""
import os
import pathlib
import sys
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "web"))
from devtools import Browser  # noqa: E402
from serve import serve  # noqa: E402

READY = "document.body.dataset.state === 'ready'"
RUNNING = "document.body.dataset.state === 'running' && document.getElementById('canvas').width > 300"
CANVAS_BOX = ("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
              " return [r.left, r.top, r.width, r.height]; })()")


class Site(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve(os.environ["SITE"])
        cls.browser = Browser(flags=["--window-size=1280,1024"])

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()
        cls.server.server_close()

    def open(self, before=None):
        page = self.browser.page()
        if before:
            page.before_each_load(before)
        page.open(self.server.url)
        return page

    def start(self, page, windowed=True, size="640x480", by_enter=False):
        page.wait_for(READY)
        page.evaluate(f"document.getElementById('resolution').value = '{size}'")
        if windowed:
            page.click("#windowed")
        if by_enter:
            page.evaluate("document.getElementById('resolution').focus()")
            page.press("Enter", "Enter", 13)
        else:
            page.click("#demo")
        page.wait_for(RUNNING)

    def canvas(self, page):
        return page.screenshot(clip=page.evaluate(CANVAS_BOX))

    def assert_frames_change(self, page):
        first = self.canvas(page)
        lit = sum(1 for y in range(0, first.height, 4) for x in range(0, first.width, 4) if sum(first.rgb(x, y)) > 60)
        self.assertGreater(lit, first.width * first.height / 16 / 10, "the canvas is nearly black")
        time.sleep(0.5)
        second = self.canvas(page)
        changed = sum(1 for y in range(0, first.height, 4) for x in range(0, first.width, 4)
                      if first.rgb(x, y) != second.rgb(x, y))
        self.assertGreater(changed, 50, "the picture did not change in half a second")

    def test_page_loads_with_its_form_and_no_error_from_its_own_host_alone(self):
        page = self.browser.page()
        page.call("Network.enable")
        page.open(self.server.url)
        page.wait_for(READY)
        page.pump()
        asked = [e["params"]["request"]["url"] for e in page.events if e["method"] == "Network.requestWillBeSent"]
        self.assertIn(self.server.url + "trov.data", asked)
        self.assertEqual([url for url in asked if not url.startswith(self.server.url)], [])
        self.assertEqual(page.evaluate("document.getElementById('progress').value"), 1)
        self.assertEqual(page.evaluate("document.querySelector('#setup img').naturalWidth"), 625)
        sizes = page.evaluate("[...document.getElementById('resolution').options].map(o => o.text)")
        self.assertIn("640 x 480", sizes)
        self.assertIn("1024 x 768", sizes)
        self.assertFalse(page.evaluate("document.getElementById('windowed').checked"))
        self.assertEqual(page.evaluate("[...document.querySelectorAll('button')].map(b => [b.textContent, b.disabled])"),
                         [["Demo!", False], ["Die", False]])
        self.assertEqual(page.console_errors(), [])

    def test_demo_draws_changing_frames_and_plays_sound_until_escape(self):
        page = self.open()
        self.start(page)
        self.assertEqual(page.evaluate("[canvas.width, canvas.height]"), [640, 480])
        self.assert_frames_change(page)
        # The sound runs at its rate: about a second of frames played in a second.
        page.wait_for("trovProgram.trovAudioFrames > 0")
        before = page.evaluate("trovProgram.trovAudioFrames")
        time.sleep(1)
        played = page.evaluate("trovProgram.trovAudioFrames") - before
        self.assertTrue(0.5 * 44100 < played < 2 * 44100, played)
        self.assertIn(("log", "probe: a tone on Web Audio"), page.console())

        page.press("Escape", "Escape", 27)
        page.wait_for(READY)
        self.assertTrue(page.evaluate("canvas.hidden && !document.getElementById('setup').hidden"))
        self.assertFalse(page.evaluate("trovProgram.trovAudioNode"))
        self.assertEqual(page.console_errors(), [])

    def test_without_sound_the_program_runs_silently(self):
        page = self.open(before="delete window.AudioContext; delete window.webkitAudioContext;")
        self.start(page)
        self.assert_frames_change(page)
        self.assertIn(("warning", "probe: no sound device; playing silently"), page.console())
        self.assertFalse(page.evaluate("trovProgram.trovAudioFrames"))
        self.assertEqual(page.console_errors(), [])

    def test_enter_starts_full_screen_and_leaving_it_ends_the_program(self):
        page = self.open()
        self.start(page, windowed=False, by_enter=True)
        page.wait_for("document.fullscreenElement === canvas")
        page.evaluate("document.exitFullscreen()")
        page.wait_for(READY)
        self.assertEqual(page.console_errors(), [])

    def test_die_or_escape_leaves_the_page(self):
        for leave in (lambda page: page.click("#die"), lambda page: page.press("Escape", "Escape", 27)):
            page = self.open()
            page.wait_for(READY)
            page.evaluate("document.getElementById('resolution').focus()")
            leave(page)
            page.wait_for("document.body.dataset.state === 'left'")
            self.assertTrue(page.evaluate("document.getElementById('setup').hidden && !farewell.hidden"))

    def test_a_missing_data_file_is_said_in_the_page(self):
        page = self.browser.page()
        page.call("Network.enable")
        page.call("Network.setBlockedURLs", urls=["*trov.data"])
        page.open(self.server.url)
        page.wait_for("document.body.dataset.state === 'error'")
        self.assertIn("trov.data", page.evaluate("document.getElementById('error').textContent"))
        self.assertTrue(page.evaluate("document.getElementById('demo').disabled"))
        self.assertFalse([e for e in page.events if e["method"] == "Page.javascriptDialogOpening"])


if __name__ == "__main__":
    unittest.main()
