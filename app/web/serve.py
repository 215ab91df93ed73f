#!/usr/bin/env python3
"""Serves build/web/site/ as a phone should get it: a file's .br or .gz copy
(make_site.py writes both) where the browser accepts that encoding, with the
encoding, the file's own type and `Vary: Accept-Encoding`; the service worker
and the page always asked afresh, so an update is seen at the next visit.

  serve.py [--port N] [--bind ADDRESS] DIR"""

import argparse
import email.utils
import functools
import http.server
import os
import socketserver
import sys
import threading

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".webmanifest": "application/manifest+json", ".data": "application/octet-stream", ".png": "image/png",
         ".json": "application/json"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        encoding, served = None, path
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, served = name, path + suffix
                break
        try:
            f = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        # A browser asking again whether its copy is current (the service worker's
        # install does, for every file) gets a 304 rather than the file anew.
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    f.close()
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        size = stat.st_size
        self.send_response(200)
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        name = os.path.basename(path)
        # What names the rest (the page, the worker) is asked for again each visit.
        self.send_header("Cache-Control", "no-cache" if name in ("index.html", "sw.js") else "max-age=3600")
        self.end_headers()
        return f

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve_in_background(site, bind="127.0.0.1", port=0, quiet=True):
    """A server on its own thread; returns it (shutdown() ends it) and its address."""
    handler = functools.partial(type("Quiet", (SiteHandler,), {"quiet": quiet}), directory=site)
    server = Server((bind, port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://%s:%d/" % (bind, server.server_address[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="")
    parser.add_argument("directory")
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.directory)
    with Server((args.bind, args.port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
