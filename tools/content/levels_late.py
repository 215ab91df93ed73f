"""The later small levels, Small/51-100: machines that no single swipe
solves. Most join two machines the player has met alone, one on each half
of the stage: a ball in a V that swings in when its far rope goes, and a
ball dropped on a piece. Each rope has its turn: cut everything at once, or
the V's near rope first, and the V's ball drops into its pit. The breathers
after a boss are one V on its own; one level holds its ball on three ropes,
one hooks it in a ring."""

import math

import pieces
from contentlib import Ref
from levels import FLOOR, cut, ring_fall, tnt, wood_box

HOOK_Y = 13.5


def lowest(inner, ball, hook_y):
    """The height of a V's ball centre at the bottom of its swing on the rope from `inner`."""
    length = ((ball[0] - inner) ** 2 + (hook_y - ball[1] - 1.1) ** 2) ** 0.5
    return hook_y - length - 1.1


def path_y(inner, low, x, hook_y=HOOK_Y):
    """The height of the swinging ball's centre over x on its rope from (inner, hook_y)."""
    radius = hook_y - low
    return hook_y - (radius ** 2 - (x - inner) ** 2) ** 0.5


def v_station(b, inner, outer, ball, hook_y=HOOK_Y, pit=True, outer_y=None):
    """A ball in a V: hooks at x `outer` and `inner` (signed: the V's side is
    the outer hook's), the ball at `ball`. Cut the outer rope and it swings
    in on the inner one; cut both and it drops into the pit under it. The
    outer hook hangs lower (`outer_y`): cut the near rope first and the ball
    only sways out over the pit.
    Returns (outer rope, inner rope, the height of the swing's bottom)."""
    if outer_y is None:
        outer_y = hook_y - 2.0
    _, (o, i) = b.hang(ball[0], ball[1], (outer, outer_y), (inner, hook_y))
    if pit:
        s = 1 if outer > 0 else -1
        near = ball[0] - s * 1.45
        left, right = sorted((near, s * 8.3))
        b.cup("Pit" + ("Left" if s < 0 else "Right"), left, right, 2.2)
    return o, i, lowest(inner, ball, hook_y)


def swing_table(b, inner, low, count=3, gap=1.1, name="Table", width=(1.9, 1.7), drop=1.9):
    """A table under a V's inner hook, its pins in the swing's path; the pins and the table's top."""
    s = 1 if inner > 0 else -1
    top = low - drop
    left, right = sorted((inner - s * width[0], inner + s * width[1]))
    b.table(name, left, right, top)
    first = inner - gap * (count - 1) / 2
    return b.row(first, top, count, gap), top


def drop(b, x, ball_y, hook_y=13.4):
    """A ball on one rope straight over x; its rope."""
    ball = b.ball(x, ball_y)
    return b.rope((x, hook_y), ball)


def car_on(b, top, bottom, x, name="Car"):
    """A car standing upright on its wheels on the slope from `top` to `bottom`, at x."""
    slope = b.ramp("Slope" + name[3:], top, bottom)
    lift = pieces.WHEEL_RADIUS + 0.4 + 0.05
    angle = math.degrees(math.atan2(bottom[1] - top[1], bottom[0] - top[0]))
    if abs(angle) > 90:  # the slope drawn right to left: the car's up is still up
        angle -= 180 if angle > 0 else -180
    nx, ny = -math.sin(math.radians(angle)), math.cos(math.radians(angle))
    return pieces.place(b, "Car", name, x + nx * lift, slope(x) + ny * lift, angle=angle), slope


def frozen_row(b, x0, base_y, count, gap=1.1):
    return [b.pin(x0 + i * gap, base_y, frozen=True) for i in range(count)]


def cross(b, x, y, pins_, name="Block_X"):
    return pieces.place(b, "Block_X", name, x, y, fields={"allBowlings": [Ref(p, "RigidBody") for p in pins_]})


# ---------------------------------------------------------------- the ring
#
# A ball falling through a ring is hooked there on a new rope from the ring's
# hook, set up and to the side so that the fall turns into a swing.


