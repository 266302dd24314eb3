"""A headless Chromium driven through its DevTools protocol: pages to load, clicks and keys as a
person gives them, script to evaluate, what the console said, and screenshots as pixels.

    with Browser() as browser:
        page = browser.page()
        page.open("http://127.0.0.1:8000/")
        page.wait_for("document.body.dataset.state === 'ready'")
        page.click("#demo")
        pixels = page.screenshot()        # a Picture: width, height, rgb(x, y)
        page.console_errors()             # what the page said in red, and its uncaught exceptions
"""
import json
import os
import pathlib
import shutil
import struct
import subprocess
import tempfile
import time
import urllib.request
import zlib

import websocket

CHROMIUM = os.environ.get("CHROMIUM", "chromium")
# Headless with WebGL 2 on SwiftShader, and nothing that talks to the network or a profile.
FLAGS = [
    "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--no-default-browser-check", "--remote-debugging-port=0",
]


class DevToolsError(Exception):
    pass


class Picture:
    """Decoded PNG pixels (8-bit RGB or RGBA, not interlaced, as Chromium writes them)."""

    def __init__(self, png):
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise DevToolsError("not a PNG")
        pos, data = 8, b""
        while pos < len(png):
            (length,) = struct.unpack(">I", png[pos:pos + 4])
            kind, body = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise DevToolsError("an unexpected kind of PNG")
            elif kind == b"IDAT":
                data += body
        self.channels = 4 if colour == 6 else 3
        self.rows = self._unfilter(zlib.decompress(data))

    def _unfilter(self, raw):
        n, stride = self.channels, self.width * self.channels
        rows, previous, at = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            if kind == 2:
                line = bytearray((a + b) & 255 for a, b in zip(line, previous))
            elif kind:
                for i in range(stride):
                    left = line[i - n] if i >= n else 0
                    up, corner = previous[i], previous[i - n] if i >= n else 0
                    if kind == 1:
                        line[i] = (line[i] + left) & 255
                    elif kind == 3:
                        line[i] = (line[i] + (left + up) // 2) & 255
                    else:
                        p = left + up - corner
                        pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                        predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                        line[i] = (line[i] + predictor) & 255
            rows.append(bytes(line))
            previous = line
        return rows

    def rgb(self, x, y):
        at = x * self.channels
        return tuple(self.rows[y][at:at + 3])


class Page:
    def __init__(self, socket_url):
        self._socket = websocket.create_connection(socket_url, timeout=60, suppress_origin=True)
        self._next = 0
        self.events = []
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")

    def close(self):
        self._socket.close()

    def call(self, method, **params):
        self._next += 1
        ask = self._next
        self._socket.send(json.dumps({"id": ask, "method": method, "params": params}))
        while True:
            message = json.loads(self._socket.recv())
            if message.get("id") == ask:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def pump(self):
        """Takes in the events that arrived so far."""
        self.evaluate("0")

    def evaluate(self, expression):
        """The value of a script expression in the page, promises awaited."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError(details.get("exception", {}).get("description") or details.get("text"))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, interval=0.05):
        """Waits until the expression is true in the page; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(f"still false after {timeout} s: {expression}")
            time.sleep(interval)

    def open(self, url):
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'")

    def before_each_load(self, script):
        """Runs `script` in every document this page loads from now on, before the page's own."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=script)

    def click(self, selector):
        """A press and release of the left button at the middle of the element: a user's gesture."""
        box = self.evaluate(
            f"(() => {{ const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)

    def press(self, key, code, virtual_key):
        """A key going down and up, e.g. press("Escape", "Escape", 27)."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=virtual_key)

    def screenshot(self, clip=None):
        """The page as shown, or the part `clip` = (x, y, width, height) of it, in CSS pixels."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        return Picture(__import__("base64").b64decode(self.call("Page.captureScreenshot", **params)["data"]))

    def console(self):
        """Everything the console got so far: (level, text) pairs, uncaught exceptions as errors."""
        self.pump()
        said = []
        for event in self.events:
            method, params = event["method"], event["params"]
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                said.append((params["type"], text))
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                said.append(("error", details.get("exception", {}).get("description") or details.get("text")))
            elif method == "Log.entryAdded":
                said.append((params["entry"]["level"], params["entry"]["text"]))
        return said

    def console_errors(self):
        return [text for level, text in self.console() if level == "error"]


class Browser:
    def __init__(self, flags=()):
        self._profile = tempfile.mkdtemp(prefix="trov-chromium-")
        self._process = subprocess.Popen(
            [CHROMIUM, *FLAGS, *flags, f"--user-data-dir={self._profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._pages = []
        port_file = pathlib.Path(self._profile, "DevToolsActivePort")
        deadline = time.monotonic() + 60
        while not port_file.exists() or not port_file.read_text().strip():
            if self._process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise DevToolsError(f"{CHROMIUM} did not start")
            time.sleep(0.05)
        self.port = int(port_file.read_text().split()[0])

    def page(self):
        """A new tab."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=30) as response:
            target = json.load(response)
        page = Page(target["webSocketDebuggerUrl"])
        self._pages.append(page)
        return page

    def close(self):
        for page in self._pages:
            page.close()
        if self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        shutil.rmtree(self._profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()
