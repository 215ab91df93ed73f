#!/usr/bin/env python3
"""The browser build's tests: serves build/web/site/ on localhost, starts headless
Chromium on it and drives the page through the DevTools protocol (over a pipe,
so nothing but Python's standard library is needed). One case a run:

  driver.py --site DIR --pages DIR --source DIR --case NAME

Cases: walkthrough, phone, host, nohost (see CASES at the end). Exit 0 on a
pass; on a failure the reason, the page's last lines and a screenshot path."""

import argparse
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib


class Failure(Exception):
    pass


# ---------------------------------------------------------------- the server

# The site as scripts/web --serve serves it: precompressed, with its headers.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "app", "web"))
import serve as site_server  # noqa: E402


def serve(site):
    return site_server.serve_in_background(site)


# ---------------------------------------------------------------- the browser

class Browser:
    """Headless Chromium with a fresh profile, spoken to over --remote-debugging-pipe."""

    def __init__(self, profile):
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()
        command = [
            shutil.which("chromium") or "chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile, "--remote-debugging-pipe",
            # WebGL2 on the CPU: the SwiftShader it ships, as --disable-gpu leaves no chip to draw with.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--autoplay-policy=no-user-gesture-required", "about:blank",
        ]
        # Chromium refuses its sandbox to root; anyone else keeps it.
        if os.geteuid() == 0:
            command.insert(2, "--no-sandbox")

        def pipes():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        self._process = subprocess.Popen(command, pass_fds=(3, 4), preexec_fn=pipes, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        # The child has its ends (as 3 and 4); pass_fds keeps these numbers only for it.
        os.close(to_child_r)
        os.close(from_child_w)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        self.session = None

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_child)
        os.close(self._from_child)

    def _read_message(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            import select
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("the browser did not answer within %.0f s" % timeout)
            ready, _, _ = select.select([self._from_child], [], [], left)
            if ready:
                chunk = os.read(self._from_child, 1 << 20)
                if not chunk:
                    raise Failure("the browser went away")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True, timeout=120):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_child, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message(timeout)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise Failure("%s: %s" % (method, answer["error"].get("message")))
                return answer.get("result", {})
            self._events.append(answer)

    def open_page(self):
        """A new tab, which the calls from now on go to; returns (target, session) to come back to it."""
        self.target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": self.target, "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        return self.target, self.session

    def use_page(self, page):
        self.target, self.session = page

    def close_page(self, page):
        """Closes a tab as a player does (its pagehide runs)."""
        self.call("Target.closeTarget", {"targetId": page[0]}, session=False)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise Failure("page script failed: %s: %s" % (expression, text))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("waited %.0f s for %s" % (timeout, what))
            time.sleep(0.1)

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 0, "radiusX": 1, "radiusY": 1, "force": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path


# ---------------------------------------------------------------- pictures

def read_png(path):
    """RGB(A) rows of an 8-bit PNG as Chromium writes it: (width, height, channels, rows)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(path + " is not a PNG")
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                raise Failure("unexpected PNG format in " + path)
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    return width, height, channels, rows


def colours(rows, channels, x0, y0, x1, y1, step=4):
    """The distinct colours (quantised to 1/16) in a region."""
    seen = set()
    for y in range(y0, y1, step):
        row = rows[y]
        for x in range(x0, x1, step):
            i = x * channels
            seen.add((row[i] >> 4, row[i + 1] >> 4, row[i + 2] >> 4))
    return seen


# ---------------------------------------------------------------- the cases

def page_lines(browser):
    return browser.evaluate("Module.pincutLines ? Module.pincutLines.slice(-40) : []") or []


def load(browser, url, timeout=300):
    browser.call("Page.navigate", {"url": url})
    browser.wait_for("typeof pincutReport === 'function' && pincutReport() !== null && pincutReport().frame > 0",
                     timeout, "the game's first frames at " + url)


def report(browser):
    return browser.evaluate("pincutReport()")


def swipe(browser, start, end, frames):
    """A finger from world point `start` to `end` over `frames` steps, as the walkthrough's swipe."""
    a = browser.evaluate("pincutWorldToPage(%r, %r)" % start)
    b = browser.evaluate("pincutWorldToPage(%r, %r)" % end)
    if not a or not b:
        raise Failure("the walkthrough's swipe points are not on the screen")
    browser.touch("touchStart", a["x"], a["y"])
    for i in range(1, frames + 1):
        time.sleep(1 / 60)
        t = i / frames
        browser.touch("touchMove", a["x"] + (b["x"] - a["x"]) * t, a["y"] + (b["y"] - a["y"]) * t)
    browser.touch("touchEnd")


