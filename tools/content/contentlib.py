"""Small building blocks of the content generator: object trees with
references, a stable JSON writer and a PNG writer.

Everything here is deterministic: the same input always writes the same bytes,
so regenerating the content leaves an unchanged tree unchanged in git.
"""

import json
import math
import os
import struct
import zlib


# ---------------------------------------------------------------- numbers

def num(x):
    """A float rounded for content files: 4 decimals, no trailing zeros."""
    if isinstance(x, bool):
        return x
    if isinstance(x, int):
        return x
    r = round(float(x), 4)
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def vec(*xs):
    return [num(x) for x in xs]


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(len(a))]


def lighten(c, t):
    return mix(c, [1.0, 1.0, 1.0], t)


def darken(c, t):
    return mix(c, [0.0, 0.0, 0.0], t)


def rgba(c, a=1.0):
    return vec(*(list(c[:3]) + [a]))


# ---------------------------------------------------------------- object trees

class Ref:
    """A reference to an object (or one of its components) of the same file."""

    def __init__(self, node, component=None):
        self.node = node
        self.component = component


class Asset:
    def __init__(self, path):
        self.path = path


class Node:
    """One object of a template or scene file."""

    def __init__(self, name, components=None, children=None, active=True, tag=None, position=None,
                 euler=None, scale=None, template=None, overrides=None):
        self.name = name
        self.components = list(components or [])
        self.children = []
        self.parent = None
        self.active = active
        self.tag = tag
        self.position = position
        self.euler = euler
        self.scale = scale
        self.template = template
        self.overrides = overrides
        for c in children or []:
            self.add(c)

    def add(self, child):
        assert isinstance(child, Node), child
        assert "/" not in child.name and "#" not in child.name, child.name
        child.parent = self
        self.children.append(child)
        return child

    def component(self, type_name):
        for c in self.components:
            if c["type"] == type_name:
                return c
        raise KeyError(type_name)

    def find(self, path):
        node = self
        for part in path.split("/"):
            node = next(c for c in node.children if c.name == part)
        return node

    def path_from(self, file_root):
        names = []
        node = self
        while node is not file_root:
            if node is None:
                raise ValueError("%s is not inside the file it is referenced from" % self.name)
            names.append(node.name)
            node = node.parent
        return "/".join(reversed(names))


class Scene:
    """A scene file: its roots' references start at a root's name."""

    def __init__(self, roots):
        self.root = Node("<scene>")
        for r in roots:
            self.root.add(r)


def resolve(value, file_root):
    if isinstance(value, Ref):
        path = value.node.path_from(file_root)
        text = "@" + path
        if value.component:
            text += "#" + value.component
        return text
    if isinstance(value, Asset):
        return {"asset": value.path}
    if isinstance(value, float):
        return num(value)
    if isinstance(value, (list, tuple)):
        return [resolve(v, file_root) for v in value]
    if isinstance(value, dict):
        return {k: resolve(v, file_root) for k, v in value.items()}
    return value


def node_json(node, file_root):
    out = {}
    if node.template:
        out["template"] = node.template
    out["name"] = node.name
    if node.tag:
        out["tag"] = node.tag
    if not node.active:
        out["active"] = False
    if node.position is not None:
        out["position"] = vec(*node.position)
    if node.euler is not None:
        out["euler"] = vec(*node.euler)
    if node.scale is not None:
        s = node.scale
        out["scale"] = vec(s, s, s) if isinstance(s, (int, float)) else vec(*s)
    if node.overrides:
        out["set"] = resolve(node.overrides, file_root)
    if node.components:
        out["components"] = [resolve(c, file_root) for c in node.components]
    if node.children:
        out["children"] = [node_json(c, file_root) for c in node.children]
    return out


def template_json(root):
    return node_json(root, root)


def scene_json(scene):
    return {"roots": [node_json(r, scene.root) for r in scene.root.children]}


# ---------------------------------------------------------------- JSON text

def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dumps(value, indent=0, width=118):
    """JSON that puts anything fitting on one line on one line."""
    pad = " " * indent
    text = _inline(value)
    if len(text) + indent <= width or not isinstance(value, (list, dict)) or not value:
        return text
    inner = " " * (indent + 2)
    if isinstance(value, list):
        if all(not isinstance(v, (list, dict, str)) for v in value):
            return text
        items = [inner + dumps(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(inner + key + dumps(v, indent + 2, width))
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


class Writer:
    """Writes files below one output folder and remembers what it wrote."""

    def __init__(self, root):
        self.root = root
        self.written = []

    def text(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = text.encode("utf-8")
        self._put(path, data)
        self.written.append(rel)

    def json(self, rel, value):
        self.text(rel, dumps(value) + "\n")

    def keep(self, rel):
        """Counts a file as written without touching it."""
        self.written.append(rel)

    def binary(self, rel, data):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self._put(path, data)
        self.written.append(rel)

    @staticmethod
    def _put(path, data):
        # Leave files that already hold these bytes alone (keeps their dates).
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    return
        with open(path, "wb") as f:
            f.write(data)


# ---------------------------------------------------------------- pictures

def png_bytes(width, height, pixels):
    """An RGBA PNG from a flat list/bytearray of width*height*4 bytes, top row first."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw.extend(pixels[y * stride:(y + 1) * stride])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


class Picture:
    """A float RGBA canvas with straight alpha and 'over' compositing."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def over(self, x, y, color, alpha):
        if alpha <= 0 or x < 0 or y < 0 or x >= self.width or y >= self.height:
            return
        d = self.px[y * self.width + x]
        a = clamp(alpha)
        out_a = a + d[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            d[i] = (color[i] * a + d[i] * d[3] * (1 - a)) / out_a
        d[3] = out_a

    def blit(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                s = other.px[y * other.width + x]
                if s[3] > 0:
                    self.over(ox + x, oy + y, s, s[3])

    def to_png(self):
        data = bytearray()
        for p in self.px:
            for i in range(4):
                data.append(int(round(clamp(p[i]) * 255)))
        return png_bytes(self.width, self.height, data)


def smooth_edge(distance_inside, softness=1.0):
    """Coverage of a pixel whose centre lies `distance_inside` pixels inside an edge."""
    return clamp(0.5 + distance_inside / softness)


def normalize(v):
    length = math.sqrt(sum(x * x for x in v)) or 1.0
    return [x / length for x in v]
