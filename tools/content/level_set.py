"""The shipped level set: which levels ship in which order, the colour each
is played in, and the writing of every level and its walkthrough. The level
modules build levels from the helpers in levels.py and import nothing from
here, so that none of them imports another through the set."""

import json
import os

import levels_boss
import levels_late
import levels_reward
import levels_small
from contentlib import template_json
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


def checker_wrote(path):
    """True when tools/levelcheck --write wrote the walkthrough at `path`."""
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        head = [f.readline() for _ in range(2)]
    return any(line.startswith("# Written by tools/levelcheck") for line in head)


IDEAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ideas.json")


def write(w, ideas=IDEAS):
    """Every level and its walkthrough; each level's one-line idea goes to
    `ideas` (tools/content/ideas.json), where the level checker reads it."""
    write_pieces(w)
    told = {}
    for kind, number, make in all_levels():
        b, swipes = build(kind, number, make)
        w.json("Level/%s/%d.json" % (kind, number), template_json(b.root))
        if kind != "Reward" and swipes and swipes[0].frame < FIRST_SWIPE:
            # A level that follows a small level arrives on a sliding camera:
            # no swipe before it has stopped.
            late = FIRST_SWIPE - swipes[0].frame
            for sw in swipes:
                sw.frame += late
        script = "scripts/%s/%d.txt" % (kind, number)
        if checker_wrote(os.path.join(w.root, script)):
            w.keep(script)  # the checker's shortest plan stands in for the author's
        else:
            w.text(script, walkthrough(kind, number, swipes))
        told["%s/%d" % (kind, number)] = b.idea
    if ideas:
        text = json.dumps(told, indent=1, ensure_ascii=False) + "\n"
        old = open(ideas, encoding="utf-8").read() if os.path.exists(ideas) else None
        if old != text:
            with open(ideas, "w", encoding="utf-8") as f:
                f.write(text)
