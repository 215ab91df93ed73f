"""The later small levels, Small/51-100: machines that no single swipe
solves. Each level joins two or three small machines the player has met
alone (a ball in a V that swings in when its far rope goes, a ball dropped
on a piece, a swing let go at its moment), so that each rope has its turn:
cutting everything at once drops the V's ball into its pit, and cutting in
the wrong order spends a piece before its ball arrives."""

import math

import pieces
from contentlib import Node, Ref
from levels import FLOOR, Swipe, cut, mirrored
import levels_small as small

HOOK_Y = 13.5


def tnt(b, x, y):
    count = 1 + sum(c.name.startswith("TNT") for c in b.root.children)
    return pieces.place(b, "TNT", "TNT (%d)" % count, x, y + pieces.TNT_SIZE / 2)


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


def ring_fall(b, x, hook_y, ring_y, ring_hook):
    """A ball on a rope straight over a ring on its fall; the rope."""
    ball = b.ball(x, ring_y + 7.0)
    rope = b.rope((x, hook_y), ball)
    b.circle((x, ring_y), ring_hook, ball)
    return rope


def wood_box(b, x, top):
    """A wood box standing on `top` with its hinged plank on its right; the plank's hinge x and top."""
    pieces.place(b, "WoodBox", "WoodBox (%d)" % (1 + sum(c.name.startswith("WoodBox") for c in b.root.children)),
                 x, top + pieces.WOOD_BOX / 2)
    return x + pieces.WOOD_BOX / 2 + pieces.PLANK_GAP, top + pieces.WOOD_BOX - 0.15 + 0.14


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


def heavy(b, x, y, mass=30):
    """A ball that keeps its own mass (the level must say isUnUseDefaultMass)."""
    b.balls += 1
    b.note(x, y, 1.15)
    return b.root.add(Node("Ball (%d)" % b.balls, template="Pieces/Ball", position=(x, y, 0),
                           overrides={".#RigidBody": {"mass": mass}}))


# ---------------------------------------------------------------- two Vs
#
# Each ball hangs in its own V, the V's two hooks level. Cutting its outer rope
# swings its ball in on the inner one, through what waits under the inner
# hook. A straight stroke that crosses one outer rope and no inner one enters
# that V from outside and leaves it over its hooks, going up: it can never
# come down into the other V, so the two balls take two swipes. A wall in the
# middle keeps each ball, and what it knocks, on its own side.


def twin_v(b, inner=3.5, outer=7.6, ball=(6.8, 3.5), wall=4.2, hook_y=HOOK_Y, pits=True, right=None):
    """Builds the two Vs (the right one as `right` {inner, outer, ball,
    hook_y} says, else the left one's mirror); returns (left outer, left
    inner, right inner, right outer) ropes and the height of the balls'
    lowest point (the left one's when they differ)."""
    b.stage()
    r = dict(inner=inner, outer=outer, ball=ball, hook_y=hook_y)
    r.update(right or {})
    bx, by = ball
    _, (lo, li) = b.hang(-bx, by, (-outer, hook_y), (-inner, hook_y))
    rbx, rby = r["ball"]
    _, (ri, ro) = b.hang(rbx, rby, (r["inner"], r["hook_y"]), (r["outer"], r["hook_y"]))
    if wall:
        b.wall("Middle", 0.0, wall)
    if pits:
        # A ball cut loose from both its ropes drops out of play.
        b.cup("PitLeft", -8.3, -5.6, 2.2)
        b.cup("PitRight", 5.6, 8.3, 2.2)
    b.right_low = lowest(r["inner"], r["ball"], r["hook_y"])
    return (lo, li, ri, ro), lowest(inner, ball, hook_y)


def lowest(inner, ball, hook_y):
    length = ((ball[0] - inner) ** 2 + (hook_y - ball[1] - 1.1) ** 2) ** 0.5
    return hook_y - length - 1.1


def twin_pins(b, side, low, count=3, gap=1.1, inner=3.5):
    """A table under one V's inner hook, its pins in the swing's path."""
    s = -1 if side < 0 else 1
    top = low - 1.9
    left, right = sorted((s * (inner - 1.9), s * (inner + 1.7)))
    b.table("Table" + ("Left" if s < 0 else "Right"), left, right, top)
    first = s * inner - gap * (count - 1) / 2
    return b.row(first, top, count, gap), top


def path_y(inner, low, x, hook_y=HOOK_Y):
    """The height of the swinging ball's centre over x on its inner rope."""
    radius = hook_y - low
    return hook_y - (radius ** 2 - (x - inner) ** 2) ** 0.5


