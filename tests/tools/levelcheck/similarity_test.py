#!/usr/bin/env python3
"""The layout likeness of tools/levelcheck/similarity.py on small fixture sets:
a mirror pair, a near-copy, a new machine, and a frame shared by too many."""
import copy
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelcheck"))
import similarity  # noqa: E402

BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "base.json")


def base():
    with open(BASE, encoding="utf-8") as f:
        return json.load(f)


def mirror(level):
    out = copy.deepcopy(level)

    def walk(node):
        if "position" in node:
            node["position"][0] = -node["position"][0]
        if "euler" in node:
            node["euler"][2] = -node["euler"][2]
        for c in node.get("components", []):
            for end in ("start", "end"):
                if isinstance(c, dict) and end in c and isinstance(c[end], list):
                    c[end][0] = -c[end][0]
        for child in node.get("children", []):
            walk(child)
    for child in out["children"]:
        walk(child)
    return out


def moved(level, name, dx, dy):
    out = copy.deepcopy(level)

    def walk(node):
        if node.get("name") == name:
            node["position"][0] += dx
            node["position"][1] += dy
        for child in node.get("children", []):
            walk(child)
    walk(out)
    return out


def pins_at(level, xs):
    out = copy.deepcopy(level)
    for child in out["children"]:
        if child["name"] == "TargetParent":
            child["children"] = [{"template": "Pieces/Pin", "name": "Target (%d)" % (i + 1), "position": [x, -5.7, 0]}
                                 for i, x in enumerate(xs)]
    return out


def run(levels):
    with tempfile.TemporaryDirectory() as assets:
        os.makedirs(os.path.join(assets, "Level", "Small"))
        for n, level in enumerate(levels, 1):
            with open(os.path.join(assets, "Level", "Small", "%d.json" % n), "w", encoding="utf-8") as f:
                if isinstance(level, str):
                    f.write(level)
                else:
                    json.dump(level, f)
        return similarity.compare(similarity.load(assets))


class Likeness(unittest.TestCase):
    def test_a_mirror_image_and_a_near_copy_name_the_other_level(self):
        b = base()
        # A new machine: the ball, its rope and the slide all elsewhere.
        other = moved(moved(moved(b, "Ball (1)", 9, 2), "Rope3D (1)", 9, 2), "Slide", 10, 3)
        nudged = moved(b, "Ball (1)", 0.3, 0)
        result, _ = run([b, mirror(b), nudged, other])
        self.assertEqual(result["Small/2"]["mirrorOf"], "Small/1")
        self.assertEqual(result["Small/1"]["mirrorOf"], "Small/2")
        self.assertEqual(result["Small/3"]["copyOf"], "Small/1")
        self.assertIsNone(result["Small/4"]["mirrorOf"])
        self.assertIsNone(result["Small/4"]["copyOf"])
        self.assertLess(result["Small/4"]["likeness"], similarity.COPY)

    def test_a_frame_filled_with_other_pins_is_one_family(self):
        b = base()
        rows = [pins_at(b, [x, x + 1.2, x + 2.4]) for x in (-10, -6, -2, 2, 6, 9)]
        result, families = run(rows + [moved(moved(b, "Rope3D (1)", 12, 0), "Slide", 12, 4)])
        self.assertEqual(result["Small/1"]["familySize"], 6)
        self.assertEqual({result["Small/%d" % n]["familyOf"] for n in range(1, 7)}, {"Small/1"})
        self.assertEqual(result["Small/7"]["familyOf"], "Small/7")
        self.assertEqual(max(len(v) for v in families.values()), 6)

    def test_a_broken_level_file_is_left_out_and_the_rest_compared(self):
        b = base()
        result, _ = run([b, "{not json", mirror(b), {"children": [{"name": "x", "position": "here"}]}])
        self.assertEqual(sorted(result), ["Small/1", "Small/3"])
        self.assertEqual(result["Small/1"]["mirrorOf"], "Small/3")

    def test_levels_are_named_as_levelcheck_names_them(self):
        levels = {"Small/1": [], "Small/2": [], "Small/10": [], "Boss/1": []}
        self.assertEqual(similarity.select("Small", levels), ["Small/1", "Small/2", "Small/10"])
        self.assertEqual(similarity.select("Small/2-10", levels), ["Small/2", "Small/10"])
        self.assertEqual(similarity.select("Boss/1", levels), ["Boss/1"])
        self.assertEqual(similarity.select("Boss/2", levels), [])
        self.assertEqual(similarity.select("Small/x-", levels), [])

    def test_parts_of_a_level_are_placed_through_their_parents(self):
        parts = similarity.parts_of({"children": [
            {"name": "Holder", "position": [2, 1, 0], "euler": [0, 0, 90],
             "children": [{"template": "Pieces/TNT", "name": "TNT", "position": [1, 0, 0]}]}]})
        self.assertEqual(len(parts), 1)
        kind, x, y, _, _ = parts[0]
        self.assertEqual(kind, "TNT")
        self.assertAlmostEqual(x, 2)
        self.assertAlmostEqual(y, 2)


if __name__ == "__main__":
    unittest.main()
