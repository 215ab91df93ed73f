#!/usr/bin/env python3
"""How alike the levels' layouts are, read from assets/Level/*/*.json alone.

  tools/levelcheck/similarity.py [--assets DIR] [--json] [LEVEL...]   (Kind/N, Kind/N-M or Kind)

A level's layout is the set of its parts in the plane: every piece (ball,
TNT, spring, pin, ...) at its place, every rope by its anchor and the end it
holds, every solid (slope, wall, post) by its centre, length and angle. Two
levels are compared part for part, each part matched to one of the same kind
within a tolerance; their likeness is the share of parts matched (1: the same
layout). Compared with the other mirrored left to right as well, a level
whose mirror image is another is that level's mirror.

- `mirrorOf`: the level whose mirror image this one is (likeness >= COPY),
- `copyOf`: a level this one is a near-copy of, unmirrored (>= COPY),
- `familyOf`: the first level of its family: levels whose frames (ropes,
  anchors and solids, pins and keys left out) are alike (>= FAMILY), mirrored
  or not; each level joins the family whose first level it is most like.

With levels named it prints those levels' lines only (every level is still
compared with all). Runs in seconds over the whole set.
"""
import argparse
import glob
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
KINDS = ("Small", "Boss", "Reward")

# Parts of the same kind nearer than this (units) are the same part.
TOLERANCE = 1.0
# Solids match when their angles differ by less than this (degrees) and their lengths by less than a third.
ANGLE_TOLERANCE = 12.0
# A layout this alike is a copy (or a mirror image) of the other.
COPY = 0.8
# Frames this alike are one family.
FAMILY = 0.75
# A family larger than this is too many levels on one idea.
MAX_FAMILY = 5
# Parts left out of the frame a family shares: what a level fills its frame with.
FILLING = ("Pin", "GoldPin", "ChestKey", "LuckyBox")


def level_key(name):
    kind, number = name.split("/")
    return KINDS.index(kind), int(number)


def _compose(parent, node):
    """The node's place in the level: (x, y, angle in degrees, scale x, scale y)."""
    px, py, pa, psx, psy = parent
    x, y = (node.get("position") or [0, 0, 0])[:2]
    angle = (node.get("euler") or [0, 0, 0])[2]
    sx, sy = (node.get("scale") or [1, 1, 1])[:2]
    c, s = math.cos(math.radians(pa)), math.sin(math.radians(pa))
    return (px + (c * x * psx - s * y * psy), py + (s * x * psx + c * y * psy), pa + angle, psx * sx, psy * sy)


def parts_of(level):
    """[(kind, x, y, angle, length)] of a level's JSON tree."""
    out = []

    def walk(node, parent):
        place = _compose(parent, node)
        x, y, angle, sx, sy = place
        template = node.get("template")
        types = [c.get("type") for c in node.get("components", []) if isinstance(c, dict)]
        if template:
            kind = template.split("/")[-1]
            if kind != "Hook":
                out.append((kind, x, y, 0.0, 0.0))
            return
        if "Rope" in types:
            rope = next(c for c in node["components"] if c.get("type") == "Rope")
            for end in ("start", "end"):
                ex, ey = (rope.get(end) or [0, 0, 0])[:2]
                out.append(("Rope", x + ex * sx, y + ey * sy, 0.0, 0.0))
            return
        if "BoxCollider" in types:
            # The floor is every level's: only what stands on it tells levels apart.
            if not node.get("name", "").startswith("Floor"):
                length = max(abs(sx), abs(sy))
                along = angle if abs(sx) >= abs(sy) else angle + 90
                out.append(("Solid", x, y, ((along + 90) % 180) - 90, length))
        for child in node.get("children", []):
            walk(child, place)

    for child in level.get("children", []):
        walk(child, (0.0, 0.0, 0.0, 1.0, 1.0))
    return out


def mirrored(parts):
    return [(k, -x, y, -a if a not in (90, -90) else a, l) for k, x, y, a, l in parts]


def _same(p, q):
    if p[0] != q[0] or math.hypot(p[1] - q[1], p[2] - q[2]) > TOLERANCE:
        return False
    if p[0] != "Solid":
        return True
    da = abs(((p[3] - q[3]) + 90) % 180 - 90)
    return da <= ANGLE_TOLERANCE and abs(p[4] - q[4]) <= max(p[4], q[4]) / 3


def likeness(a, b):
    """The share of parts of `a` and `b` matched one to one (nearest first)."""
    if not a and not b:
        return 1.0
    pairs = []
    for i, p in enumerate(a):
        for j, q in enumerate(b):
            if _same(p, q):
                pairs.append((math.hypot(p[1] - q[1], p[2] - q[2]), i, j))
    pairs.sort()
    used_a, used_b = set(), set()
    for _, i, j in pairs:
        if i not in used_a and j not in used_b:
            used_a.add(i)
            used_b.add(j)
    return 2.0 * len(used_a) / (len(a) + len(b))


