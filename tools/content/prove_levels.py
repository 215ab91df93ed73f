#!/usr/bin/env python3
"""Plays levels headless as an author checks them while writing: each level's
walkthrough must pass it within 15 s and, left alone, it must stay unpassed.

    python3 tools/content/prove_levels.py [--pincut PATH] [--jobs N] [--assets DIR] [Kind/N ...]

With no level named it plays every level that has a walkthrough. The level
checker (tools/levelcheck) proves far more; this is the quick loop.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


ASSETS = os.path.join(ROOT, "assets")


def play(pincut, level, script, frames):
    with tempfile.TemporaryDirectory() as data:
        cmd = [pincut, "--headless", "--level", level, "--frames", str(frames), "--report", "--data-dir", data]
        if script:
            cmd += ["--script", script]
        env = dict(os.environ, PINCUT_ASSETS=ASSETS)
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=300, env=env)
        lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
        if not lines:
            return {"error": (out.stderr or out.stdout).strip()[-300:]}
        return json.loads(lines[-1])


def prove(pincut, level):
    script = os.path.join(ASSETS, "scripts", level + ".txt")
    walked = play(pincut, level, script, 900)
    alone = play(pincut, level, None, 900)
    ok = walked.get("passes", 0) >= 1 and alone.get("passes", 1) == 0
    return level, ok, walked, alone


def main():
    global ASSETS
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--pincut", default=os.path.join(ROOT, "build", "release", "app", "pincut"))
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--assets", default=ASSETS, help="the content folder to play (default: the repository's assets/)")
    p.add_argument("levels", nargs="*")
    a = p.parse_args()
    ASSETS = os.path.abspath(a.assets)
    levels = a.levels
    if not levels:
        for kind in ("Small", "Boss", "Reward"):
            folder = os.path.join(ASSETS, "scripts", kind)
            if os.path.isdir(folder):
                nums = sorted(int(f[:-4]) for f in os.listdir(folder) if f.endswith(".txt") and f[:-4].isdigit())
                levels += ["%s/%d" % (kind, n) for n in nums]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for level, ok, walked, alone in pool.map(lambda l: prove(a.pincut, l), levels):
            failed += not ok
            keys = "  keys %s" % walked.get("NowKeyNumber") if level.startswith("Boss") else ""
            print("%-10s %s  walkthrough: passes %s pins %s ropes %s%s  alone: passes %s pins %s%s" % (
                level, "ok  " if ok else "FAIL", walked.get("passes"), walked.get("pins"), walked.get("RopeCount"), keys,
                alone.get("passes"), alone.get("pins"),
                ("  " + walked.get("error", "") + alone.get("error", "")) if "error" in walked or "error" in alone
                else ""), flush=True)
    print("%d of %d levels fail" % (failed, len(levels)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
