#!/usr/bin/env python3
"""The content generator is a pure function of the repository: written into an
empty folder it makes exactly what assets/ holds (less the sound tool's
assets/Sounds) and touches nothing in the tree; a walkthrough the level checker
wrote is kept only for the level file it was found on; and no content module
imports itself back through another.

    python3 tests/tools/content_generator.py SOURCE_DIR
"""

import ast
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(SOURCE, "tools", "content")
NOT_GENERATED = {"Sounds"}  # written by tools/sound


def files_under(root, skip_tops=()):
    """{relative path: (size, mtime_ns)} of every file below `root`."""
    out = {}
    for folder, dirs, files in os.walk(root):
        if folder == root:
            dirs[:] = [d for d in dirs if d not in skip_tops]
        for name in files:
            path = os.path.join(folder, name)
            st = os.stat(path)
            out[os.path.relpath(path, root)] = (st.st_size, st.st_mtime_ns)
    return out


def tree_outside_builds():
    return files_under(SOURCE, skip_tops={".git"} | {d for d in os.listdir(SOURCE) if d.startswith(("build", "out"))})


class GeneratorTest(unittest.TestCase):
    def test_an_empty_folder_gets_exactly_the_shipped_content_and_the_tree_is_untouched(self):
        before = tree_outside_builds()
        with tempfile.TemporaryDirectory(prefix="pincut-content-") as out:
            run = subprocess.run([sys.executable, "-B", os.path.join(CONTENT, "make_content.py"), "--out", out],
                                 capture_output=True, text=True, cwd=out)
            self.assertEqual(run.returncode, 0, run.stderr)
            made = files_under(out)
            shipped = files_under(os.path.join(SOURCE, "assets"), skip_tops=NOT_GENERATED)
            self.assertEqual(sorted(set(shipped) - set(made)), [], "in assets/ but not written")
            self.assertEqual(sorted(set(made) - set(shipped)), [], "written but not in assets/")
            differ = []
            for rel in sorted(made):
                with open(os.path.join(out, rel), "rb") as a, open(os.path.join(SOURCE, "assets", rel), "rb") as b:
                    if a.read() != b.read():
                        differ.append(rel)
            self.assertEqual(differ, [], "written differently from assets/ (run tools/content/make_content.py)")
        after = tree_outside_builds()
        changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
        self.assertEqual(changed, [], "the generator wrote into the tree")

    def test_a_checker_walkthrough_is_kept_only_for_the_level_file_it_was_found_on(self):
        sys.path.insert(0, CONTENT)
        try:
            import level_set
        finally:
            sys.path.pop(0)
        level = b'{"name": "Level_Small_4"}\n'
        key = level_set.content_key(level)
        self.assertEqual(level_set.content_key(b""), "cbf29ce484222325", "FNV-1a 64 as the checker's HashBytes")
        checker = "# Passes Level/Small/4\n# Written by tools/levelcheck (the surest passing plan it found)\n"
        swipes = "# FRAME swipe X1 Y1 X2 Y2 FRAMES\n61 swipe -7.5 9.2 7.7 8.9 6\n"
        keyed = "# Keyed to Level/Small/4.json (FNV-1a 64 of the file): %s\n" % key
        other = "# Keyed to Level/Small/4.json (FNV-1a 64 of the file): %s\n" % level_set.content_key(level + b" ")
        cases = [
            ("keyed to this file", checker + keyed + swipes, "Level/Small/4.json", True),
            ("keyed to an older version of the level", checker + other + swipes, "Level/Small/4.json", False),
            ("written before walkthroughs were keyed", checker + swipes, "Level/Small/4.json", False),
            ("a level moved to another number", checker + keyed + swipes, "Level/Small/5.json", False),
            ("an author's walkthrough with a key line", "# Passes Level/Small/4\n" + keyed + swipes,
             "Level/Small/4.json", False),
        ]
        with tempfile.TemporaryDirectory(prefix="pincut-kept-") as folder:
            self.assertIsNone(level_set.kept_walkthrough(os.path.join(folder, "none.txt"), "Level/Small/4.json", key))
            for name, text, level_file, kept in cases:
                with self.subTest(name):
                    path = os.path.join(folder, "4.txt")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    got = level_set.kept_walkthrough(path, level_file, key)
                    self.assertEqual(got, text if kept else None)

    def test_the_content_modules_import_one_another_without_a_circle(self):
        local = {name[:-3] for name in os.listdir(CONTENT) if name.endswith(".py")}
        imports = {}
        for module in local:
            with open(os.path.join(CONTENT, module + ".py"), encoding="utf-8") as f:
                tree = ast.parse(f.read())
            names = set()
            for node in ast.walk(tree):  # imports inside functions count too
                if isinstance(node, ast.Import):
                    names |= {a.name for a in node.names}
                elif isinstance(node, ast.ImportFrom) and node.module and not node.level:
                    names.add(node.module)
                elif (isinstance(node, ast.Call) and getattr(node.func, "id", None) == "__import__" and node.args
                      and isinstance(node.args[0], ast.Constant)):
                    names.add(node.args[0].value)
            imports[module] = sorted(names & local - {module})

        state, path = {}, []

        def visit(m):
            state[m] = "open"
            path.append(m)
            for n in imports[m]:
                if state.get(n) == "open":
                    self.fail("import circle: " + " -> ".join(path[path.index(n):] + [n]))
                if n not in state:
                    visit(n)
            path.pop()
            state[m] = "done"

        for m in sorted(local):
            if m not in state:
                visit(m)


if __name__ == "__main__":
    unittest.main(verbosity=2)
