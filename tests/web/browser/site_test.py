"""The site in a headless Chromium, as a visitor meets it: the page loads and says nothing in red,
the form is there, "Demo!" starts the show, which loads under its bar, then draws changing frames
while its sound runs or falls back to silence, Escape or leaving full screen ends it, and what goes
wrong is said in the page. And the page's pictures of single moments, drawn as trov-capture --at
draws them, beside the desktop's own from trov-capture.

SITE names the built site folder (build/web/site); TROV_CAPTURE the desktop's trov-capture.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "web"))
from devtools import Browser, Picture  # noqa: E402
from serve import serve  # noqa: E402

READY = "document.body.dataset.state === 'ready'"
RUNNING = "document.body.dataset.state === 'running' && document.getElementById('canvas').width > 300"
CANVAS_BOX = ("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
              " return [r.left, r.top, r.width, r.height]; })()")


def canvas(page):
    return page.screenshot(clip=page.evaluate(CANVAS_BOX))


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

    def wait_for_music(self, page):
        """Waits through the creak, a door of thin lines on black, until the music's clock starts."""
        page.wait_for("document.body.dataset.turn === 'show'")
        page.evaluate("window.lastClock = trovProgram._TrovWebClock()")
        page.wait_for("(() => { const now = trovProgram._TrovWebClock(), back = now < lastClock;"
                      " lastClock = now; return back; })()", timeout=20)

    def assert_clock_at_pace(self, page):
        """About a second of show in a second (taken again should the music's start, where the clock
        goes back to 0, fall between the readings)."""
        for _ in range(2):
            clock, wall = page.evaluate("[trovProgram._TrovWebClock(), performance.now()]")
            time.sleep(1.5)
            clock2, wall2 = page.evaluate("[trovProgram._TrovWebClock(), performance.now()]")
            if clock2 >= clock:
                break
        self.assertTrue(0.7 < (clock2 - clock) / (wall2 - wall) < 1.3, (clock, clock2, wall, wall2))

    def assert_frames_change(self, page):
        first = canvas(page)
        lit = sum(1 for y in range(0, first.height, 4) for x in range(0, first.width, 4) if sum(first.rgb(x, y)) > 60)
        self.assertGreater(lit, first.width * first.height / 16 / 10, "the canvas is nearly black")
        time.sleep(0.5)
        second = canvas(page)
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

    def test_demo_loads_under_its_bar_shows_frames_with_sound_goes_on_silently_if_it_stops_until_escape(self):
        page = self.open()
        self.start(page)
        self.assertEqual(page.evaluate("[canvas.width, canvas.height]"), [640, 480])
        # The bar: a white band across the middle of the picture, growing from the left, on black.
        bar_seen = False
        while not bar_seen and page.evaluate("document.body.dataset.turn !== 'show'"):
            shot = canvas(page)
            bar_seen = min(shot.rgb(4, 240)) > 200 and max(shot.rgb(4, 100)) < 30 and max(shot.rgb(4, 380)) < 30
        self.assertTrue(bar_seen, "no loading bar while the show loaded")
        self.wait_for_music(page)
        self.assert_frames_change(page)
        # The sound runs at its rate: about a second of frames played in a second.
        page.wait_for("trovProgram.trovAudioFrames > 0")
        before = page.evaluate("trovProgram.trovAudioFrames")
        time.sleep(1)
        played = page.evaluate("trovProgram.trovAudioFrames") - before
        self.assertTrue(0.5 * 44100 < played < 2 * 44100, played)
        self.assertNotIn(("warning", "trov: no sound device; playing silently"), page.console())
        # A context that stops running mid-show hands the clock over to the silent output.
        page.evaluate("trovProgram.trovAudioContext.suspend()")
        page.wait_for("!trovProgram.trovAudioNode")
        self.assert_clock_at_pace(page)
        self.assert_frames_change(page)

        page.press("Escape", "Escape", 27)
        page.wait_for(READY)
        self.assertTrue(page.evaluate("canvas.hidden && !document.getElementById('setup').hidden"))
        self.assertFalse(page.evaluate("trovProgram.trovAudioNode"))
        self.assertEqual(page.console_errors(), [])

    def test_without_sound_the_show_runs_silently_on_its_clock(self):
        page = self.open(before="delete window.AudioContext; delete window.webkitAudioContext;")
        self.start(page)
        self.wait_for_music(page)
        self.assert_frames_change(page)
        self.assertIn(("warning", "trov: no sound device; playing silently"), page.console())
        self.assertFalse(page.evaluate("trovProgram.trovAudioFrames"))
        self.assert_clock_at_pace(page)
        page.press("Escape", "Escape", 27)
        page.wait_for(READY)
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


# One moment of each scene, in ms of the music, and the size both sides draw them at.
MOMENTS = {"logo": 5000, "door": 9200, "figure": 14800, "pole": 36000, "greetings": 66000, "credits": 86000}
SIZE = (640, 480)
# What the page may differ from the desktop by: the mean difference of a colour channel, in levels,
# and the share of pixels with a channel off by more than 16 levels. Measured here: at most 0.44
# levels (the greetings) and 0.1 % (the figure) across the moments; a neighbouring scene's picture
# comes out at 13.7 levels and 18.6 % or more, the pole scene's logo lost at 6.1 and 5.4 %, the
# lines left undrawn at 4.4 and 2.6 %.
MEAN_LIMIT = 1.5
OFF_LIMIT = 0.01