def late_twin_tables(b):
    (lo, li, ri, ro), low = twin_v(b)
    twin_pins(b, -1, low)
    twin_pins(b, 1, low)
    return b, "Two balls, each in its own V: cut each outer rope, one swipe for each side.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_ten(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.9, ball=(7.1, 3.0), hook_y=12.6, wall=3.2)
    top = low - 1.9
    b.table("TableLeft", -6.0, -1.0, top)
    b.table("TableRight", 1.0, 6.0, top)
    b.row(-5.6 + 0.4, top, 5, 0.85)
    b.row(5.2, top, 5, -0.85)
    return b, "Ten pins, five a side: each V's ball takes its own five, one swipe each.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_steps(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.2, ball=(6.6, 3.2), hook_y=12.4, wall=5.8,
                                   right=dict(inner=3.6, ball=(6.8, 6.4), hook_y=13.8))
    top = low - 1.9
    b.table("TableLeft", -5.0, -1.2, top)
    b.row(-4.3, top, 3, 1.1)
    top = b.right_low - 1.9
    b.table("TableRight", 1.6, 5.2, top)
    b.row(2.5, top, 3, 1.1)
    return b, "One V hangs low, the other high, their tables to match: two sides, two swipes.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_high(b):
    (lo, li, ri, ro), low = twin_v(b, inner=2.8, outer=7.4, ball=(6.2, 7.0), hook_y=13.8, wall=6.0)
    twin_pins(b, -1, low, 3, 1.0, inner=2.8)
    twin_pins(b, 1, low, 3, 1.0, inner=2.8)
    return b, "Short Vs high up over tall tables: each swing clears its own table.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_heavy(b):
    b.flag("isUnUseDefaultMass")
    (lo, li, ri, ro), low = twin_v(b, inner=3.6, ball=(6.9, 4.0), hook_y=13.4, wall=3.6)
    for ball in [c for c in b.root.children if c.name.startswith("Ball")]:
        ball.overrides = {".#RigidBody": {"mass": 30}}
    top = low - 1.9
    b.table("TableLeft", -6.0, -1.0, top)
    b.table("TableRight", 1.0, 6.0, top)
    b.row(-4.8, top, 4, 1.0)
    b.row(4.8, top, 4, -1.0)
    return b, "Heavy balls keep their own mass: each swing clears a row of four, one V at a time.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_raised(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.0, ball=(6.4, 4.2), hook_y=13.4, right=dict(ball=(6.4, 6.2)))
    twin_pins(b, -1, low, 2, 1.4, inner=3.0)
    top = b.right_low - 1.9
    b.table("TableRight", 1.2, 4.8, top)
    b.row(1.8, top, 3, 1.2)
    return b, "The right ball hangs higher, its table raised to match: still one swipe for each V.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_tnt(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.2, ball=(6.9, 4.0))
    twin_pins(b, -1, low, 4, 0.9, inner=3.2)
    _, top = twin_pins(b, 1, low, 2, 1.1, inner=2.8)
    tnt(b, 4.4, top)
    return b, "Each ball swings in on its inner rope; on the right it meets a TNT, whose blast does the rest.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_cube(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.6, ball=(6.6, 5.5), hook_y=13.8)
    pieces.place(b, "BlueCube", "BlueCube", -3.4, low + 0.2)
    # The floor pins stand close where the cube comes down, so whichever one
    # it lands on takes the other two with it, however early or late the cut.
    b.row(-4.0, FLOOR, 3, 0.8)
    twin_pins(b, 1, low, 3, 1.1, inner=3.6)
    return b, "On the left the swing knocks the blue cube loose onto the floor pins; on the right it sweeps a table.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_cubes(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.5, ball=(6.7, 5.2), hook_y=13.6)
    for x in (-3.5, 3.5):
        pieces.place(b, "BlueCube", "BlueCube (%d)" % (1 if x < 0 else 2), x, low + 0.2)
    b.row(-4.5, FLOOR, 3, 1.0)
    b.row(2.5, FLOOR, 3, 1.0)
    return b, "A blue cube in each swing's path over floor pins: knock each down, one V at a time.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_block(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.4, ball=(6.8, 3.9), hook_y=13.2)
    twin_pins(b, -1, low, 3, 1.1, inner=3.4)
    top = low - 1.9
    b.table("TableRight", 1.2, 5.1, top)
    pieces.standing_block(b, 4.4, top)
    b.row(3.2, top, 2, -1.1)
    return b, "The right swing hits a block that stands up on its table; the block topples over the pins.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_block_cube(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.4, ball=(6.8, 4.8), hook_y=13.8, wall=3.8)
    top = low - 1.9
    b.table("TableLeft", -5.1, -1.2, top)
    pieces.standing_block(b, -4.4, top)
    b.row(-3.2, top, 2, 1.1)
    pieces.place(b, "BlueCube", "BlueCube", 3.4, low + 0.2)
    b.row(2.4, FLOOR, 3, 1.0)
    return b, "The left swing topples a block over its pins, the right one drops a blue cube on its own.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_blocks(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.5, ball=(6.9, 4.3), hook_y=13.6)
    top = low - 1.9
    b.table("TableLeft", -5.2, -1.2, top)
    b.table("TableRight", 1.2, 5.2, top)
    for x, step in ((-4.5, 1.1), (4.5, -1.1)):
        pieces.standing_block(b, x, top, name="Block (%d)" % (1 if x < 0 else 2))
        b.row(x + step * 1.2, top, 2, step)
    return b, "A block stands on each table in its swing's path: each falls over its own pins, one V at a time.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_cross_gold(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.8, ball=(7.0, 3.6), hook_y=13.0, wall=5.0)
    top = low - 1.9
    b.table("TableLeft", -5.4, -1.8, top)
    for x in (-4.8, -3.7, -2.6):
        b.pin(x, top, frozen=True)
    frozen = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", -5.9, path_y(-3.8, low, -5.9, 13.0), fields={"allBowlings": frozen})
    crate = low - 0.3
    b.table("TableRight", 2.6, 5.6, crate - pieces.TNT_SIZE)
    tnt(b, 4.2, crate - pieces.TNT_SIZE)
    b.pin(4.2, crate, template="Pieces/GoldPin")
    b.row(3.1, crate - pieces.TNT_SIZE, 1)
    return b, "Frozen pins behind a cross on the left, a gold pin on a crate on the right: each V wakes its own side.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_cross(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.4, ball=(6.8, 3.0), hook_y=12.8)
    top = low - 1.9
    b.table("TableLeft", -5.1, -1.5, top)
    b.table("TableRight", 1.5, 5.1, top)
    for x in (-4.5, -3.4, -2.3):
        b.pin(x, top, frozen=True)
    frozen = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", -5.6, path_y(-3.4, low, -5.6, 12.8), fields={"allBowlings": frozen})
    b.row(2.3, top, 3, 1.1)
    return b, "The pins on the left are frozen: only the left ball, swinging through the cross, wakes and takes them.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_crosses(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.4, ball=(6.8, 3.6), hook_y=13.0)
    top = low - 1.9
    b.table("TableLeft", -5.1, -1.5, top)
    b.table("TableRight", 1.5, 5.1, top)
    left = [b.pin(x, top, frozen=True) for x in (-4.5, -3.4, -2.3)]
    right = [b.pin(x, top, frozen=True) for x in (2.6, 4.0)]
    for name, x, group in (("Block_X", -5.6, left), ("Block_X (1)", 5.6, right)):
        pieces.place(b, "Block_X", name, x, path_y(x / abs(x) * 3.4, low, x, 13.0),
                     fields={"allBowlings": [Ref(p, "RigidBody") for p in group]})
    return b, "Frozen pins on both tables, a cross on each swing: each ball wakes its own pins on its way in.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_gold(b):
    (lo, li, ri, ro), low = twin_v(b, inner=4.0, ball=(7.0, 4.5), wall=5.0)
    twin_pins(b, -1, low, 3, 1.0, inner=4.0)
    top = low - 1.9
    crate = low - 0.3  # the crate's top, in the swing's path
    b.table("TableRight", 2.6, 5.6, crate - pieces.TNT_SIZE)
    tnt(b, 4.4, crate - pieces.TNT_SIZE)
    b.pin(4.4, crate, template="Pieces/GoldPin")
    b.row(3.2, crate - pieces.TNT_SIZE, 1)
    return b, "The gold pin stands on a crate in the right ball's swing; it never sets the crate off, the ball does.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_lucky(b):
    b.flag("isLuckBoxLevel")
    (lo, li, ri, ro), low = twin_v(b, inner=3.8, ball=(7.0, 3.8), hook_y=13.2)
    twin_pins(b, -1, low, 2, 1.3, inner=3.8)
    twin_pins(b, 1, low, 3, 1.0, inner=3.8)
    pieces.place(b, "LuckyBox", "LuckyBox", -5.6, path_y(-3.8, low, -5.6, 13.2) + 0.2)
    return b, "The left swing passes a lucky box on its way to the pins; each V still needs its own swipe.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_hoop(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.4, ball=(6.7, 4.8), hook_y=13.6)
    twin_pins(b, -1, low, 3, 1.1, inner=3.4)
    twin_pins(b, 1, low, 4, 0.9, inner=3.4)
    b.hoop(ri, (5.3, path_y(3.4, low, 5.3, 13.6)), (5.3, 13.0))
    return b, "The right ball swings through a ring to its pins, the left one to its own: two Vs, two swipes.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_mini(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.5, ball=(6.8, 4.2), hook_y=13.4)
    top = low - 1.9
    b.table("TableLeft", -5.4, -0.8, top)
    b.mini_balls([(-4.6, top + 0.67)])
    b.row(-3.0, top, 3, 0.8)
    twin_pins(b, 1, low, 3, 1.1, inner=3.5)
    return b, "The left ball drives a mini ball ahead of it into its pins; the right ball sweeps its own table.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_minis(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.6, ball=(6.9, 3.8), hook_y=13.0, wall=3.8)
    top = low - 1.9
    b.table("TableLeft", -5.5, -0.9, top)
    b.table("TableRight", 0.9, 5.5, top)
    b.mini_balls([(-4.7, top + 0.67), (4.7, top + 0.67)])
    b.row(-3.2, top, 2, 0.9)
    b.row(3.2, top, 2, -0.9)
    return b, "A mini ball waits on each table: each swing drives its own into its pins, one V at a time.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_cube_tnt(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.4, ball=(6.8, 5.0), hook_y=13.6)
    pieces.place(b, "BlueCube", "BlueCube", -3.4, low + 0.2)
    b.row(-4.4, FLOOR, 3, 1.0)
    top = low - 1.9
    b.table("TableRight", 1.4, 5.4, top)
    tnt(b, 4.8, top)
    b.row(3.4, top, 2, -1.1)
    return b, "The left swing drops a blue cube on the floor pins; the right one meets a TNT beside its pins.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_lucky_block(b):
    b.flag("isLuckBoxLevel")
    (lo, li, ri, ro), low = twin_v(b, inner=3.6, ball=(7.0, 4.4), hook_y=13.4)
    twin_pins(b, -1, low, 3, 1.0, inner=3.6)
    pieces.place(b, "LuckyBox", "LuckyBox", -5.7, path_y(-3.6, low, -5.7, 13.4) + 0.2)
    top = low - 1.9
    b.table("TableRight", 1.4, 5.3, top)
    pieces.standing_block(b, 4.6, top)
    b.row(3.4, top, 2, -1.1)
    return b, "A lucky box on the left swing, a block to topple on the right: two Vs, two swipes.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