def read_walkthrough(source, kind, number):
    """The swipes of assets/scripts/<kind>/<number>.txt as (frame, start, end, frames)."""
    swipes = []
    with open(os.path.join(source, "assets", "scripts", kind, "%d.txt" % number)) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) == 7 and words[1] == "swipe":
                swipes.append((int(words[0]), (float(words[2]), float(words[3])),
                               (float(words[4]), float(words[5])), int(words[6])))
    if not swipes:
        raise Failure("no swipe in the walkthrough of %s/%d" % (kind, number))
    return swipes


def phone(browser, width=390, height=844, ratio=3):
    browser.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                        "deviceScaleFactor": ratio, "mobile": True})
    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def case_walkthrough(browser, base, args):
    """Small/1 passes by touch from a fresh store; a reload finds the progress kept."""
    # A small phone at one pixel per point: SwiftShader draws it several times faster than a large one.
    phone(browser, 360, 640, 1)
    load(browser, base)
    first = report(browser)
    if first["TotalCount"] != 1:
        raise Failure("a fresh store should start at TotalCount 1, not %r" % first["TotalCount"])
    for frame, start, end, frames in read_walkthrough(args.source, "Small", 1):
        # By the game's clock, not its frame count: a loaded machine draws fewer frames a second.
        browser.wait_for("pincutGameSeconds() >= %r" % (frame / 60), 180, "frame %d" % frame)
        swipe(browser, start, end, frames)
    browser.wait_for("pincutReport().passes >= 1", 300, "Small/1 to pass")
    # The next level is in the store once the game has moved on to it.
    browser.wait_for("pincutReport().TotalCount == 2", 180, "TotalCount 2 after the pass")
    # Give the copy to IndexedDB its moment: it runs after each write, asynchronously.
    browser.wait_for("!Module.pincutStore.pending", 60, "the store's copy")
    load(browser, base)
    again = report(browser)
    if again["prefs"] != "file":
        raise Failure("the reloaded page's store is %r, not a file" % again["prefs"])
    if again["TotalCount"] != 2:
        raise Failure("after a reload TotalCount is %r, not 2: the progress was not kept" % again["TotalCount"])


