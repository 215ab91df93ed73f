#!/usr/bin/python3
"""Finishes build/web/site/ after the link: the page, its manifest and icons,
the service worker that keeps the site for offline play, and a .gz and a .br
beside every file for a server to send as they are.

  make_site.py --site DIR --web DIR --sprites DIR

--web is app/web (index.html, manifest.webmanifest, sw.js); --sprites the
baked UI atlas (Sprites/UI.png and UI.json), which the icons are cut from.
Runs with Debian's python3 and python3-pil; brotli is Debian's command."""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
from io import BytesIO

from PIL import Image

THEME = (16, 20, 24, 255)  # #101418, the page's own background
ICON_SIZES = (192, 512)
COMPRESSED = (".gz", ".br")


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def sprite(atlas, sprites, name):
    x, y, w, h = sprites[name][:4]
    return atlas.crop((x, y, x + w, y + h))


def make_icons(site, sprites_dir):
    """The game's round orange button with its scissors across it, on the page's colour;
    the picture keeps inside the middle 80 %, so a round or squircle mask leaves it whole."""
    with open(os.path.join(sprites_dir, "UI.json")) as f:
        layout = json.load(f)
    atlas = Image.open(os.path.join(sprites_dir, layout["atlas"])).convert("RGBA")
    button = sprite(atlas, layout["sprites"], "Button/RoundOrange")
    blade = sprite(atlas, layout["sprites"], "Scissor/Blade").rotate(40, expand=True, resample=Image.BICUBIC)
    for size in ICON_SIZES:
        icon = Image.new("RGBA", (size, size), THEME)
        disc = int(size * 0.62)
        scaled = button.resize((disc, int(disc * button.height / button.width)), Image.LANCZOS)
        icon.alpha_composite(scaled, ((size - scaled.width) // 2, (size - scaled.height) // 2))
        across = int(size * 0.70)
        cut = blade.resize((across, int(across * blade.height / blade.width)), Image.LANCZOS)
        icon.alpha_composite(cut, ((size - cut.width) // 2, (size - cut.height) // 2))
        path = os.path.join(site, "icon-%d.png" % size)
        out = BytesIO()
        icon.convert("RGB").save(out, "PNG", optimize=True)
        write_if_changed(path, out.getvalue())


def site_files(site):
    """Every file a visit may fetch, as the page names them (sw.js and the compressed copies aside)."""
    names = []
    for root, _, files in os.walk(site):
        for name in files:
            path = os.path.relpath(os.path.join(root, name), site)
            if name.endswith(COMPRESSED) or name.endswith(".tmp") or path == "sw.js":
                continue
            names.append(path.replace(os.sep, "/"))
    return sorted(names)


def make_worker(site, web):
    """sw.js with the site's file list and a version from their bytes: any change makes a new
    worker, which fetches the whole site anew and drops the old copy once it has it all."""
    names = site_files(site)
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(os.path.join(web, "sw.js")) as f:
        text = f.read()
    text = text.replace("'@VERSION@'", json.dumps(digest.hexdigest()[:16]))
    text = text.replace("['@FILES@']", json.dumps(["./"] + names))
    write_if_changed(os.path.join(site, "sw.js"), text.encode())


def compress(site):
    """A .gz and a .br beside each file, remade only when the file is newer."""
    brotli = shutil.which("brotli")
    if not brotli:
        sys.exit("make_site: no brotli command (Debian's brotli package; scripts/setup web installs it)")
    for name in site_files(site) + ["sw.js"]:
        path = os.path.join(site, name)
        stamp = os.path.getmtime(path)
        if not (os.path.exists(path + ".gz") and os.path.getmtime(path + ".gz") >= stamp):
            with open(path, "rb") as f:
                data = gzip.compress(f.read(), 9, mtime=0)
            write_if_changed(path + ".gz", data)
        if not (os.path.exists(path + ".br") and os.path.getmtime(path + ".br") >= stamp):
            subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br", path], check=True)
    # A compressed copy whose file went away would be served for nothing.
    for root, _, files in os.walk(site):
        for name in files:
            if name.endswith(COMPRESSED) and not os.path.exists(os.path.join(root, name[:-3])):
                os.remove(os.path.join(root, name))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--sprites", required=True)
    args = parser.parse_args()
    for name in ("index.html", "manifest.webmanifest"):
        with open(os.path.join(args.web, name), "rb") as f:
            write_if_changed(os.path.join(args.site, name), f.read())
    make_icons(args.site, args.sprites)
    make_worker(args.site, args.web)
    compress(args.site)
    return 0


if __name__ == "__main__":
    sys.exit(main())