def late_twin_wood(b):
    (lo, li, ri, ro), low = twin_v(b, inner=3.6, ball=(6.9, 4.6), hook_y=13.6, wall=3.0)
    top = low - 1.6 - pieces.WOOD_BOX
    b.table("TableLeft", -6.2, -1.6, top)
    from levels_small import wood_box  # here: levels_small lists these levels, so it imports this module first
    hinge, plank = wood_box(b, -4.6, top)
    b.row(hinge + 0.9, plank, 2, 0.9)
    twin_pins(b, 1, low, 3, 1.1, inner=3.6)
    return b, "On the left the swing breaks a wood box and its plank tips the pins off; the right ball sweeps its table.", [
        cut(b, lo, 60, 0.5), cut(b, ro, 120, 0.5)]


# ---------------------------------------------------------------- swing, then drop
#
# A ball in a V over the middle: cut one rope and it swings through the pins on
# the far side; cut the other as it comes back over the middle and it drops on
# what waits there.


def swing_drop(b, ball=(0.0, 5.0), hooks=((-5.5, 13.5), (5.5, 13.5))):
    b.stage()
    _, ropes = b.hang(ball[0], ball[1], *hooks)
    return ropes


def late_drop_cube(b):
    left, right = swing_drop(b, ball=(0.0, 4.6), hooks=((-5.6, 13.4), (5.6, 13.4)))
    b.table("TableRight", 4.4, 8.3, 0.0)
    b.row(5.2, 0.0, 3, 1.1)
    tnt(b, 0.0, FLOOR)
    pieces.place(b, "BlueCube", "BlueCube", -4.6, -1.0)
    b.row(-5.6, FLOOR, 2, 1.0)
    return b, "Swing right for the table, then drop on the TNT: its blast frees the blue cube over the last pins.", [
        cut(b, left, 60, 0.5), cut(b, right, 360, 0.1, half=2.0, frames=4, check=False)]