def late_ring_throw(b):
    b.stage()
    rope = ring_fall(b, 6.0, 13.8, 1.0, (2.0, 5.0))
    b.cup("Pit", -1.0, 5.0, 1.6)
    b.table("Shelf", -8.3, -4.4, -1.0)
    b.row(-7.6, -1.0, 3, 1.1)
    return b, "The ring hooks the falling ball and swings it left; cut the ring's rope as it rises to reach the shelf.", [
        cut(b, rope, 60, 0.5)]


# ---------------------------------------------------------------- single machines: the breathers after a boss


def late_v_crate(b):
    b.stage()
    o, i, low = v_station(b, 2.6, 7.2, (6.4, 5.6), 13.4)
    top = low - 0.9
    b.table("Table", -1.8, 4.0, top)
    tnt(b, 2.6, top)
    b.row(1.2, top, 3, -1.1)
    return b, "A breather: the far rope swings the ball into the TNT on the table, and its blast does the rest.", [
        cut(b, o, 60, 0.5)]


def late_v_mini(b):
    b.stage()
    o, i, low = v_station(b, 2.8, 7.0, (6.0, 4.8), 13.4)
    top = low - 1.9
    b.table("Table", -3.4, 4.4, top)
    b.mini_balls([(2.0, top + 0.67)])
    b.row(0.9, top, 3, -0.9)
    return b, "A breather: the swing drives the mini ball along the table into the pins.", [cut(b, o, 60, 0.5)]


def late_v_cross(b):
    b.stage()
    o, i, low = v_station(b, -2.4, -7.2, (-6.4, 4.6), 13.6)
    top = low - 1.9
    b.table("Table", -1.6, 3.6, top)
    pins_ = frozen_row(b, -0.4, top, 3, 1.1)
    cross(b, -3.2, path_y(-2.4, low, -3.2, 13.6), pins_)
    return b, "A breather: the pins are frozen until the swing passes the red cross, just before it reaches them.", [
        cut(b, o, 60, 0.5)]


def late_three_ropes(b):
    b.stage()
    _, (left, top_, right) = b.hang(1.6, 4.6, (-3.8, 12.6), (1.6, 13.8), (7.0, 11.8))
    b.cup("Pit", -0.8, 4.0, 1.8)
    b.table("Table", -8.3, -3.0, 0.8)
    b.row(-6.2, 0.8, 3, 1.1)
    return b, "Three ropes hold the ball over the pit: let the right one go, then the top one, and it swings onto the left table.", [
        cut(b, right, 60, 0.5), cut(b, top_, 110, 0.5)]


def late_v_king(b):
    b.stage()
    o, i, low = v_station(b, 3.4, 7.6, (6.8, 4.2), 13.4)
    top = low - 1.9
    b.table("Table", 0.8, 5.2, top)
    b.pin(3.4, top, template="Pieces/KingTarget")
    b.row(2.3, top, 1)
    b.row(4.5, top, 1)
    return b, "A breather: the king pin is heavy, but a full swing from the V still knocks it over with its two guards.", [
        cut(b, o, 60, 0.5)]


def late_king_domino(b):
    b.stage()
    o, i, low = v_station(b, -3.6, -7.2, (-6.6, 5.2), 11.2, outer_y=9.8)
    top = low - 1.9
    b.table("Table", -6.2, -3.5, top)
    b.pin(-4.0, top, template="Pieces/KingTarget")
    b.table("Low", -2.2, 3.2, -1.2)
    b.row(-1.2, -1.2, 3, 0.8)
    return b, "A twist: the tall king pin is the domino; the swing throws it off its table into the low table's pins.", [
        cut(b, o, 60, 0.5)]


# ---------------------------------------------------------------- two machines side by side
#
# Each half of the stage holds one machine the player has met: a V that
# swings its ball in on its near rope (cutting its near rope first, or both
# ropes, loses the ball in its pit), or a ball dropped on a piece. `s` is the
# half: 1 right, -1 left; the numbers are the right half's. A wall between
# the halves keeps what one machine throws out of the other. Each level sets
# its own V (hooks, ball) and stands its other machine where it likes, on the
# stage or on a raised step, so that no two levels share a frame.


