"""Pictures drawn by the generator: the store icon of every goods (one atlas
with a sprite file per icon) and the particle textures of the effects.

The icons are painted from the same looks as the 3D skins (skins.py), so a
cell shows the ball or pin the player gets.
"""

import math

from contentlib import Picture, clamp, normalize, smooth_edge
from skins import BALLS, PINS, pin_variant

ICON = 128
COLUMNS = 7
ATLAS = "Icons/Goods"

# The outline of the engine's built-in pin, (radius, height) as fractions of its height.
PIN_OUTLINE = [
    (0.068, 0.000), (0.080, 0.012), (0.103, 0.050), (0.127, 0.100), (0.148, 0.170), (0.158, 0.250), (0.159, 0.300),
    (0.154, 0.360), (0.136, 0.440), (0.108, 0.520), (0.080, 0.590), (0.064, 0.645), (0.060, 0.680), (0.061, 0.720),
    (0.069, 0.780), (0.080, 0.840), (0.085, 0.890), (0.081, 0.930), (0.070, 0.960), (0.045, 0.985), (0.000, 1.000)]

LIGHT = normalize([-0.45, 0.60, 0.65])
HALF = normalize([LIGHT[0], LIGHT[1], LIGHT[2] + 1.0])


def shade(base, normal, specular, shininess, emission, ambient=0.38):
    nl = max(0.0, sum(normal[i] * LIGHT[i] for i in range(3)))
    nh = max(0.0, sum(normal[i] * HALF[i] for i in range(3)))
    spec = specular * (nh ** min(shininess, 200)) * 1.1
    out = []
    for i in range(3):
        c = base[i] * (ambient + 0.72 * nl) + spec
        if emission:
            c += emission[i] * 1.5
        out.append(clamp(c))
    return out


def in_bands(v, bands):
    return any(b[0] <= v <= b[1] for b in bands)


