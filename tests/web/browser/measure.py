#!/usr/bin/env python3
"""Measures the built site in a headless Chromium on SwiftShader and prints the figures; asserts
nothing (the machine's load moves them):

- the transfer size of each file gzip-compressed, as a server that compresses sends it;
- from opening the page to the form being ready (program compiled, data file loaded), and to the
  loading screen's first frame when "Demo!" is clicked as soon as it can be; the loading turns'
  longest and total time;
- the frame time of the whole show at 1024 x 768, scene by scene (the creak, then the timeline's
  rows by the music's clock): the time inside each frame call (the show and its WebGL calls), the
  time until the frame is drawn (a pixel read back after the call waits for it), and the time
  between animation frames (what the page really shows), median and 99th percentile.

    measure.py SITE
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web"))
from devtools import Browser  # noqa: E402
from serve import serve  # noqa: E402

SIXTEENTH = 750 / 7
# The timeline's rows and where each ends, in sixteenths of the music (show/timeline.cpp).
ROWS = [("logo", 64), ("door", 112), ("figure", 160), ("pole", 512), ("greetings", 736), ("credits", 864)]

# Wraps the program's frame call to time it, and keeps the time of every animation frame with the
# show's clock and what the turn did.
INSTRUMENT = """(() => {
  window.measured = {frames: [], loading: [], loadingAt: 0, over: false};
  const pixel = new Uint8Array(4);
  // The export's first call puts the module's own function in its place, which would replace a
  // wrapper put there before it: that call is made first (before "Demo!" it does nothing).
  trovProgram._TrovWebFrame(0);
  const call = trovProgram._TrovWebFrame;
  trovProgram._TrovWebFrame = (now) => {
    const start = performance.now();
    const result = call(now);
    const called = performance.now();
    // WebGL only queues the drawing: reading a pixel back waits until the frame is drawn.
    const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
    if (result === 2 && gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    const end = performance.now();
    if (result === 1 && !measured.loadingAt) measured.loadingAt = end;
    if (result === 1) measured.loading.push(called - start);
    if (result === 2) measured.frames.push([now, called - start, end - start, trovProgram._TrovWebClock()]);
    if (result === 0) measured.over = true;
    return result;
  };
})()"""


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def transfer_sizes(site):
    total = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            raw = f.read()
        packed = len(gzip.compress(raw, compresslevel=9))
        total += packed
        print(f"  {name:12} {len(raw) / 1e6:7.3f} MB, {packed / 1e6:7.3f} MB gzip-compressed")
    print(f"  {'all':12} {total / 1e6:7.3f} MB gzip-compressed")


def scenes(frames):
    """The frames by scene: the creak until the clock goes back to the music's start, then rows."""
    by_scene = {}
    in_creak, last_clock = True, None
    for stamp, call, drawn, clock in frames:
        if in_creak and last_clock is not None and clock < last_clock:
            in_creak = False
        last_clock = clock
        name = "creak" if in_creak else next((n for n, end in ROWS if clock < end * SIXTEENTH), "end")
        by_scene.setdefault(name, []).append((stamp, call, drawn))
    return by_scene


def main():
    site = sys.argv[1]
    print("Transfer:")
    transfer_sizes(site)
    server = serve(site)
    with Browser(flags=["--window-size=1280,1024"]) as browser:
        page = browser.page()
        opened = time.monotonic()
        page.call("Page.navigate", url=server.url)
        page.wait_for("document.body && document.body.dataset.state === 'ready'", interval=0.01)
        ready = time.monotonic() - opened
        page.evaluate(INSTRUMENT)
        page.evaluate("document.getElementById('resolution').value = '1024x768'")
        page.click("#windowed")
        page.click("#demo")
        page.wait_for("measured.loadingAt > 0", interval=0.01)
        # The page's clock starts at the navigation.
        loading = page.evaluate("measured.loadingAt")
        page.wait_for("measured.over", timeout=300, interval=1)
        frames = page.evaluate("measured.frames")
        loading_turns = page.evaluate("measured.loading")
        renderer = page.evaluate(
            "(() => { const g = document.createElement('canvas').getContext('webgl2');"
            " const info = g.getExtension('WEBGL_debug_renderer_info');"
            " return `${g.getParameter(g.VERSION)}, ${g.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : g.RENDERER)}`; })()")
    server.shutdown()
    server.server_close()
    print(f"Page opened to form ready: {ready * 1000:.0f} ms; to the loading screen (Demo! at once): {loading:.0f} ms")
    print(f"Loading: {len(loading_turns)} turns, the longest {max(loading_turns):.0f} ms,"
          f" all together {sum(loading_turns):.0f} ms")
    print(f"The show at 1024 x 768 on {renderer}, {len(frames)} frames:")
    print(f"  {'scene':10} {'frames':>6}  {'in the frame call':>26}  {'the call until drawn':>26}"
          f"  {'between frames shown':>26}")

    def figures(values):
        return f"median {statistics.median(values):6.2f}, p99 {percentile(values, 0.99):6.2f} ms"

    for name, rows in scenes(frames).items():
        intervals = [b[0] - a[0] for a, b in zip(rows, rows[1:])] or [0]
        print(f"  {name:10} {len(rows):6}  {figures([r[1] for r in rows])}  {figures([r[2] for r in rows])}"
              f"  {figures(intervals)}")


if __name__ == "__main__":
    main()