class V:
    """A V's numbers for the right half: near hook x `inner` at `hook`, far hook
    x `outer` at `outer_y` (lower), the ball at (bx, by)."""

    def __init__(self, inner=3.2, outer=7.4, bx=6.6, by=4.0, hook=13.4, outer_y=None):
        self.inner, self.outer, self.bx, self.by, self.hook = inner, outer, bx, by, hook
        self.outer_y = hook - 2.0 if outer_y is None else outer_y


def hang_v(b, s, v):
    o, _, low = v_station(b, s * v.inner, s * v.outer, (s * v.bx, v.by), v.hook, outer_y=v.outer_y)
    return o, low


def st_v_table(b, s, v):
    o, low = hang_v(b, s, v)
    swing_table(b, s * v.inner, low, 3, 1.0, name="Table" + side_name(s))
    return o, low


def st_v_tnt(b, s, v):
    o, low = hang_v(b, s, v)
    top = low - 0.9
    b.table("Table" + side_name(s), *sorted((s * (v.inner - 2.2), s * (v.inner + 1.4))), top)
    tnt(b, s * v.inner, top)
    b.row(s * (v.inner - 1.4), top, 1)
    b.row(s * (v.inner + 1.2), top, 1)
    return o, low


def st_v_mini(b, s, v):
    o, low = hang_v(b, s, v)
    top = low - 1.9
    b.table("Table" + side_name(s), *sorted((s * (v.inner - 2.6), s * (v.inner + 1.6))), top)
    b.mini_balls([(s * (v.inner - 0.8), top + 0.67)])
    b.row(s * (v.inner - 1.8), top, 1)
    return o, low


def st_v_cross(b, s, v):
    o, low = hang_v(b, s, v)
    top = low - 1.9
    b.table("Table" + side_name(s), *sorted((s * (v.inner - 3.0), s * (v.inner - 0.2))), top)
    pins_ = [b.pin(s * (v.inner - d), top, frozen=True) for d in (0.8, 1.9)]
    x = s * (v.inner + 1.0)
    cross(b, x, path_y(s * v.inner, low, x, v.hook), pins_, name="Block_X" + side_name(s))
    return o, low


def st_v_king(b, s, v):
    o, low = hang_v(b, s, v)
    top = low - 1.9
    b.table("Table" + side_name(s), *sorted((s * (v.inner - 2.0), s * (v.inner + 1.8))), top)
    b.pin(s * v.inner, top, template="Pieces/KingTarget")
    b.row(s * (v.inner - 1.1), top, 1)
    return o, low


def st_v_gold(b, s, v):
    o, low = hang_v(b, s, v)
    crate = low - 0.3
    b.table("Table" + side_name(s), *sorted((s * (v.inner - 1.4), s * (v.inner + 2.0))), crate - pieces.TNT_SIZE)
    tnt(b, s * (v.inner + 0.2), crate - pieces.TNT_SIZE)
    b.pin(s * (v.inner + 0.2), crate, template="Pieces/GoldPin")
    b.row(s * (v.inner - 1.0), crate - pieces.TNT_SIZE, 1)
    return o, low


def st_v_lucky(b, s, v):
    b.flag("isLuckBoxLevel")
    o, low = hang_v(b, s, v)
    swing_table(b, s * v.inner, low, 2, 1.2, name="Table" + side_name(s))
    x = s * (v.inner + 1.4)
    pieces.place(b, "LuckyBox", "LuckyBox", x, path_y(s * v.inner, low, x, v.hook) + 0.3)
    return o, low


def step(b, s, floor):
    """A raised step under the half's machine: its top is the machine's floor."""
    if floor > FLOOR:
        b.block("Step" + side_name(s), *sorted((s * 0.5, s * 8.3)), floor)


