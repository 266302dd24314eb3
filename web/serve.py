#!/usr/bin/env python3
"""Serves a built site folder on 127.0.0.1, with the types a browser needs to run WebAssembly.

    serve.py FOLDER [PORT]

Prints the site's address once it is served; PORT 0, or a port in use, takes a free one. The
browser tests import serve() to serve a site for the time of a test.
"""
import functools
import http.server
import sys
import threading


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # application/wasm lets the browser compile the module while it arrives.
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8",
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".png": "image/png",
        "": "application/octet-stream",
    }

    def end_headers(self):
        # A new build must not meet an old program or data file in the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def serve(folder, port=0, verbose=False):
    """Starts serving `folder` on a thread; returns the server (its address is server.url)."""
    handler = functools.partial(SiteHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.verbose = verbose
    server.url = f"http://127.0.0.1:{server.server_address[1]}/"
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2].strip())
    server = serve(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 0, verbose=True)
    print(f"The Trov is served at {server.url} (Ctrl+C stops it)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    main()