def frame(parts):
    return [p for p in parts if p[0] not in FILLING]


def load(assets):
    levels = {}
    for kind in KINDS:
        for path in glob.glob(os.path.join(assets, "Level", kind, "*.json")):
            stem = os.path.splitext(os.path.basename(path))[0]
            if not stem.isdigit():
                continue
            try:
                with open(path, encoding="utf-8") as f:
                    levels["%s/%s" % (kind, stem)] = parts_of(json.load(f))
            except (OSError, ValueError, TypeError, KeyError, AttributeError, IndexError) as e:
                # One broken file costs its own comparison, not the whole set's.
                print("similarity: %s left out: %s" % (path, e), file=sys.stderr)
    return dict(sorted(levels.items(), key=lambda kv: level_key(kv[0])))


def compare(levels):
    """{level: {"mirrorOf", "copyOf", "likeness", "familyOf", "familySize"}} over every level given."""
    names = list(levels)
    flipped = {n: mirrored(levels[n]) for n in names}
    frames = {n: frame(levels[n]) for n in names}
    flipped_frames = {n: frame(flipped[n]) for n in names}
    out = {n: {"mirrorOf": None, "copyOf": None, "likeness": 0.0, "familyOf": n, "familySize": 1} for n in names}
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            straight = likeness(levels[a], levels[b])
            mirror = likeness(flipped[a], levels[b])
            best = max(straight, mirror)
            for x, y in ((a, b), (b, a)):
                if best > out[x]["likeness"]:
                    out[x]["likeness"] = round(best, 3)
                if best >= COPY:
                    # A symmetric level is its own mirror: alike both ways, it is a copy.
                    field = "copyOf" if straight >= mirror else "mirrorOf"
                    if out[x][field] is None:
                        out[x][field] = y
    # Families: in level order, each level joins the family whose first level
    # its frame is most like, or begins one.
    leaders = []
    members = {}
    for n in names:
        best, into = FAMILY, None
        for leader in leaders:
            alike = max(likeness(frames[n], frames[leader]), likeness(flipped_frames[n], frames[leader]))
            if alike >= best:
                best, into = alike, leader
        if into is None:
            leaders.append(n)
            members[n] = [n]
        else:
            members[into].append(n)
            out[n]["familyOf"] = into
    for leader, group in members.items():
        for n in group:
            out[n]["familySize"] = len(group)
    return out, members


def select(name, levels):
    """The levels `name` names, as levelcheck reads them: Kind/N, Kind/N-M or Kind."""
    if name in levels:
        return [name]
    if name in KINDS:
        return [n for n in levels if n.startswith(name + "/")]
    kind, _, numbers = name.partition("/")
    first, _, last = numbers.partition("-")
    if kind in KINDS and first.isdigit() and last.isdigit():
        return [n for n in levels if n.startswith(kind + "/") and int(first) <= level_key(n)[1] <= int(last)]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--json", action="store_true", help="one JSON line per level")
    parser.add_argument("levels", nargs="*")
    args = parser.parse_args()
    levels = load(args.assets)
    if not levels:
        sys.exit("similarity: no levels in %s" % os.path.join(args.assets, "Level"))
    shown = []
    for name in args.levels:
        named = select(name, levels)
        if not named:
            sys.exit("similarity: \"%s\" names no level" % name)
        shown += [n for n in named if n not in shown]
    result, families = compare(levels)
    shown = shown or list(levels)
    for n in shown:
        r = result[n]
        if args.json:
            print(json.dumps(dict(level=n, **r)))
        else:
            said = []
            if r["mirrorOf"]:
                said.append("mirror of " + r["mirrorOf"])
            if r["copyOf"]:
                said.append("near-copy of " + r["copyOf"])
            if r["familySize"] > 1:
                said.append("family of %s (%d levels)" % (r["familyOf"], r["familySize"]))
            print("%-10s likeness %.2f  %s" % (n, r["likeness"], "; ".join(said) or "-"))
    big = {k: v for k, v in families.items() if len(v) > MAX_FAMILY}
    copies = sum(1 for n in levels if result[n]["mirrorOf"] or result[n]["copyOf"])
    if not args.json:
        print("%d levels: %d mirror images or near-copies; families larger than %d: %s" % (
            len(levels), copies, MAX_FAMILY,
            ", ".join("%s (%d)" % (k, len(v)) for k, v in big.items()) or "none"))
    bad = any(result[n]["mirrorOf"] or result[n]["copyOf"] or result[n]["familySize"] > MAX_FAMILY for n in shown)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
