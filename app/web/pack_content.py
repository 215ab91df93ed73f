#!/usr/bin/python3
"""The content the page packs (pincut.data), staged: the source tree's assets/
and the native build's baked atlases and sounds, as they are but for the
pictures, whose PNGs are written again with the smallest deflate (the same
pixels, checked; the atlas baker writes them fast, not small). The raw .tex
copies stay out: a page is faster with the PNGs.

  pack_content.py --assets DIR --baked DIR --out DIR

Copies only what changed; what left the sources leaves the stage."""

import argparse
import os
import shutil
import sys
from io import BytesIO

from PIL import Image


def smallest_png(source):
    """The PNG's bytes written again at the smallest deflate, or as they are when that is no smaller
    or would change a pixel."""
    with open(source, "rb") as f:
        data = f.read()
    try:
        image = Image.open(BytesIO(data))
        image.load()
        out = BytesIO()
        image.save(out, "PNG", optimize=True)
        again = Image.open(BytesIO(out.getvalue()))
        if len(out.getvalue()) < len(data) and again.mode == image.mode and again.size == image.size \
                and again.tobytes() == image.tobytes():
            return out.getvalue()
    except (OSError, ValueError):
        pass  # not a picture PIL reads: the game says so when it loads it
    return data


def stage(source_root, out_root, leave_out=lambda path: False):
    wanted = set()
    for root, _, files in os.walk(source_root):
        for name in files:
            source = os.path.join(root, name)
            if name.endswith(".tex") or leave_out(os.path.relpath(source, source_root)):
                continue
            target = os.path.join(out_root, os.path.relpath(source, source_root))
            wanted.add(target)
            if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if name.endswith(".png"):
                with open(target + ".tmp", "wb") as f:
                    f.write(smallest_png(source))
                os.replace(target + ".tmp", target)
            else:
                shutil.copyfile(source, target)
    for root, _, files in os.walk(out_root):
        for name in files:
            path = os.path.join(root, name)
            if path not in wanted:
                os.remove(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--baked", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    stage(args.assets, os.path.join(args.out, "assets"))
    def rendered_in_the_page(path):
        parts = path.split(os.sep)
        return len(parts) == 2 and parts[0] == "Sounds" and parts[1].endswith(".wav") and \
            os.path.isfile(os.path.join(args.assets, "Sounds", parts[1][:-4] + ".json"))
    stage(args.baked, os.path.join(args.out, "baked"), rendered_in_the_page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