def case_phone(browser, base, args):
    """At a phone's size the canvas fills the screen, is drawn, and shows the HUD at its top."""
    phone(browser)
    load(browser, base)
    browser.wait_for("pincutReport().frame >= 30", 180, "30 frames")
    width, height, css_width, css_height = browser.evaluate(
        "[Module.canvas.width, Module.canvas.height, innerWidth, innerHeight]")
    # The drawing buffer: the screen's shape, as sharp as 1080 x 1920 pixels allow (not 1170 x 2532).
    if (css_width, css_height) != (390, 844) or not 0.98 * 1080 * 1920 <= width * height <= 1080 * 1920 \
            or abs(width / height - 390 / 844) > 0.002:
        raise Failure("canvas %d x %d on a %d x %d page at DPR 3: it should have the page's shape and about "
                      "1080 x 1920 pixels" % (width, height, css_width, css_height))
    shot = browser.screenshot(os.path.join(args.out, "phone.png"))
    width, height, channels, rows = read_png(shot)
    if (width, height) != (390 * 3, 844 * 3):
        raise Failure("the screenshot is %d x %d, not 1170 x 2532" % (width, height))
    whole = colours(rows, channels, 0, 0, width, height, step=9)
    if len(whole) < 24:
        raise Failure("the page shows %d colours: a blank or one-colour canvas (%s)" % (len(whole), shot))
    # The play area is the largest 9:16 box in the middle of the screen, the level's background beside it;
    # the HUD (level text, coins, buttons) sits in its top tenth, the level fills the middle.
    play = min(height, width * 16 // 9)
    play_top = (height - play) // 2
    top = colours(rows, channels, 0, play_top, width, play_top + play // 10, step=3)
    middle = colours(rows, channels, 0, height // 3, width, 2 * height // 3, step=6)
    if len(top) < 8:
        raise Failure("the top of the screen has %d colours: no HUD drawn there (%s)" % (len(top), shot))
    if len(middle) < 8:
        raise Failure("the middle of the screen has %d colours: no level drawn (%s)" % (len(middle), shot))


def case_host(browser, base, args):
    """A page with a host object: the game's host calls reach it by their Java names,
    and its answers come back to the bridge's declared handlers only."""
    with open(os.path.join(args.pages, "StandInHost.js")) as f:
        # Before the page's own scripts: the host must be there when the game looks for it.
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": f.read()})
    load(browser, base + "?log-all")
    # The banner is asked for a moment after the level starts (by the game's clock, not a frame count).
    try:
        browser.wait_for("window.pincutHost.calls.some(function (c) { return c.indexOf('showBannerAd(') === 0; })",
                         180, "the banner's host call")
    except Failure:
        raise Failure("the game's host calls did not reach the page host; it saw %r"
                      % browser.evaluate("window.pincutHost.calls"))
    # The answers come back a task later.
    for said, what in (("banner shown", "the host's answer to reach the bridge's callback handler"),
                       ("InitSDK", "a host message to a method that is no handler to be refused with a line")):
        browser.wait_for("Module.pincutLines.some(function (l) { return l.indexOf(%r) >= 0; })" % said, 60, what)


def case_nohost(browser, base, args):
    """No host object: the game runs on its fallbacks and says nothing went wrong but that."""
    load(browser, base + "?log-all")
    browser.wait_for("pincutReport().frame >= 60", 180, "60 frames")
    if browser.evaluate("typeof window.pincutHost") != "undefined":
        raise Failure("a host object on a page that supplies none")


# Small/1 played by its walkthrough as the game's own script (every frame 1/60 s,
# however slowly the page draws): the same pass on a fast machine or a loaded one.
SCRIPTED_PASS = "?script=/assets/scripts/Small/1.txt"

# Resolves, on the first animation frame that finds the pass in the store, with
# the number of copies sent to IndexedDB so far.
PASS_IN_STORE = """new Promise(function (resolve) {
  (function check() {
    var r = typeof pincutReport === 'function' ? pincutReport() : null;
    if (r && r.TotalCount >= 2) resolve(Module.pincutStore.flushes);
    else requestAnimationFrame(check);
  })();
})"""


def scripted_pass(browser, base):
    # A small page: the script's frames come as fast as the page draws them, and a loaded machine draws few.
    phone(browser, 180, 320, 1)
    load(browser, base + SCRIPTED_PASS)
    if report(browser)["TotalCount"] != 1:
        raise Failure("a fresh store should start at TotalCount 1")
    flushes = browser.call("Runtime.evaluate", {"expression": PASS_IN_STORE, "awaitPromise": True,
                                                "returnByValue": True}, timeout=400)["result"].get("value")
    if not flushes:
        raise Failure("the pass was written but no copy of the store was sent to IndexedDB")


def reopened_total(browser, base):
    browser.open_page()
    phone(browser, 180, 320, 1)
    load(browser, base)
    return report(browser)["TotalCount"]


def case_close(delay):
    def case(browser, base, args):
        """The tab closed `delay` seconds after a pass reached the store: the pass is there when it reopens."""
        page = browser.open_page()
        scripted_pass(browser, base)
        time.sleep(delay)
        browser.close_page(page)
        total = reopened_total(browser, base)
        if total != 2:
            raise Failure("the tab closed %.2f s after the pass reopens at TotalCount %r, not 2: the pass was lost"
                          % (delay, total))
    case.__doc__ = "closed %.2f s after a pass" % delay
    return case


NOTICE_SHOWN = "getComputedStyle(document.getElementById('notice')).display !== 'none'"


def case_tabs(browser, base, args):
    """Two tabs: the second says the game is open elsewhere and writes nothing; once the first closes,
    the second starts with the first one's progress."""
    first = browser.open_page()
    scripted_pass(browser, base)
    browser.wait_for("!Module.pincutStore.pending", 60, "the first tab's copy")
    second = browser.open_page()
    phone(browser, 180, 320, 1)
    browser.call("Page.navigate", {"url": base})
    browser.wait_for("typeof Module !== 'undefined' && Module.pincutStoreElsewhere === true && " + NOTICE_SHOWN,
                     180, "the second tab's notice")
    text = browser.evaluate("document.getElementById('notice').innerText")
    if "另一个标签页" not in text or "another tab" not in text:
        raise Failure("the second tab's notice says %r" % text)
    browser.screenshot(os.path.join(args.out, "second-tab.png"))
    time.sleep(1)
    if browser.evaluate("typeof pincutReport === 'function' && pincutReport() !== null"):
        raise Failure("the second tab started a game beside the first")
    browser.use_page(first)
    if report(browser)["TotalCount"] != 2:
        raise Failure("the first tab lost its pass when the second opened")
    browser.close_page(first)
    browser.use_page(second)
    browser.wait_for("typeof pincutReport === 'function' && pincutReport() !== null && pincutReport().frame > 0",
                     300, "the second tab to start once the first closed")
    if browser.evaluate(NOTICE_SHOWN):
        raise Failure("the notice stays over the game that started")
    if report(browser)["TotalCount"] != 2:
        raise Failure("the second tab started at TotalCount %r, not the first tab's 2" % report(browser)["TotalCount"])


# A query the program refuses, or answers without playing: what the page shows, and the exit code.
BAD_QUERIES = [
    ("?level=Nope/999", 2, "--level wants Kind/N"),
    ("?seed=abc", 2, "--seed wants a whole number"),
    ("?frames=-5", 2, "--frames wants a whole number"),
    ("?" + "a" * 5000, 2, "usage: pincut"),
    ("?level=Small/999", 1, "no level Small/999"),
    ("?help", 0, "--level"),
]


def case_errors(browser, base, args):
    """A bad query or ?help: the program's own words and its exit code on the page, not a black screen."""
    phone(browser)
    for query, code, said in BAD_QUERIES:
        label = query if len(query) < 40 else query[:30] + "... (%d characters)" % len(query)
        browser.call("Page.navigate", {"url": base + query})
        browser.wait_for("location.search.length === %d && typeof Module !== 'undefined' && "
                         "Module.pincutExitCode !== undefined" % len(query), 180, "the outcome of " + label)
        shown = browser.evaluate("""[Module.pincutExitCode,
            getComputedStyle(document.getElementById('outcome')).display,
            document.getElementById('outcome').innerText]""")
        if shown[0] != code:
            raise Failure("%s exits %r, not %d" % (label, shown[0], code))
        if shown[1] == "none" or said not in shown[2]:
            raise Failure("%s: the page shows %r, not the program's %r" % (label, shown[2][:300], said))
        if code and str(code) not in shown[2].split("exit code")[-1]:
            raise Failure("%s: the page does not give the exit code %d" % (label, code))
        if query == "?frames=-5":
            browser.screenshot(os.path.join(args.out, "bad-query.png"))


TURN_SHOWN = "getComputedStyle(document.getElementById('turn')).display !== 'none'"


def case_landscape(browser, base, args):
    """A phone held sideways: the portrait game behind a hint to turn it; upright, no hint."""
    phone(browser, 844, 390, 3)
    load(browser, base)
    browser.wait_for(TURN_SHOWN, 30, "the hint to turn the phone")
    text = browser.evaluate("document.getElementById('turn').innerText")
    if "竖" not in text or "upright" not in text:
        raise Failure("the landscape hint says %r" % text)
    box = browser.evaluate("[Module.canvas.clientWidth, Module.canvas.clientHeight]")
    if abs(box[0] / box[1] - 9 / 16) > 0.01:
        raise Failure("sideways the game is %r CSS px, not the 9:16 portrait box" % box)
    browser.screenshot(os.path.join(args.out, "landscape.png"))
    phone(browser)
    browser.wait_for("!(" + TURN_SHOWN + ")", 30, "the hint to go once the phone is upright")


def case_offline(browser, base, args):
    """After one visit: Chromium finds the site installable, and with the server gone a reload plays Small/1."""
    phone(browser, 180, 320, 1)
    load(browser, base)
    manifest = browser.call("Page.getAppManifest")
    if manifest.get("errors") or not manifest.get("url", "").endswith("manifest.webmanifest"):
        raise Failure("the page's manifest: %r" % {k: manifest.get(k) for k in ("url", "errors")})
    # The worker controls the page once it has the whole site (it installs only when every file is in).
    browser.wait_for("navigator.serviceWorker.controller !== null", 300, "the service worker to keep the site")
    errors = browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise Failure("Chromium finds the site not installable: %r" % errors)
    args.server.shutdown()
    args.server.server_close()
    load(browser, base + SCRIPTED_PASS)
    if browser.evaluate("document.getElementById('outcome').className.indexOf('shown') >= 0"):
        raise Failure("offline the page shows an error")
    browser.call("Runtime.evaluate", {"expression": PASS_IN_STORE, "awaitPromise": True, "returnByValue": True},
                 timeout=400)


CASES = {"walkthrough": case_walkthrough, "phone": case_phone, "host": case_host, "nohost": case_nohost,
         "close0": case_close(0), "close50": case_close(0.05), "close300": case_close(0.3), "tabs": case_tabs,
         "errors": case_errors, "landscape": case_landscape, "offline": case_offline}

# The cases that open their own tabs.
OWN_TABS = {"close0", "close50", "close300", "tabs"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--pages", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--out", default=None, help="where screenshots go (default: a temporary folder)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "pincut.wasm")):
        print("driver: no web build in %s (scripts/web builds it)" % args.site, file=sys.stderr)
        return 1
    args.out = args.out or tempfile.mkdtemp(prefix="pincut-web-")
    os.makedirs(args.out, exist_ok=True)
    server, base = serve(args.site)
    args.server = server
    profile = tempfile.mkdtemp(prefix="pincut-chromium-")
    browser = Browser(profile)
    try:
        if args.case not in OWN_TABS:
            browser.open_page()
        CASES[args.case](browser, base, args)
        print("driver: %s passed" % args.case)
        return 0
    except Failure as failure:
        print("driver: %s failed: %s" % (args.case, failure), file=sys.stderr)
        try:
            for line in page_lines(browser):
                print("  page: " + line, file=sys.stderr)
            print("  screenshot: " + browser.screenshot(os.path.join(args.out, args.case + "-failed.png")),
                  file=sys.stderr)
        except Exception:
            pass
        return 1
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