def throw_onto(b, side=1, ball=(-5.0, 8.3), near=(2.0, 13.5), far=(-7.0, 12.0), pit=(-1.6, 1.6)):
    """Cut the far rope and the ball swings on the near one; cut the near one
    as the ball rises towards the far side and it flies there."""
    s = 1 if side > 0 else -1
    b.stage()
    _, (far_rope, near_rope) = b.hang(ball[0] * s, ball[1], (far[0] * s, far[1]), (near[0] * s, near[1]))
    if pit:
        lo, hi = sorted((pit[0] * s, pit[1] * s))
        b.cup("Pit", lo, hi, 1.6)
    return far_rope, near_rope


def late_throw_box(b):
    far, near = throw_onto(b, ball=(-5.0, 8.6))
    b.table("Shelf", 4.6, 8.3, 1.0)
    b.row(5.4, 1.0, 3, 1.1)
    pieces.place(b, "SpringBox", "SpringBox", -5.0, FLOOR + 0.9,
                 child_fields={"Spring#Spring": {"isFixed": True, "isNormal": False, "fixedDir": [0.2, 1, 0],
                                                 "springFroce": 100}})
    return b, "Swing and let go at the bottom to throw the ball onto the shelf; dropped straight it bounces back up.", [
        cut(b, far, 60, 0.5), cut(b, near, 160, 0.1, half=2.0, frames=4, check=False)]


