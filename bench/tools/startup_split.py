#!/usr/bin/env python3
"""Splits the start-up of one pincut run by where the time and the heap go,
for bench/startup.

    startup_split.py cpu PERF_REPORT...   (each: `perf report --sort dso -F period,dso --stdio -q`
                                           of a task-clock recording, periods in ns)
    startup_split.py heap FOLDED...       (each: heaptrack_print --flamegraph-cost-type peak -F)

Prints the median of the runs given, one share a line.
"""

import re
import statistics
import sys

# Shared objects by who wrote them.
GROUPS = [
    ("our code", re.compile(r"^(pincut|pincut_bare_window)$")),
    ("libc and libstdc++", re.compile(r"^(libc|libstdc\+\+|libm|libgcc_s|ld-linux.*|libpthread)[.-]")),
    ("the GL driver and its compiler",
     re.compile(r"^(\[JIT\].*|libLLVM.*|swrast_dri.*|.*_dri\.so|libgallium.*|libGL.*|libEGL.*|libglapi.*|libdrm.*"
                r"|libexpat.*|libz3.*|libelf.*|libffi.*|libxml2.*|libicu.*|libsensors.*|libedit.*|libtinfo.*"
                r"|libzstd.*|libLLVM-\d+.*)")),
    ("the kernel", re.compile(r"^\[(kernel\.kallsyms|kernel|vdso|unknown)\]")),
]
OTHERS = "other libraries (SDL, X, Bullet, SQLite, zlib, ...)"


def group_of(dso):
    for name, pattern in GROUPS:
        if pattern.match(dso):
            return name
    return OTHERS


def cpu_shares(text):
    out = {}
    for line in text.splitlines():
        parts = line.split(None, 1)
        if len(parts) != 2 or not parts[0].isdigit():
            continue
        out[group_of(parts[1].strip())] = out.get(group_of(parts[1].strip()), 0) + int(parts[0]) / 1e6
    return out


# A heap stack (root first, allocation site last) is ours when the frame
# nearest the allocation that is neither the standard library nor a header
# template is one of our functions; the picture the run saves is ours too but
# the bare window makes the same one, so it is counted apart.
LIBRARY_TEMPLATE = re.compile(r"^(std::|__gnu_cxx|nlohmann::|operator new|glm::|void std::|unsigned long std::)")
PICTURE = re.compile(r"pincut::(WriteRgbPng|ReadFramePixels|WritePng)\b")


def heap_group(frames):
    for frame in reversed(frames):
        name = frame.split(" (")[0].strip()
        if not name:
            continue
        if "pincut::" in name:
            return "picture" if PICTURE.search(name) else "ours"
        source = re.search(r"\(([^)]*)\)$", frame.strip())
        if LIBRARY_TEMPLATE.match(name) or (source and source.group(1).endswith((".h", ".hpp", ".tcc"))):
            continue
        return "rest"
    return "rest"


def heap_shares(text):
    out = {"ours": 0, "picture": 0, "rest": 0}
    for line in text.splitlines():
        stack, _, cost = line.rpartition(" ")
        if stack and cost.isdigit():
            out[heap_group(stack.split(";"))] += int(cost) / 2**20
    return out


def median_of(runs, key):
    return statistics.median(r.get(key, 0) for r in runs)


def main():
    kind, files = sys.argv[1], sys.argv[2:]
    texts = [open(f, encoding="utf-8", errors="replace").read() for f in files]
    if kind == "cpu":
        runs = [cpu_shares(t) for t in texts]
        total = statistics.median(sum(r.values()) for r in runs)
        print("CPU to the first frame by library (perf, median of %d runs; %.1f ms in all):" % (len(runs), total))
        for name in [g for g, _ in GROUPS] + [OTHERS]:
            goal = " (goal <= 5 ms)" if name == "our code" else ""
            print("  %-52s %7.1f ms%s" % (name, median_of(runs, name), goal))
    else:
        runs = [heap_shares(t) for t in texts]
        print("heap at its peak by owner (heaptrack, median of %d runs):" % len(runs))
        print("  %-52s %7.2f MB (goal <= 6 MB)" % ("our code", median_of(runs, "ours")))
        print("  %-52s %7.2f MB" % ("our code's saved picture (the bare window makes one too)",
                                   median_of(runs, "picture")))
        print("  %-52s %7.2f MB" % ("the libraries (GL driver and compiler, SDL, ...)", median_of(runs, "rest")))


if __name__ == "__main__":
    main()