def st_drop_tnt(b, s, c=5.4, floor=FLOOR):
    step(b, s, floor)
    tnt(b, s * c, floor)
    b.row(s * (c - 1.8), floor, 2, -s * 1.0)
    return drop(b, s * c, floor + 9.2, min(13.4, floor + 19.6))


def st_drop_cube(b, s, c=3.6, floor=FLOOR):
    step(b, s, floor)
    pieces.place(b, "BlueCube", "BlueCube" + side_name(s), s * c, floor + 5.0)
    b.row(s * (c + 0.8), floor, 3, -s * 0.8)
    return drop(b, s * c, floor + 9.0, min(13.4, floor + 19.8))


def st_drop_car(b, s, c=6.2, floor=FLOOR, rise=4.0, foot=2.4):
    car_on(b, (s * 8.3, FLOOR + rise), (s * foot, FLOOR), s * c, name="Car" + side_name(s))
    b.row(s * (foot - 1.3), FLOOR, 2, -s * 0.9)
    return drop(b, s * c, 1.8 + (c - 6.2) * rise / (8.3 - foot), 12.8)


def st_drop_zone(b, s, c=6.2, floor=FLOOR):
    step(b, s, floor)
    pieces.place(b, "QAddForceMenu", "QAddForceMenu" + side_name(s), s * c, floor + 1.6,
                 fields={"dir": [-s * 110, 0, 0]})
    b.row(s * (c - 2.6), floor, 3, -s * 1.1)
    return drop(b, s * c, floor + 10.0, min(13.0, floor + 19.8))


def st_drop_tnt_table(b, s, c=6.2, floor=FLOOR):
    top = floor + 6.0
    b.table("Shelf" + side_name(s), *sorted((s * (c + 1.2), s * (c - 3.2))), top)
    tnt(b, s * c, top)
    b.row(s * (c - 1.4), top, 2, -s * 1.1)
    return drop(b, s * c, top + 4.0, min(13.0, top + 14.0))


def st_slide_king(b, s, c=7.0, floor=FLOOR):
    step(b, s, floor)
    slide = b.ramp("Slide" + side_name(s), (s * 8.3, floor + 3.5), (s * 3.6, floor))
    r = b.rope((s * c, min(13.0, floor + 20.0)), b.ball_over(slide, s * c))
    b.pin(s * 2.6, floor, template="Pieces/KingTarget")
    b.row(s * 1.4, floor, 1)
    return r


def lone_cut(b, rope, frame):
    """A swipe across `rope` alone: at its middle if that crosses no other, else nearer its hook, shorter."""
    for t, half in ((0.5, 1.4), (0.4, 1.0), (0.3, 0.9), (0.6, 1.0), (0.25, 0.7), (0.7, 0.8)):
        swipe = cut(b, rope, frame, t, half=half)
        if [id(r) for r in b.find_lines(swipe.segment)] == [id(rope)]:
            return swipe
    return cut(b, rope, frame, 0.5)


EYE = (0.0, 11.2, -33.31)  # the camera, as levels.py tells


def unshare_faces(b, gap=0.04):
    """Walls and pits that happen to share a face with a table leg, a step or
    another wall flicker where the camera sees it: such a wall moves a hair
    off it (sideways, lower or thinner)."""
    def bounds(n):
        (x, y, _), (sx, sy, sz) = n.position, n.scale
        return [(x - sx / 2, x + sx / 2), (y - sy / 2, y + sy / 2), (-sz / 2, sz / 2)]

    boxes = [n for n in b.root.children if n.scale and n.position and not (n.euler or (0, 0, 0))[2] and n.name != "Floor"
             and any(c.get("type") == "BoxCollider" for c in n.components if isinstance(c, dict))]
    for wall in [n for n in boxes if n.name == "Middle" or n.name.startswith("Pit")]:
        for other in boxes:
            if other is wall:
                continue
            a, o = bounds(wall), bounds(other)
            for axis in range(3):
                for side in range(2):
                    if abs(a[axis][side] - o[axis][side]) > 1e-3:
                        continue
                    if (EYE[axis] - a[axis][side]) * (1 if side else -1) <= 0:
                        continue  # a face turned away from the camera is never drawn
                    if not all(min(a[k][1], o[k][1]) - max(a[k][0], o[k][0]) > 1e-3 for k in range(3) if k != axis):
                        continue
                    x, y, z = wall.position
                    sx, sy, sz = wall.scale
                    if axis == 0:
                        wall.position = (x + (gap if side else -gap), y, z)
                    elif axis == 1:
                        wall.position, wall.scale = (x, y - gap / 2, z), (sx, sy - gap, sz)
                    else:
                        wall.scale = (sx, sy, sz - 2 * gap)
                    a = bounds(wall)