# ---------------------------------------------------------------- one rope, a piece in a new place


def late_car_table(b):
    b.stage()
    slope = b.ramp("Slope", (8.3, 0.6), (2.4, -2.6))
    b.table("Table", -4.6, 2.4, -2.6)
    angle = math.degrees(math.atan2(-3.2, -5.9))
    nx, ny = -math.sin(math.radians(angle)), math.cos(math.radians(angle))
    lift = pieces.WHEEL_RADIUS + 0.4 + 0.05
    pieces.place(b, "Car", "Car", 6.4 + nx * lift, slope(6.4) + ny * lift, angle=angle)
    ball = b.ball(6.4, 5.0)
    rope = b.rope((6.4, 13.4), ball)
    b.row(0.4, -2.6, 3, -1.2)
    b.row(-6.0, FLOOR, 2, -1.2)
    return b, "The car runs down onto the table, through its pins, and the pins it throws off take the floor ones.", [
        cut(b, rope, 60, 0.5)]


def late_roller_tnt(b):
    b.stage()
    pieces.place(b, "Roller", "Roller", 2.5, -2.5)
    ball = b.ball(4.5, 5.0)
    rope = b.rope((4.5, 13.4), ball)
    tnt(b, -2.0, FLOOR)
    b.row(-3.4, FLOOR, 3, -1.1)
    return b, "The roller bats the ball into the TNT; the blast throws the pins behind it.", [cut(b, rope, 60, 0.5)]


def late_roller_low(b):
    b.stage()
    pieces.place(b, "Roller", "Roller", 0.5, -3.0)
    ball = b.ball(2.5, 7.0)
    rope = b.rope((2.5, 13.6), ball)
    b.row(-2.6, FLOOR, 5, -1.1)
    return b, "A long drop onto the roller: the arm that meets the ball sends it into a row of five.", [
        cut(b, rope, 60, 0.5)]


def late_roller_drop(b):
    b.stage()
    pieces.place(b, "Roller", "Roller", 0.5, 0.5)
    ball = b.ball(2.5, 7.5)
    rope = b.rope((2.5, 13.6), ball)
    tnt(b, -4.0, FLOOR)
    b.row(-6.2, FLOOR, 2, 1.0)
    b.row(-2.0, FLOOR, 2, 1.0)
    return b, "High up, the roller throws the falling ball down on the TNT between the pins.", [
        cut(b, rope, 60, 0.5)]


def late_dy_ramp(b):
    b.flag("isLuckBoxLevel")
    b.stage()
    pieces.place(b, "Block", "Block", -2.2, 3.0)
    pieces.place(b, "BlockDy", "BlockDy", -1.2, 3.0 + 1.25 + 0.4 + 0.01)
    pieces.place(b, "LuckyBox", "LuckyBox", -0.8, -1.0)
    ball = b.ball(-3.4, 7.5)
    rope = b.rope((-3.4, 13.6), ball)
    b.ramp("Slide", (-5.0, -2.0), (-1.0, FLOOR))
    b.row(0.6, FLOOR, 4, 1.1)
    return b, "High on the block, the catcher falls through the lucky box when the ball knocks the block away.", [
        cut(b, rope, 60, 0.5)]


def late_dy_twin(b):
    b.flag("isLuckBoxLevel")
    b.stage()
    pieces.place(b, "Block", "Block", 4.0, 0.0)
    pieces.place(b, "BlockDy", "BlockDy", 3.0, 1.66)
    pieces.place(b, "LuckyBox", "LuckyBox", 2.6, -3.2)
    ball = b.ball(5.2, 5.0)
    rope = b.rope((5.2, 13.4), ball)
    b.row(-1.0, FLOOR, 3, -1.2)
    b.ramp("Slide", (7.4, -3.0), (2.0, FLOOR))
    return b, "The catcher on the block takes the lucky box on its way down; the ball rolls on into the pins.", [
        cut(b, rope, 60, 0.5)]


def late_zone_tnt(b):
    b.stage()
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", 5.4, FLOOR + 1.6, fields={"dir": [-120, 0, 0]})
    ball = b.ball(5.4, 4.0)
    rope = b.rope((5.4, 13.4), ball)
    tnt(b, -0.6, FLOOR)
    b.row(-2.2, FLOOR, 4, -1.1)
    return b, "The zone throws the ball left into the TNT; its blast takes all four pins beyond it.", [
        cut(b, rope, 60, 0.5)]