# Faults made in the page's WebGL, to show that the comparison sees them: one texture left without
# its picture (the second the show loads, the logo the pole scene draws beside the pole); every
# untextured primitive (the lines, points and flat shapes) left undrawn.
LOST_TEXTURE = """
for (const Context of [WebGLRenderingContext, WebGL2RenderingContext]) {
  const { texImage2D } = Context.prototype;
  let uploads = 0;
  Context.prototype.texImage2D = function (...args) {
    if (uploads++ !== 1) return texImage2D.apply(this, args);
  };
}
"""
MISSING_LINES = """
for (const Context of [WebGLRenderingContext, WebGL2RenderingContext]) {
  const { getUniformLocation, uniform1i, drawArrays } = Context.prototype;
  Context.prototype.getUniformLocation = function (program, name) {
    const location = getUniformLocation.call(this, program, name);
    if (name === "environment") this.trovEnvironment = location;
    return location;
  };
  Context.prototype.uniform1i = function (location, value) {
    if (location === this.trovEnvironment) this.trovTextured = value !== 0;
    return uniform1i.call(this, location, value);
  };
  Context.prototype.drawArrays = function (...args) {
    if (this.trovTextured) return drawArrays.apply(this, args);
  };
}
"""


def difference(a, b):
    """The mean difference of a channel in levels, and the share of pixels off by more than 16."""
    assert (a.width, a.height) == (b.width, b.height), ((a.width, a.height), (b.width, b.height))
    total = off = 0
    for row_a, row_b in zip(a.rows, b.rows):
        pixels_a = [row_a[i:i + 3] for i in range(0, len(row_a), a.channels)]
        pixels_b = [row_b[i:i + 3] for i in range(0, len(row_b), b.channels)]
        for pa, pb in zip(pixels_a, pixels_b):
            if pa == pb:
                continue
            d = [abs(x - y) for x, y in zip(pa, pb)]
            total += sum(d)
            off += max(d) > 16
    count = a.width * a.height
    return total / (3 * count), off / count


def matches(measured):
    mean, off = measured
    return mean <= MEAN_LIMIT and off <= OFF_LIMIT


class Moments(unittest.TestCase):
    """Single moments drawn in the page against the same moments from the desktop's trov-capture."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="trov-moments-")
        cls.desktop = {}
        for scene, at in MOMENTS.items():
            out = os.path.join(cls.folder.name, f"{scene}.png")
            subprocess.run([os.environ["TROV_CAPTURE"], "--at", str(at), "--size", "%dx%d" % SIZE, "--out", out],
                           check=True, capture_output=True)
            cls.desktop[scene] = Picture(pathlib.Path(out).read_bytes())
        cls.server = serve(os.environ["SITE"])
        cls.browser = Browser(flags=["--window-size=1280,1024"])
        cls.page_pictures = {scene: cls.draw(at) for scene, at in MOMENTS.items()}

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()
        cls.server.server_close()
        cls.folder.cleanup()

    @classmethod
    def draw(cls, at, fault=None):
        page = cls.browser.page()
        if fault:
            page.before_each_load(fault)
        page.open(cls.server.url + "?at=%d&size=%dx%d" % (at, *SIZE))
        page.wait_for("['drawn', 'error'].includes(document.body.dataset.state)", timeout=120, interval=0.2)
        if page.evaluate("document.body.dataset.state") != "drawn":
            raise AssertionError(page.evaluate("document.getElementById('error').textContent"))
        if page.console_errors():
            raise AssertionError(page.console_errors())
        return canvas(page)

    def test_every_scene_looks_as_on_the_desktop(self):
        for scene in MOMENTS:
            with self.subTest(scene):
                measured = difference(self.page_pictures[scene], self.desktop[scene])
                print(f"{scene:10} {MOMENTS[scene]:6} ms: mean difference {measured[0]:.3f} levels,"
                      f" {measured[1] * 100:.3f} % of pixels off by more than 16", file=sys.stderr)
                self.assertTrue(matches(measured), measured)

    def test_a_neighbouring_scene_does_not_pass(self):
        scenes = list(MOMENTS)
        for drawn, other in zip(scenes, scenes[1:] + scenes[:1]):
            with self.subTest(f"{drawn} against {other}"):
                measured = difference(self.page_pictures[drawn], self.desktop[other])
                print(f"{drawn} against {other}: mean difference {measured[0]:.3f},"
                      f" {measured[1] * 100:.3f} % off", file=sys.stderr)
                self.assertFalse(matches(measured), measured)

    def test_a_lost_texture_or_missing_lines_do_not_pass(self):
        for name, fault, scene in (("a lost texture", LOST_TEXTURE, "pole"), ("missing lines", MISSING_LINES, "greetings")):
            with self.subTest(name):
                measured = difference(self.draw(MOMENTS[scene], fault), self.desktop[scene])
                print(f"{name} at {scene}: mean difference {measured[0]:.3f}, {measured[1] * 100:.3f} % off",
                      file=sys.stderr)
                self.assertFalse(matches(measured), measured)


if __name__ == "__main__":
    unittest.main()