def soft_ellipse(pic, cx, cy, rx, ry, alpha):
    for y in range(int(cy - ry - 2), int(cy + ry + 3)):
        for x in range(int(cx - rx - 2), int(cx + rx + 3)):
            d = math.sqrt(((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2)
            if d < 1:
                pic.over(x, y, [0.05, 0.10, 0.20], alpha * (1 - d) ** 1.5)


def ring_pixel(b, x, y, cx, cy, radius, front):
    """Colour and coverage of the ball's ring at a pixel (front or back half)."""
    a = math.radians(14)
    px, py = x + 0.5 - cx, cy - (y + 0.5)
    rx = px * math.cos(a) - py * math.sin(a)
    ry = px * math.sin(a) + py * math.cos(a)
    ex, ey = radius * 1.36, radius * 0.34
    f = math.sqrt((rx / ex) ** 2 + (ry / ey) ** 2)
    cover = smooth_edge((0.075 - abs(f - 1)) * ey * 1.6)
    if cover <= 0 or (ry < 0) != front:
        return None, 0
    light = 0.75 + 0.25 * (rx / ex)
    return [clamp(c * light) for c in b["ring"]], cover


def draw_ball(b):
    pic = Picture(ICON, ICON)
    cx, cy, radius = 64.0, 60.0, (41.0 if b["ring"] else 46.0)
    soft_ellipse(pic, 64, 114, 36, 7, 0.35)
    tilt = math.radians(22)
    for y in range(ICON):
        for x in range(ICON):
            if b["ring"]:
                c, cover = ring_pixel(b, x, y, cx, cy, radius, front=False)
                if cover:
                    pic.over(x, y, c, cover)
            dx = (x + 0.5 - cx) / radius
            dy = (cy - (y + 0.5)) / radius
            r = math.sqrt(dx * dx + dy * dy)
            cover = smooth_edge((1 - r) * radius)
            if cover > 0:
                nz = math.sqrt(max(0.0, 1 - min(1.0, r * r)))
                n = [dx, dy, nz]
                # Latitude of the sphere seen a little from above, for the stripes.
                ny_obj = dy * math.cos(tilt) - nz * math.sin(tilt)
                v = math.asin(max(-1.0, min(1.0, ny_obj))) / math.pi + 0.5
                base = b["stripe"] if b["stripe"] and in_bands(v, b["bands"]) else b["color"]
                c = shade(base, n, b["specular"], b["shininess"], b["emission"])
                # A darker rim reads as roundness at small sizes.
                rim = clamp((r - 0.82) / 0.18)
                c = [ch * (1 - 0.25 * rim) for ch in c]
                pic.over(x, y, c, cover * (0.55 + 0.45 * b["alpha"]) if b["alpha"] < 1 else cover)
            if b["ring"]:
                c, cover = ring_pixel(b, x, y, cx, cy, radius, front=True)
                if cover:
                    pic.over(x, y, c, cover)
    return pic


def pin_radius(h):
    if h <= 0:
        return PIN_OUTLINE[0][0]
    for (r0, h0), (r1, h1) in zip(PIN_OUTLINE, PIN_OUTLINE[1:]):
        if h <= h1:
            t = (h - h0) / (h1 - h0) if h1 > h0 else 0
            return r0 + (r1 - r0) * t
    return 0.0


def draw_pin(p):
    pic = Picture(ICON, ICON)
    bottom, height, widen = 116.0, 108.0, 1.45
    soft_ellipse(pic, 64, 116, 30, 6, 0.35)
    for y in range(ICON):
        h = (bottom - (y + 0.5)) / height
        if h < -0.01 or h > 1.01:
            continue
        radius = pin_radius(clamp(h)) * height * widen
        # The rounded head closes the silhouette at the top.
        vertical = min((h + 0.004) * height, (1.0 - h) * height + 2)
        for x in range(ICON):
            dx = x + 0.5 - 64
            cover = min(smooth_edge(radius - abs(dx)), smooth_edge(vertical))
            if cover <= 0 or radius <= 0:
                continue
            nx = clamp(dx / radius, -1, 1)
            n = normalize([nx, 0.12, math.sqrt(max(0.0, 1 - nx * nx))])
            base = p["stripe"] if in_bands(h, p["bands"]) else p["body"]
            c = shade(base, n, p["specular"], p["shininess"], p["emission"])
            pic.over(x, y, c, cover * (0.6 + 0.4 * p["alpha"]) if p["alpha"] < 1 else cover)
    return pic


def goods_icons():
    """The atlas picture and the sprite rect of every goods id."""
    looks = [("ball", b) for b in BALLS] + [("pin", pin_variant(p, 0)) for p in PINS]
    rows = (len(looks) + COLUMNS - 1) // COLUMNS
    atlas = Picture(COLUMNS * ICON, rows * ICON)
    for i, (kind, look) in enumerate(looks):
        icon = draw_ball(look) if kind == "ball" else draw_pin(look)
        x, y = (i % COLUMNS) * ICON, (i // COLUMNS) * ICON
        atlas.blit(icon, x, y)
    # One pixel in from each side, so filtering never reaches a neighbour.
    return atlas, icon_rects()


# ---------------------------------------------------------------- particle textures

def star_texture(size=64):
    pic = Picture(size, size)
    c = size / 2
    outer, inner = size * 0.46, size * 0.2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, c - (y + 0.5)
            r = math.hypot(dx, dy)
            a = (math.atan2(dy, dx) - math.pi / 2) % (2 * math.pi / 5)
            t = abs(a / (2 * math.pi / 5) * 2 - 1)  # 1 at a point, 0 between points
            edge = inner + (outer - inner) * t ** 1.6
            pic.over(x, y, [1, 1, 1], smooth_edge(edge - r, 1.2))
    return pic


def soft_texture(size=64):
    pic = Picture(size, size)
    c = size / 2
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
            if r < 1:
                pic.over(x, y, [1, 1, 1], (1 - r) ** 2)
    return pic


def confetti_texture(size=64):
    pic = Picture(size, size)
    hw, hh, round_r = size * 0.40, size * 0.24, size * 0.06
    c = size / 2
    for y in range(size):
        for x in range(size):
            qx = abs(x + 0.5 - c) - (hw - round_r)
            qy = abs(y + 0.5 - c) - (hh - round_r)
            d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_r
            pic.over(x, y, [1, 1, 1], smooth_edge(-d, 1.2))
    return pic


def spark_texture(size=64):
    pic = Picture(size, size)
    c = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = abs(x + 0.5 - c) / c, abs(y + 0.5 - c) / c
            cross = max(math.exp(-dx * 28) * (1 - dy), math.exp(-dy * 28) * (1 - dx))
            glow = max(0.0, 1 - math.hypot(dx, dy) * 2.2) ** 2
            pic.over(x, y, [1, 1, 1], clamp(cross + glow))
    return pic


# Block letters for the labels painted on pieces, 5 wide and 7 high.
LETTERS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
}


def label_texture(text, background, ink, size=128):
    """A square face of a crate: `background`, with `text` in block letters
    across its middle and a darker rim, so every face reads the same."""
    pic = Picture(size, size)
    rim = [c * 0.7 for c in background]
    for y in range(size):
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            pic.over(x, y, rim if edge < size * 0.06 else background, 1)
    cell = max(1, size // (6 * len(text) + 2))
    width = (6 * len(text) - 1) * cell
    ox, oy = (size - width) // 2, (size - 7 * cell) // 2
    for i, ch in enumerate(text):
        rows = LETTERS[ch]
        for r, row in enumerate(rows):
            for c, on in enumerate(row):
                if on != "#":
                    continue
                for dy in range(cell):
                    for dx in range(cell):
                        # Rows of the picture run down the face, as its texture is read.
                        pic.over(ox + (6 * i + c) * cell + dx, oy + r * cell + dy, ink, 1)
    return pic


def tnt_texture():
    return label_texture("TNT", [0.86, 0.16, 0.12], [1.0, 0.94, 0.78])


def write(w, draw=True):
    """Writes the pictures; with draw off, keeps the PNGs already there (a quick run)."""
    textures = [("Textures/Fx/Star.png", star_texture), ("Textures/Fx/Soft.png", soft_texture),
                ("Textures/Fx/Confetti.png", confetti_texture), ("Textures/Fx/Spark.png", spark_texture),
                ("Textures/Pieces/TNT.png", tnt_texture)]
    if draw:
        atlas, rects = goods_icons()
        w.binary(ATLAS + ".png", atlas.to_png())
        for path, make in textures:
            w.binary(path, make().to_png())
    else:
        rects = icon_rects()
        w.keep(ATLAS + ".png")
        for path, _ in textures:
            w.keep(path)
    for i, r in enumerate(rects):
        w.json("%s/%d.sprite.json" % (ATLAS, i), {"texture": ATLAS, "rect": r})


def icon_rects():
    return [[(i % COLUMNS) * ICON + 1, (i // COLUMNS) * ICON + 1, ICON - 2, ICON - 2] for i in range(len(BALLS) + len(PINS))]


def icon_sprite(goods_id):
    return "%s/%d" % (ATLAS, goods_id)