def late_box_tnt(b):
    b.stage()
    pieces.place(b, "SpringBox", "SpringBox", -5.6, FLOOR + 0.9,
                 child_fields={"Spring#Spring": {"isFixed": True, "isNormal": False, "fixedDir": [0.68, 0.73, 0],
                                                 "springFroce": 148}})
    ball = b.ball(-5.6, 3.0)
    rope = b.rope((-5.6, 13.4), ball)
    b.table("Shelf", 2.4, 8.3, 0.0)
    tnt(b, 3.4, 0.0)
    b.row(4.8, 0.0, 3, 1.1)
    b.row(0.6, FLOOR, 2, 1.1)
    return b, "The spring crate bounces the ball onto the shelf's TNT; the blast sweeps the shelf and the floor under it.", [
        cut(b, rope, 60, 0.5)]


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


def late_ring_tnt(b):
    b.stage()
    rope = ring_fall(b, -6.0, 13.8, 1.0, (-2.0, 5.0))
    b.cup("Pit", -5.0, 1.0, 1.6)
    b.table("Shelf", 4.8, 8.3, -1.0)
    tnt(b, 5.6, -1.0)
    b.row(6.7, -1.0, 3, 0.75)
    return b, "Hooked by the ring, the ball swings right: let it go on the rise and it lands on the shelf's TNT.", [
        cut(b, rope, 60, 0.5)]




# ---------------------------------------------------------------- 51-66


def late_v_tnt(b):
    b.stage()
    o, i, low = v_station(b, -2.8, -7.4, (-6.5, 4.2), 13.4)
    swing_table(b, -2.8, low, 3, 1.1)
    b.wall("Middle", 1.6, 3.0)
    r = drop(b, 5.4, 2.2, 12.6)
    tnt(b, 5.4, FLOOR)
    b.row(3.6, FLOOR, 2, -1.0)
    b.row(7.2, FLOOR, 1)
    return b, "The V's far rope swings its ball through the table; the lone ball falls on the TNT: two ropes, and not the V's near one.", [
        cut(b, o, 60, 0.5), cut(b, r, 110, 0.5)]


def late_v_crate(b):
    b.stage()
    o, i, low = v_station(b, 2.6, 7.2, (6.4, 5.6), 13.4)
    top = low - 0.9
    b.table("Table", -1.8, 4.0, top)
    tnt(b, 2.6, top)
    b.row(1.2, top, 3, -1.1)
    return b, "A breather: the far rope swings the ball into the TNT on the table, and its blast does the rest.", [
        cut(b, o, 60, 0.5)]


def late_v_cube(b):
    b.stage()
    o, i, low = v_station(b, 3.2, 7.4, (6.6, 3.8), 13.2)
    swing_table(b, 3.2, low, 3, 1.0)
    b.wall("Middle", 0.8, low)
    pieces.place(b, "BlueCube", "BlueCube", -3.6, -2.0)
    b.row(-4.4, FLOOR, 3, 0.8)
    r = drop(b, -3.6, 2.0, 12.8)
    return b, "The V swings its ball into the right table; the lone ball knocks the blue cube onto the left pins.", [
        cut(b, o, 60, 0.5), cut(b, r, 150, 0.5)]


def late_v_car(b):
    b.stage()
    car, slope = car_on(b, (8.3, FLOOR + 3.3), (2.0, FLOOR), 6.2)
    r = drop(b, 6.2, 1.8, 12.8)
    b.row(1.0, FLOOR, 2, -0.9)
    o, i, low = v_station(b, -3.0, -7.2, (-6.2, 5.4), 13.6, pit=False)
    b.cup("Pit", -8.3, -5.0, 2.2)
    swing_table(b, -3.0, low, 2, 1.2, width=(1.4, 1.4))
    return b, "The car rolls left into the floor pins when the ball lands on it; the V's far rope swings the other ball through the table.", [
        cut(b, r, 60, 0.5), cut(b, o, 110, 0.5)]


def late_v_mini(b):
    b.stage()
    o, i, low = v_station(b, 2.8, 7.0, (6.0, 4.8), 13.4)
    top = low - 1.9
    b.table("Table", -3.4, 4.4, top)
    b.mini_balls([(2.0, top + 0.67)])
    b.row(0.9, top, 3, -0.9)
    return b, "A breather: the swing drives the mini ball along the table into the pins.", [cut(b, o, 60, 0.5)]


def late_v_wood(b):
    b.stage()
    o, i, low = v_station(b, -3.0, -7.4, (-6.6, 4.0), 13.4)
    swing_table(b, -3.0, low, 3, 1.0)
    b.wall("Middle", 0.6, low - 1.0)
    b.table("Crate", 1.8, 5.4, -1.0)
    hinge, plank = wood_box(b, 3.4, -1.0)
    b.row(hinge + 1.3, plank, 2, 0.9)
    r = drop(b, 3.4, 5.0, 12.8)
    return b, "Swing the V's ball through the left table; break the wood box on the right and its plank drops the last two.", [
        cut(b, o, 60, 0.5), cut(b, r, 110, 0.5)]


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
    _, (left, top_, right) = b.hang(1.0, 5.4, (-4.6, 13.2), (1.0, 13.8), (6.4, 12.2))
    b.cup("Pit", -1.4, 3.4, 1.8)
    b.table("Table", -8.3, -3.6, 1.4)
    b.row(-6.6, 1.4, 3, 1.1)
    return b, "Three ropes hold the ball over the pit: let the right one go, then the top one, and it swings onto the left table.", [
        cut(b, right, 60, 0.5), cut(b, top_, 110, 0.5)]


