"""The shipped level set: which levels ship in which order, the colour each
is played in, and the writing of every level and its walkthrough. The level
modules build levels from the helpers in levels.py and import nothing from
here, so that none of them imports another through the set."""

import json
import os
import re

import levels_boss
import levels_late
import levels_reward
import levels_small
from contentlib import dumps, template_json
from levels import LevelBuilder, check_swipes, walkthrough, write_pieces
from skins import LEVEL_COLOURS


# How many levels of each kind ship (None: all of them). A level authored in
# the modules but not yet proven on a fresh player's road waits here.
READY = None


def all_levels(ready=READY):
    """(kind, number, make) of every shipped level, in kind order."""
    out = []
    for kind, makes in (("Small", levels_small.LEVELS + levels_late.LEVELS), ("Boss", levels_boss.LEVELS),
                        ("Reward", levels_reward.LEVELS)):
        for n, make in enumerate(makes, 1):
            if ready is None or n <= ready[kind]:
                out.append((kind, n, make))
    return out


def play_order():
    """{(kind, number): the TotalCount at which a fresh player meets it}: three
    small levels, a boss level, and a reward level after every third boss."""
    order, total, small, boss, reward = {}, 0, 0, 0, 0
    while small < 100 or boss < 27 or reward < 10:
        for _ in range(3):
            small += 1
            total += 1
            order.setdefault(("Small", small), total)
        boss += 1
        total += 1
        order.setdefault(("Boss", boss), total)
        if boss % 3 == 0:
            reward += 1
            total += 1
            order.setdefault(("Reward", reward), total)
    return order


PLAY_ORDER = play_order()


def colour_of(kind, number):
    """The background colours take turns in the order a player meets the levels."""
    return LEVEL_COLOURS[(PLAY_ORDER[(kind, number)] - 1) % len(LEVEL_COLOURS)][0]


def build(kind, number, make):
    b, idea, swipes = make(LevelBuilder("Level_%s_%d" % (kind, number), colour_of(kind, number),
                                        boss=kind == "Boss"))
    b.idea = idea
    b.check_bounds()
    check_swipes(b, swipes)
    return b, swipes


FIRST_SWIPE = 56  # frames: the camera slides on to the next level for 0.8 s

# Where the level checker's walkthroughs are kept: the repository's own
# content, whatever folder this run writes.
ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

# The checker's walkthrough names the level file it was found on and that
# file's FNV-1a 64; tools/levelcheck/Check.cpp writes the same line.
KEY_LINE = re.compile(r"^# Keyed to (Level/\S+\.json) \(FNV-1a 64 of the file\): ([0-9a-f]{16})$")


def content_key(data):
    """FNV-1a 64 of `data`, as 16 hex digits (the checker's HashBytes)."""
    h = 0xcbf29ce484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def kept_walkthrough(path, level_file, key):
    """The text of the checker-written walkthrough at `path` when it was found on
    this very level file (`key` is the file's content_key), else None: a level
    rewritten, or moved to another number, goes back to its author's
    walkthrough until the checker writes one for it."""
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        text = f.read()
    head = [line for line in text.splitlines() if line.startswith("#")]
    if not any(line.startswith("# Written by tools/levelcheck") for line in head):
        return None
    for line in head:
        m = KEY_LINE.match(line)
        if m and m.group(1) == level_file and m.group(2) == key:
            return text
    return None


IDEAS = "Data/LevelIdeas.json"


def write(w, kept_from=ASSETS):
    """Every level and its walkthrough, and each level's one-line idea in
    Data/LevelIdeas.json, where the level checker reads it. A walkthrough the
    checker wrote under `kept_from` for the level file written now stands in
    for the author's."""
    write_pieces(w)
    told = {}
    for kind, number, make in all_levels():
        b, swipes = build(kind, number, make)
        level_file = "Level/%s/%d.json" % (kind, number)
        level_text = dumps(template_json(b.root)) + "\n"
        w.text(level_file, level_text)
        if kind != "Reward" and swipes and swipes[0].frame < FIRST_SWIPE:
            # A level that follows a small level arrives on a sliding camera:
            # no swipe before it has stopped.
            late = FIRST_SWIPE - swipes[0].frame
            for sw in swipes:
                sw.frame += late
        script = "scripts/%s/%d.txt" % (kind, number)
        kept = kept_walkthrough(os.path.join(kept_from, script), level_file,
                                content_key(level_text.encode("utf-8")))
        w.text(script, kept if kept is not None else walkthrough(kind, number, swipes))
        told["%s/%d" % (kind, number)] = b.idea
    w.text(IDEAS, json.dumps(told, indent=1, ensure_ascii=False) + "\n")