def side_name(s):
    return "Right" if s > 0 else "Left"


V_SAYS = {
    "st_v_table": "the V's far rope swings its ball through the %s table",
    "st_v_tnt": "the V's far rope swings its ball into the TNT on the %s table",
    "st_v_mini": "the V's far rope swings its ball into the mini ball, which rolls on into the %s pin",
    "st_v_cross": "the %s pins stay frozen until the V's swing passes the red cross",
    "st_v_king": "only a full swing from the V topples the %s king pin",
    "st_v_lucky": "the V's swing takes the lucky box on its way to the %s table [side: LuckyBox]",
    "st_v_gold": "the gold pin never sets the %s crate off: the V's swing must",
}
OTHER_SAYS = {
    "st_drop_tnt": "the lone ball falls on the TNT between the %s pins",
    "st_drop_cube": "the lone ball knocks the blue cube down on the %s pins",
    "st_drop_car": "the lone ball lands on the car, which rolls into the %s pins",
    "st_drop_zone": "the zone shoots the lone ball into the %s pins",
    "st_drop_wood": "the lone ball breaks the wood box and its plank drops the %s pins",
    "st_drop_tnt_table": "the lone ball sets off the TNT on the %s shelf",
    "st_slide_king": "the lone ball rolls down the %s slope into the king pin",
}


def combo(v_piece, v_side, other, v=None, first="v", under=False, **where):
    """A level of two machines: the V of kind `v_piece` on `v_side`, `other` on the other half
    (`under`: a wall that would stand in the V's table stands under it, not beside it)."""
    v = v or V()
    sides = {1: "right", -1: "left"}
    idea = (V_SAYS[v_piece.__name__] % sides[v_side]) + "; " + (OTHER_SAYS[other.__name__] % sides[-v_side]) + "."
    idea = idea[0].upper() + idea[1:]

    def make(b):
        b.stage()
        o, low = v_piece(b, v_side, v)
        r = other(b, -v_side, **where)
        # The car's pins fall towards the middle: there the wall stands back on the V's side.
        x = v_side * 0.9 if other is st_drop_car else 0.0
        top = max(low - 1.0, where.get("floor", FLOOR) + 2.0)
        table = next(n for n in b.root.children if n.name == "Table" + side_name(v_side))
        near = table.position[0] - v_side * table.scale[0] / 2  # the table's end nearer the middle
        if (x - near) * v_side > -0.6:
            # The wall would stand in the V's table: it stands beside the table's end, or under it.
            beside = near - v_side * 0.4
            pins_ = [p.position[0] for p in b.targets.children if p.position[0] * v_side < 0]
            if not under and all(abs(px - beside) > 0.7 for px in pins_):
                x = beside
            else:
                top = table.position[1] - table.scale[1] / 2
        b.wall("Middle", x, top)
        unshare_faces(b)
        ropes = [o, r] if first == "v" else [r, o]
        return b, idea, [lone_cut(b, ropes[0], 60), lone_cut(b, ropes[1], 110)]
    make.__name__ = "late_%s_%s_%s" % (v_piece.__name__[3:], "r" if v_side > 0 else "l", other.__name__[3:])
    return make


R, L = 1, -1