def late_v_zone(b):
    b.stage()
    o, i, low = v_station(b, 3.2, 7.4, (6.6, 4.0), 13.4)
    swing_table(b, 3.2, low, 3, 1.0)
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", -6.2, FLOOR + 1.6, fields={"dir": [110, 0, 0]})
    r = drop(b, -6.2, 3.0, 12.8)
    b.row(-3.6, FLOOR, 3, 1.1)
    return b, "The zone shoots the falling ball right into the floor pins; the V's far rope swings the other through the table.", [
        cut(b, r, 60, 0.5), cut(b, o, 110, 0.5)]


def late_v_block(b):
    b.stage()
    o, i, low = v_station(b, 3.4, 7.6, (6.8, 4.2), 13.4)
    top = low - 1.9
    b.table("Table", 0.8, 5.2, top)
    b.pin(3.4, top, template="Pieces/KingTarget")
    b.row(2.3, top, 1)
    b.row(4.5, top, 1)
    return b, "A breather: the king pin is heavy, but a full swing from the V still knocks it over with its two guards.", [
        cut(b, o, 60, 0.5)]


def late_v_car_tnt(b):
    b.stage()
    o, i, low = v_station(b, 3.0, 7.4, (6.6, 5.0), 13.6)
    top = low - 0.9
    b.table("Table", 1.2, 4.6, top)
    tnt(b, 3.0, top)
    b.row(1.8, top, 1)
    b.row(4.2, top, 1)
    car, slope = car_on(b, (-8.3, FLOOR + 3.0), (-3.0, FLOOR), -6.4)
    r = drop(b, -6.4, 2.2, 12.8)
    b.row(-1.8, FLOOR, 3, 1.1)
    return b, "Drop the left ball on the car and it rolls into the floor pins; the V's far rope swings the other into the TNT.", [
        cut(b, r, 60, 0.5), cut(b, o, 110, 0.5)]


def late_v_gold(b):
    b.stage()
    o, i, low = v_station(b, 3.4, 7.6, (6.8, 4.4), 13.4)
    crate = low - 0.3
    b.table("Table", 2.0, 5.4, crate - pieces.TNT_SIZE)
    tnt(b, 3.6, crate - pieces.TNT_SIZE)
    b.pin(3.6, crate, template="Pieces/GoldPin")
    b.row(2.4, crate - pieces.TNT_SIZE, 1)
    b.wall("Middle", 0.4, crate - 2.0)
    slide = b.ramp("Slide", (-8.3, FLOOR + 3.5), (-3.6, FLOOR))
    r = b.rope((-7.0, 13.0), b.ball_over(slide, -7.0))
    b.pin(-2.6, FLOOR, template="Pieces/KingTarget")
    b.row(-1.4, FLOOR, 1)
    return b, "The gold pin never sets its crate off: the V's ball must hit the crate; the left ball rolls down into the king pin.", [
        cut(b, r, 60, 0.5), cut(b, o, 110, 0.5)]


def late_balloon_high(b):
    b.level["windData"] = {"isWindLevel": True, "windDir": [2.5, 0, 0]}
    b.stage()
    node = pieces.place(b, "Balloon", "Balloon", -6.0, -2.0)
    tether = b.tether((-6.0, FLOOR + 0.5), node)
    b.table("Shelf", 0.5, 8.0, 2.0)
    b.row(2.2, 2.0, 3, 1.2)
    ball = b.ball(6.8, 6.0)
    rope = b.rope((6.8, 13.4), ball)
    return b, "The balloon sails through the pins on the wind; a ball dropped on the shelf's far end finishes them.", [
        Swipe(40, (-8.3, -4.5, -3.5, -4.5), [tether], 10), cut(b, rope, 100, 0.5)]


def late_spring_v(b):
    b.stage()
    pieces.place(b, "Spring", "Spring", -0.2, FLOOR + 0.3, angle=-20, fields={"springFroce": 170})
    _, (left, right) = b.hang(-0.2, 2.0, (-5.0, 13.0), (4.6, 13.4))
    b.table("Shelf", 3.6, 8.3, 2.0)
    b.row(4.6, 2.0, 3, 1.2)
    b.table("Low", -8.3, -4.0, -1.0)
    b.row(-7.4, -1.0, 2, 1.2)
    return b, "The V holds the ball above a spring: swing it to the low table first, then drop it on the spring.", [
        cut(b, right, 40, 0.5), cut(b, left, 282, 0.1, half=2.0, frames=4, check=False)]


