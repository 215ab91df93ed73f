#!/usr/bin/env python3
"""Writes the game's authored content under assets/: skins, materials,
effects, the goods catalogue and its icons, the game scene, the levels and
their walkthroughs.

    python3 tools/content/make_content.py [--out DIR]

Run it after changing anything here and commit what it writes; the build
only reads the files. The output is the same byte for byte on every run.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import levels  # noqa: E402
import pictures  # noqa: E402
import scene  # noqa: E402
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
    if not args.skip_pictures:
        pictures.write(w)
    effects.write(w)
    scene.write(w)
    levels.write(w)
    print("wrote %d files under %s" % (len(w.written), args.out))


if __name__ == "__main__":
    main()