# 51-66: two ropes cut apart, a V swung first and dropped later, the throw; a breather between
# Small/3n+1 follows Boss/n: 52, 55, 58, 61 and 79 are a single V, one swipe, and
# 64 a ring; the others are two machines, each with its own rope.
LEVELS = [
    combo(st_v_table, L, st_drop_tnt, V(3.1, 6.2, 5.6, 5, 12.3, 10), c=4.9, floor=-4.6),  # 51
    late_v_crate,  # 52
    combo(st_v_king, R, st_drop_zone, V(4.2, 7.5, 7.1, 3.5, 12.7, 10.1), c=6.3, floor=FLOOR),  # 53
    combo(st_v_mini, L, st_slide_king, V(3, 6.3, 5.5, 3.1, 12.3, 11.1), c=6.8, floor=-4.6),  # 54
    late_v_mini,  # 55
    combo(st_v_cross, R, st_drop_tnt, V(3, 7.6, 7, 3, 12.7, 10.8), c=5.6, floor=-4.6),  # 56
    combo(st_v_king, L, st_drop_tnt_table, V(3.3, 6.7, 6.4, 5.8, 13.4, 11.3), c=6.8, floor=FLOOR),  # 57
    late_v_cross,  # 58
    late_three_ropes,  # 59
    combo(st_v_gold, R, st_drop_cube, V(2.8, 6.5, 5.5, 7, 13.7, 12.1), c=5, floor=FLOOR, first="other"),  # 60
    late_v_king,  # 61
    combo(st_v_lucky, L, st_drop_tnt, V(2.5, 6.8, 6.4, 7, 13.3, 11.6), c=4.8, floor=-5.8),  # 62
    combo(st_v_table, R, st_drop_cube, V(4.3, 7.3, 7.1, 4, 13.8, 12.5), c=5.6, floor=FLOOR, first="other"),  # 63
    late_ring_throw,  # 64
    combo(st_v_cross, R, st_drop_cube, V(2.8, 7.4, 6.4, 3.2, 12.5, 11), c=4.1, floor=FLOOR, first="other"),  # 65
    combo(st_v_mini, R, st_drop_tnt, V(4.2, 7.4, 6.7, 6.7, 13, 10.9), c=5.7, floor=-5.8),  # 66
    combo(st_v_cross, L, st_drop_zone, V(3, 7.4, 7.1, 5.5, 12.4, 10.1), c=5.8, floor=-4.6),  # 67
    combo(st_v_king, R, st_slide_king, V(3.5, 6.9, 6.6, 3.1, 13.4, 11.7), c=6.5, floor=-5.8),  # 68
    combo(st_v_gold, L, st_drop_car, V(3.8, 6.9, 6.7, 5, 13.5, 11.5), c=5.9, rise=3.9, foot=2.6, first="other"),  # 69
    combo(st_v_lucky, R, st_drop_tnt_table, V(2.9, 7.5, 7, 2.9, 12.6, 10.7), c=6.2, floor=FLOOR),  # 70
    combo(st_v_table, L, st_drop_car, V(3.3, 6.7, 6, 3.4, 13.3, 10.4), c=5.7, rise=3.2, foot=2.4, first="other"),  # 71
    combo(st_v_lucky, L, st_slide_king, V(2.5, 6.6, 6.3, 5.1, 12.5, 9.9), c=7.2, floor=-5.8),  # 72
    combo(st_v_tnt, R, st_drop_tnt_table, V(2.7, 6.5, 5.6, 6, 12.8, 10.5), c=6.9, floor=FLOOR),  # 73
    combo(st_v_mini, R, st_drop_tnt, V(3.1, 7.3, 6.4, 5.7, 13.7, 12.4), c=6.5, floor=-4.6),  # 74
    combo(st_v_cross, R, st_drop_cube, V(2.7, 7.2, 6.2, 6.6, 13.8, 12.4), c=5.5, floor=FLOOR, first="other"),  # 75
    combo(st_v_king, L, st_drop_tnt, V(4.2, 7.6, 7.1, 3.9, 13.3, 11.3), c=4.7, floor=-4.6),  # 76
    combo(st_v_gold, R, st_drop_zone, V(3, 6.7, 6.3, 5.5, 12.8, 10.1), c=6.3, floor=FLOOR),  # 77
    combo(st_v_lucky, L, st_slide_king, V(3, 7.6, 6.8, 6.8, 13.5, 11.6), c=6.5, floor=FLOOR),  # 78
    late_king_domino,  # 79
    combo(st_v_tnt, L, st_slide_king, V(3.7, 6.8, 6.5, 3.4, 13.3, 11), c=7.1, floor=FLOOR),  # 80
    combo(st_v_mini, R, st_drop_car, V(4.1, 7.2, 6.9, 5.3, 12.8, 11.3), c=6.8, rise=4, foot=3.1, first="other"),  # 81
    combo(st_v_cross, L, st_drop_tnt_table, V(2.9, 7.5, 6.4, 4.6, 12.2, 10), c=6.9, floor=-5.8),  # 82
    combo(st_v_king, R, st_drop_cube, V(3, 7.5, 6.7, 6, 13.5, 11.4), c=4.1, floor=-5.8, first="other"),  # 83
    combo(st_v_lucky, R, st_drop_tnt, V(2.7, 7.5, 7.1, 4.7, 13.4, 11.8), c=5.7, floor=-4.6),  # 84
    combo(st_v_lucky, R, st_drop_tnt, V(3.1, 7.5, 6.9, 4.6, 13.7, 10.7), c=6.3, floor=-5.8),  # 85
    combo(st_v_table, R, st_slide_king, V(2.6, 6.3, 5.9, 3.9, 13, 10.9), c=6.7, floor=-5.8),  # 86
    combo(st_v_tnt, R, st_drop_tnt, V(4, 7.3, 6.8, 4.5, 12.7, 10.9), c=4.7, floor=FLOOR),  # 87
    combo(st_v_mini, L, st_drop_zone, V(3.2, 6.3, 5.6, 3.6, 13.4, 11.8), c=6.4, floor=-5.8),  # 88
    combo(st_v_cross, R, st_slide_king, V(2.7, 7.3, 6.3, 4.7, 13.7, 11.7), c=6.7, floor=FLOOR, under=True),  # 89
    combo(st_v_king, L, st_drop_car, V(3.3, 6.8, 6.6, 6.6, 12.9, 11.5), c=5.5, rise=3.1, foot=2.5, first="other"),  # 90
    combo(st_v_gold, R, st_drop_tnt_table, V(2.6, 5.9, 5.6, 4.2, 12.9, 11.7), c=6, floor=-4.6),  # 91
    combo(st_v_lucky, L, st_drop_cube, V(2.9, 7.4, 6.6, 3.7, 13, 10.7), c=3.1, floor=-5.8, first="other"),  # 92
    combo(st_v_table, R, st_drop_tnt_table, V(4.1, 7.2, 6.6, 6.7, 13.6, 11.8), c=6.4, floor=-4.6),  # 93
    combo(st_v_gold, R, st_drop_cube, V(3.5, 6.6, 6.2, 4.9, 13.6, 11.3), c=5.4, floor=-4.6, first="other"),  # 94
    combo(st_v_mini, R, st_drop_tnt_table, V(3.9, 7.3, 6.9, 5.1, 12.7, 10.3), c=5.9, floor=-5.8),  # 95
    combo(st_v_cross, L, st_drop_tnt, V(2.9, 7, 6.7, 4, 13.8, 11.6), c=4.7, floor=-5.8),  # 96
    combo(st_v_king, R, st_drop_zone, V(2.7, 7.6, 6.5, 2.9, 13.7, 11.5), c=6.3, floor=-5.8),  # 97
    combo(st_v_gold, L, st_slide_king, V(4.2, 7.6, 6.9, 4.6, 12.5, 10.4), c=7.2, floor=-5.8),  # 98
    combo(st_v_lucky, R, st_drop_car, V(3, 7.2, 6.9, 4.5, 12.3, 10.1), c=6.5, rise=3.6, foot=3, first="other"),  # 99
    combo(st_v_table, L, st_slide_king, V(3, 6.8, 5.6, 6.6, 12.9, 11.1), c=7.1, floor=-4.6),  # 100
]
