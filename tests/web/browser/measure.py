#!/usr/bin/env python3
"""Measures the built site in a headless Chromium on SwiftShader and prints the figures; asserts
nothing (the machine's load moves them):

- the transfer size of each file gzip-compressed, as a server that compresses sends it;
- from opening the page to the form being ready (program compiled, data file loaded), and from
  the click on "Demo!" to the first frame drawn;
- the frame time of the program drawing its heavy case (?heavy: the probe draws the whole
  greetings every frame) at 1024 x 768: the time inside each frame call (the program and its
  WebGL calls) and the time between animation frames (what the page really shows), median and
  99th percentile.

    measure.py SITE [FRAMES]
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web"))
from devtools import Browser  # noqa: E402
from serve import serve  # noqa: E402

# Wraps the program's frame call to time it, and keeps the time of every animation frame.
INSTRUMENT = """(() => {
  window.measured = {calls: [], frames: [], firstFrame: 0};
  // The export's first call puts the module's own function in its place, which would replace a
  // wrapper put there before it: that call is made first (before "Demo!" it draws nothing).
  trovProgram._TrovWebFrame(0);
  const call = trovProgram._TrovWebFrame;
  trovProgram._TrovWebFrame = (now) => {
    const start = performance.now();
    const result = call(now);
    const end = performance.now();
    if (!measured.firstFrame) measured.firstFrame = end;
    measured.calls.push(end - start);
    return result;
  };
  const tick = (now) => { measured.frames.push(now); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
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


def main():
    site = sys.argv[1]
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 600
    print("Transfer:")
    transfer_sizes(site)
    server = serve(site)
    with Browser(flags=["--window-size=1280,1024"]) as browser:
        page = browser.page()
        opened = time.monotonic()
        page.call("Page.navigate", url=server.url + "?heavy")
        page.wait_for("document.body && document.body.dataset.state === 'ready'", interval=0.01)
        ready = time.monotonic() - opened
        page.evaluate(INSTRUMENT)
        page.evaluate("document.getElementById('resolution').value = '1024x768'")
        page.click("#windowed")
        clicked = page.evaluate("performance.now()")
        page.click("#demo")
        page.wait_for("measured.firstFrame > 0", interval=0.01)
        first = page.evaluate("measured.firstFrame") - clicked
        page.wait_for(f"measured.calls.length >= {frames + 60}", timeout=600, interval=0.5)
        calls = page.evaluate("measured.calls")[60:]
        stamps = page.evaluate("measured.frames")[60:]
        renderer = page.evaluate(
            "(() => { const g = canvas.getContext('webgl2') || canvas.getContext('webgl');"
            " const info = g.getExtension('WEBGL_debug_renderer_info');"
            " return `${g.getParameter(g.VERSION)}, ${g.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : g.RENDERER)}`; })()")
    server.shutdown()
    server.server_close()
    intervals = [b - a for a, b in zip(stamps, stamps[1:])]
    print(f"Page opened to form ready: {ready * 1000:.0f} ms; click on Demo! to first frame: {first:.0f} ms")
    print(f"Heavy case at 1024 x 768 on {renderer}, {len(calls)} frames:")
    print(f"  in the frame call:      median {statistics.median(calls):6.2f} ms, p99 {percentile(calls, 0.99):6.2f} ms")
    print(f"  between frames shown:   median {statistics.median(intervals):6.2f} ms,"
          f" p99 {percentile(intervals, 0.99):6.2f} ms")


if __name__ == "__main__":
    main()
