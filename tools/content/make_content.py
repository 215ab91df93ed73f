#!/usr/bin/env python3
"""Writes the game's authored content under assets/: skins, materials,
effects, the goods catalogue and its icons, the game scene, the levels, their
one-line ideas and their walkthroughs.

    python3 tools/content/make_content.py [--out DIR]

Run it after changing anything here and commit what it writes; the build
only reads the files. What it writes depends on the repository alone, never on
what DIR held: into an empty folder it writes all of assets/ but the sound
tool's Sounds/. A walkthrough that tools/levelcheck wrote in the repository's
assets/scripts/ is copied for as long as its level file is written byte for
byte as the checker found it (its "Keyed to" line); any other level gets its
author's walkthrough.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import debug_panel  # noqa: E402
import effects  # noqa: E402
import level_set  # noqa: E402
import pictures  # noqa: E402
import pieces  # noqa: E402
import scene  # noqa: E402
import showcase  # noqa: E402
import skins  # noqa: E402
from contentlib import Writer  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "assets")),
                        help="content folder to write (default: the repository's assets/)")
    parser.add_argument("--skip-pictures", action="store_true", help="leave the icon and texture PNGs as they are")
    args = parser.parse_args()

    w = Writer(args.out)
    skins.write(w)
    pictures.write(w, draw=not args.skip_pictures)
    effects.write(w)
    scene.write(w)
    pieces.write(w)
    level_set.write(w)
    showcase.write(w)
    debug_panel.write(w)
    removed = prune(args.out, set(w.written))
    print("wrote %d files under %s%s" % (len(w.written), args.out, ", removed %d stale" % removed if removed else ""))


# Folders this script writes whole: a file there that it did not write this run
# is left over from an older version of the content.
OWNED = ["Balls", "Target", "Materials", "Effect", "Icons", "Textures", "Data", "scenes", "UI", "Pieces", "Level",
         "Showcase", "scripts"]


def prune(root, written):
    removed = 0
    for top in OWNED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                if rel not in written:
                    os.remove(os.path.join(folder, name))
                    removed += 1
    return removed


if __name__ == "__main__":
    main()