def late_zone_v(b):
    b.stage()
    _, (left, right) = b.hang(0.0, 6.0, (-5.0, 13.5), (5.0, 13.5))
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", 0.0, FLOOR + 1.6, fields={"dir": [120, 0, 0]})
    b.row(3.0, FLOOR, 4, 1.1)
    b.table("Shelf", -8.3, -4.4, 1.0)
    b.row(-7.6, 1.0, 2, 1.2)
    return b, "Swing left for the shelf first; then drop the ball straight into the zone that shoots it right.", [
        cut(b, right, 40, 0.5), cut(b, left, 300, 0.1, half=2.0, frames=4, check=False)]


def late_block_x_swing(b):
    b.stage()
    _, (far, near) = b.hang(-5.0, 9.0, (-7.0, 12.0), (2.0, 13.5))
    for x in (5.2, 6.3, 7.4):
        b.pin(x, 1.0, frozen=True)
    b.table("Shelf", 4.6, 8.3, 1.0)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", 2.0, 4.6, fields={"allBowlings": bodies})
    b.cup("Pit", -1.6, 1.4, 1.6)
    return b, "The swing passes the cross and wakes the pins; let go on the way up to land among them.", [
        cut(b, far, 60, 0.5), cut(b, near, 150, 0.1, half=2.0, frames=4, check=False)]


def late_block_cube(b):
    b.stage()
    b.table("Table", -6.8, -0.6, -1.0)
    tnt(b, -5.6, -1.0)
    b.row(-4.0, -1.0, 3, 1.1)
    r = drop(b, -5.6, 3.0, 12.6)
    o, i, low = v_station(b, 4.2, 7.6, (7.0, 3.0), 13.8)
    b.wall("Middle", 1.2, 4.6)
    swing_table(b, 4.2, low, 2, 1.2, width=(1.8, 1.2))
    return b, "The left ball sets off the table's TNT; the V's far rope swings the other through the high table on the right.", [
        cut(b, o, 60, 0.4, half=0.9), cut(b, r, 130, 0.5)]


def late_v_lucky(b):
    b.flag("isLuckBoxLevel")
    b.stage()
    o, i, low = v_station(b, -3.4, -7.6, (-7.0, 4.6), 13.6)
    swing_table(b, -3.4, low, 3, 1.0)
    pieces.place(b, "LuckyBox", "LuckyBox", -4.8, path_y(-3.4, low, -4.8, 13.6) + 0.3)
    b.wall("Middle", 1.0, low)
    r = drop(b, 4.4, 3.0, 12.8)
    b.pin(5.0, FLOOR, template="Pieces/KingTarget")
    b.row(3.7, FLOOR, 1)
    b.row(6.3, FLOOR, 1)
    return b, "The V's swing takes the lucky box on its way to the table; the lone ball drops straight on the king pin.", [
        cut(b, o, 60, 0.5), cut(b, r, 110, 0.5)]


# 51-66: two ropes cut apart, a V swung first and dropped later, the throw; a breather between
M = mirrored
LEVELS = [
    late_v_tnt, late_v_crate, late_v_cube, late_v_car, late_v_mini,
    late_v_lucky, late_v_wood, late_v_cross, late_three_ropes, late_v_zone, late_v_block,
    late_v_car_tnt, late_throw_box, late_ring_throw, late_v_gold, late_block_cube,
    # 67-100: mostly two swipes or more, each at its moment or in its order
    late_zone_tnt, late_roller_tnt, late_twin_cross, late_twin_cross_gold,
    late_twin_minis, late_zone_v,
    M(small.small_block_dy, "The catcher rides the block from the other side, down through the lucky box."),
    late_twin_cube_tnt, late_twin_wood, late_block_x_swing, late_twin_block,
    late_roller_low,
    M(small.small_balloon, "The wind blows right: cut the balloon loose and it sails through the pins."), late_twin_raised,
    M(small.small_two_pendulums, "The two pendulums, the other way round: each let go over its own pins."),
    late_dy_twin, late_twin_high,
    M(small.small_spring_v, "The V over the spring, mirrored: the low table first, then the spring."),
    M(small.small_car, "The car faces left now: the ball drops on it and it rolls into the pins."),
    late_twin_ten, late_box_tnt,
    M(small.small_tnt_v, "Swing left through the pins, and drop the ball on the TNT as it comes back."),
    late_twin_lucky_block,
    late_twin_crosses,
    M(small.small_zone_v, "The zone shoots left: swing right for the shelf first, then drop it in."),
    late_roller_drop, late_twin_heavy,
    late_ring_tnt,
    M(small.small_spring_box, "The spring crate kicks the ball right onto the shelf."),
    late_twin_steps,
    M(small.small_puncher_v, "The punch from the right drives the ball through the block."),
    late_twin_lucky,
    M(small.small_balloon_high, "The wind blows left: the balloon sails through the pins, a ball finishes them."),
    late_twin_cubes,
]
