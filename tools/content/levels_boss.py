"""The boss levels: larger set pieces that end on the level-complete screen,
combining what the small levels before them taught. A key waits on the path of
the right solution, so a player who plays well holds three keys after the
first three boss levels; some hold a lucky box off that path, for a second,
harder line.

Boss/n follows Small/3n-2..3n, so it uses only pieces those have taught. Most
hold a ball in a V whose one rope must stay: a swipe through every rope drops
that ball, and no straight stroke cuts its other rope together with the
level's other machine."""

import math

import pieces
from contentlib import Node, Ref
from levels import FLOOR, Swipe, cut, tnt


def key(b, x, y):
    return pieces.place(b, "ChestKey", "ChestKey (%d)" % (1 + sum(c.name.startswith("ChestKey") for c in b.root.children)),
                        x, y)


def lucky(b, x, y):
    b.flag("isLuckBoxLevel")
    return pieces.place(b, "LuckyBox", "LuckyBox", x, y)


# ---------------------------------------------------------------- bosses
#
# Every boss is its own set piece: more ropes and pins than the small levels
# before it, an order or a choice that a swipe through everything misses, and
# its key on the path the right play takes.


def boss_1(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, 4.0), (-3.6, -2.0))
    b.block("SlideFoot", -4.4, -3.6, -2.0)
    b.block("HoleFloor", -3.6, -1.2, -4.1)
    b.block("Bridge", -1.2, 8.3, -2.0)
    roller = b.ball_over(slide, -5.6)
    roll_rope = b.rope((-5.6, 13.8), roller)
    filler = b.ball(-2.65, 6.0)
    fill_rope = b.rope((-2.65, 12.6), filler)
    key(b, -2.65, 0.2)
    b.row(-0.1, -2.0, 6, 0.85)
    return b, ("Fill the gap first: the ball over the hole must drop, through the key, before the slide's ball "
               "rolls, or that one falls in instead of crossing to the pins."), [
        cut(b, fill_rope, 60), cut(b, roll_rope, 160)]


def boss_2(b):
    b.stage()
    _, (far, near) = b.hang(6.2, 7.4, (7.6, 11.0), (1.2, 13.8))
    b.cup("Pit", 4.4, 8.3, 1.6)
    b.shelf("Ledge", -2.8, -0.6, 3.0)
    b.ball(-1.6, 3.0 + 1.1)
    b.ramp("Chute", (-2.8, 3.0), (-5.0, -3.2))
    b.row(-5.6, FLOOR, 3, -1.05)
    key(b, -0.8, 6.4)
    b.table("Table", -0.2, 3.6, -2.4)
    b.row(0.6, -2.4, 3, 1.1)
    drop = b.ball(1.7, 6.0)
    drop_rope = b.rope((1.7, 11.2), drop)
    return b, ("The V ball knocks the free one off its ledge and down the chute; the other ball only has to "
               "drop on its table, but a swipe through all three ropes drops the V ball in its pit."), [
        cut(b, far, 60), cut(b, drop_rope, 100)]


def boss_3(b):
    b.stage()
    slide = b.ramp("Top", (-8.3, 5.4), (-4.4, 3.4))
    b.table("Mid", -4.4, 0.0, 1.0)
    b.row(-3.2, 1.0, 3, 1.1)
    b.table("Low", 0.0, 4.6, -2.2)
    b.row(1.2, -2.2, 3, 1.1)
    ball = b.ball_over(slide, -6.9)
    rope = b.rope((-6.9, 13.8), ball)
    key(b, -4.0, 4.8)
    b.table("Right", 5.0, 8.3, 3.2)
    b.row(5.6, 3.2, 3, 1.0)
    _, (cut_rope, keep) = b.hang(3.0, 6.6, (-0.6, 13.9), (6.6, 13.9))
    return b, ("Down the steps: the ball off the top slide rolls over both tables through the key; the right "
               "table's pins need the V ball, let go on its left rope."), [cut(b, rope, 60), cut(b, cut_rope, 100)]


def boss_4(b):
    b.stage()
    _, (far, near) = b.hang(-5.0, 8.3, (-7.0, 12.0), (2.0, 13.5))
    b.cup("Pit", -1.6, 1.6, 1.6)
    key(b, -1.0, 5.0)
    b.table("Shelf", 4.6, 8.3, 1.0)
    b.row(5.4, 1.0, 3, 1.1)
    b.row(2.4, FLOOR, 3, 1.1)
    gate = b.ball(3.3, 3.4)
    gate_rope = b.rope((3.3, 13.8), gate)
    return b, ("Drop the middle ball on the floor pins first, or the swing hits it; then swing, and let go at the "
               "bottom, timing the throw through the key onto the shelf."), [
        cut(b, gate_rope, 60), cut(b, far, 100), cut(b, near, 200, 0.1, half=2.0, frames=4, check=False)]


def boss_5(b):
    b.stage()
    _, (outer, inner) = b.hang(-5.4, 8.0, (-7.6, 11.6), (-0.6, 13.9))
    b.cup("Pit", -6.9, -3.9, 1.8)
    b.table("Table", -2.6, 1.4, 2.6)
    b.row(-1.8, 2.6, 3, 1.2)
    key(b, -2.6, 6.3)
    slide = b.ramp("Slide", (8.3, 2.0), (4.4, FLOOR))
    roller = b.ball_over(slide, 7.2)
    roll_rope = b.rope((7.2, 13.8), roller)
    b.row(3.6, FLOOR, 3, -0.9)
    return b, ("Sweep the table on the V's inner rope, through the key; the pins under it take the slide's ball, "
               "and no one stroke cuts the V's outer rope and the slide's without the inner one."), [
        cut(b, outer, 60), cut(b, roll_rope, 100)]


def boss_6(b):
    b.stage()
    _, (l_out, l_in) = b.hang(-6.0, 7.6, (-7.6, 11.6), (-3.0, 13.9))
    _, (r_in, r_out) = b.hang(6.0, 7.6, (3.0, 13.9), (7.6, 11.6))
    middle = b.ball(0.0, 2.0)
    mid_rope = b.rope((0.0, 13.9), middle)
    b.shelf("Left", -4.6, -1.4, 3.6)
    b.row(-3.8, 3.6, 2, 1.1)
    b.shelf("Right", 1.4, 4.6, 3.6)
    b.row(3.8, 3.6, 2, -1.1)
    b.row(-0.5, FLOOR, 2, 1.0)
    key(b, -1.4, 7.2)
    key(b, 1.4, 7.2)
    return b, ("Three balls, one order: drop the middle one first, or the two Vs swing into its rope; then let "
               "each V go on its outer rope, through its key, across its shelf."), [
        cut(b, mid_rope, 60), cut(b, l_out, 100), cut(b, r_out, 140)]


def boss_7(b):
    b.stage()
    slide_left = b.ramp("SlideLeft", (-8.3, 0.6), (-5.8, FLOOR))
    slide_right = b.ramp("SlideRight", (8.3, 0.6), (5.8, FLOOR))
    left = b.ball_over(slide_left, -7.1)
    right = b.ball_over(slide_right, 7.1)
    ropes = [b.rope((-7.1, 13.8), left), b.rope((7.1, 13.8), right)]
    b.row(-4.8, FLOOR, 5, 0.85)
    b.row(1.4, FLOOR, 5, 0.85)
    b.shelf("Ledge", -1.2, 1.2, 3.0)
    b.ball(0.0, 4.1)
    _, (far, near) = b.hang(-4.2, 9.4, (-6.0, 12.4), (0.0, 13.9))
    key(b, 2.6, 7.0)
    return b, ("Two walls of five, a ball at each end, and a free ball on the ledge between: the swing knocks it "
               "down into the middle, then both ends roll in."), [
        cut(b, far, 60), cut(b, ropes, 150, t=0.5)]


def boss_8(b):
    b.stage()
    pieces.place(b, "Spring", "Spring", -5.6, FLOOR + 0.7, angle=-30, fields={"springFroce": 160})
    jumper = b.ball(-5.6, -2.6)
    jump_rope = b.rope((-5.6, 13.2), jumper)
    key(b, -3.0, 1.4)
    b.table("Shelf", 2.6, 8.3, 0.0)
    b.row(3.8, 0.0, 2, 1.2)
    tnt(b, 6.4, 0.0)
    b.row(7.6, 0.0, 1)
    _, (near, far) = b.hang(3.6, 9.4, (-1.0, 13.9), (6.4, 12.6))
    b.shelf("High", -2.6, 0.6, 5.6)
    b.row(-1.8, 5.6, 3, 1.1)
    return b, ("The spring throws one ball through the key onto the shelf's crate; the V above swings across the "
               "high shelf only on its left rope, and a swipe through all three drops it."), [
        cut(b, jump_rope, 60), cut(b, far, 120)]


def boss_9(b):
    b.stage()
    pieces.place(b, "Puncher", "Puncher", -6.6, FLOOR + 1.0)
    punched = b.ball(-4.2, 3.0)
    punch_rope = b.rope((-4.2, 13.0), punched)
    pieces.standing_block(b, -1.2, FLOOR)
    b.row(0.6, FLOOR, 4, 1.1)
    key(b, -2.6, FLOOR + 1.2)
    _, (far, near) = b.hang(1.0, 8.4, (-1.6, 12.4), (5.6, 13.8))
    b.table("Shelf", 4.6, 8.3, 3.4)
    b.row(5.2, 3.4, 3, 1.1)
    return b, ("Drop the ball before the fist and the punch drives it through the key into the block and the floor "
               "pins; the V above swings onto the shelf only on its right rope."), [
        cut(b, punch_rope, 60), cut(b, far, 120)]


def boss_10(b):
    b.stage()
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", -5.4, FLOOR + 1.6, fields={"dir": [120, 0, 0]})
    shot = b.ball(-5.4, 4.0)
    shot_rope = b.rope((-5.4, 13.2), shot)
    tnt(b, -3.0, FLOOR)
    b.pin(-3.0, FLOOR + pieces.TNT_SIZE, template="Pieces/GoldPin")
    b.row(-1.6, FLOOR, 2, 1.1)
    b.block("Wall", 1.7, 2.3, FLOOR + 1.8)
    pieces.place(b, "BlueCube", "BlueCube", 4.3, 5.0)
    b.row(3.4, FLOOR, 3, 0.9)
    b.ramp("Away", (6.1, FLOOR + 1.6), (8.6, FLOOR + 0.2))
    _, (far, near) = b.hang(7.0, 7.4, (7.6, 11.6), (1.6, 13.8))
    key(b, 2.2, 5.6)
    return b, ("The zone shoots one ball into the gold pin's crate; the V ball, let go on its outer rope, knocks "
               "the blue cube down on the pins under it, through the key."), [
        cut(b, shot_rope, 60), cut(b, far, 100)]


def boss_11(b):
    b.stage()
    car_on(b, (8.3, FLOOR + 3.3), (0.0, FLOOR), 6.0)
    rider = b.ball(6.0, 1.6)
    car_rope = b.rope((6.0, 13.4), rider)
    for x in (-1.2, -2.3, -3.4, -4.5, -5.6, -6.7):
        b.pin(x, FLOOR, frozen=True)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", -1.0, 5.2, fields={"allBowlings": bodies})
    _, (far, near) = b.hang(-5.6, 7.0, (-7.6, 11.0), (-1.0, 13.9))
    key(b, 1.6, 5.9)
    return b, ("Wake the pins before the car comes: swing the V ball through the cross and the key first, then "
               "drop the other ball on the car, which rolls into them."), [
        cut(b, far, 60), cut(b, car_rope, 150)]


def boss_12(b):
    b.level["windData"] = {"isWindLevel": True, "windDir": [-2.5, 0, 0]}
    b.stage()
    node = pieces.place(b, "Balloon", "Balloon", 6.4, -2.4)
    tether = b.tether((6.4, FLOOR + 0.5), node)
    b.table("Middle", -3.0, 2.4, 0.6)
    b.row(1.6, 0.6, 4, -1.2)
    b.table("High", -8.3, -4.8, 3.0)
    pieces.standing_block(b, -5.6, 3.0)
    b.row(-6.8, 3.0, 2, -0.9)
    _, (far, near) = b.hang(-1.0, 8.4, (-6.6, 13.9), (2.2, 12.8))
    key(b, -2.8, 6.7)
    return b, ("The balloon sails left through the middle table's pins on the wind; the V ball, let go on its "
               "right rope, swings through the key into the block, which falls over the high table's pins."), [
        Swipe(60, (8.3, -4.9, 4.6, -4.9), [tether], 10), cut(b, near, 100)]


def boss_13(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, 6.0), (-3.6, 2.4))
    b.shelf("Ledge", -3.6, 1.2, 2.4)
    pusher = b.ball_over(slide, -7.0)
    push_rope = b.rope((-7.0, 12.6), pusher)
    b.mini_balls([(-2.2, 3.1), (-0.8, 3.1)])
    b.ramp("Chute", (1.2, 2.4), (3.4, -3.6))
    b.row(4.0, FLOOR, 4, 0.8)
    # The V's kept rope runs between the pusher's rope and the one to cut, and
    # its hook is the highest: no straight stroke cuts both needed ropes.
    b.shelf("High", -2.0, 1.0, 5.9)
    b.row(-1.2, 5.9, 2, 1.4)
    _, (kept, outer) = b.hang(3.0, 10.6, (-0.5, 13.9), (6.0, 13.4))
    key(b, -3.1, 9.4)
    lucky(b, -5.4, 12.0)
    return b, ("The ball drives the mini balls down the chute into the floor pins; the V ball, let go on its right "
               "rope, swings left through the key over the high shelf. Side goal: the lucky box high on the left, "
               "beyond the swing's reach [side: LuckyBox]."), [cut(b, push_rope, 60), cut(b, outer, 100)]


def boss_14(b):
    b.flag("isBlastAllTNT")
    b.stage()
    ring_ball = b.ball(5.0, 7.5)
    ring_rope = b.rope((5.0, 13.6), ring_ball)
    b.circle((5.0, 0.5), (1.0, 4.5), ring_ball)
    b.table("Table", -2.6, 3.0, -3.6)
    tnt(b, -1.8, -3.6)
    b.row(-0.4, -3.6, 3, 1.1)
    tnt(b, 6.8, FLOOR)
    b.row(5.6, FLOOR, 1)
    b.row(8.0, FLOOR, 1)
    b.cup("Pit", -6.8, -4.0, 2.0)
    b.shelf("High", -2.6, 0.4, 3.8)
    b.row(-1.8, 3.8, 2, 1.2)
    _, (far, near) = b.hang(-5.4, 8.6, (-7.6, 12.0), (-1.4, 13.9))
    key(b, 1.8, 1.4)
    return b, ("The ring hooks the falling ball and swings it through the key into the table's crate, and every "
               "crate goes up with it; the high shelf needs the V ball, let go on its outer rope."), [
        cut(b, ring_rope, 60), cut(b, far, 100)]


def car_on(b, high, low, x):
    """A car on its wheels on the slope from `high` to `low`, at x: turned by
    the slope's rise from left to right, so that its roof points up."""
    slope = b.ramp("Slope", high, low)
    (x1, y1), (x2, y2) = sorted((high, low))
    angle = math.degrees(math.atan2(y2 - y1, x2 - x1))
    lift = pieces.WHEEL_RADIUS + 0.4 + 0.05
    nx, ny = -math.sin(math.radians(angle)), math.cos(math.radians(angle))
    return pieces.place(b, "Car", "Car", x + nx * lift, slope(x) + ny * lift, angle=angle)


def heavy_ball(b, x, y, mass=40):
    """A ball that keeps its own mass (the level sets isUnUseDefaultMass)."""
    b.flag("isUnUseDefaultMass")
    b.balls += 1
    b.note(x, y, 1.15)
    return b.root.add(Node("Ball (%d)" % b.balls, template="Pieces/Ball", position=(x, y, 0),
                           overrides={".#RigidBody": {"mass": mass}}))


def boss_15(b):
    b.stage()
    heavy = heavy_ball(b, 5.0, 8.0)
    far = b.rope((7.6, 12.0), heavy)
    near = b.rope((0.0, 13.9), heavy)
    b.table("Table", -3.4, 3.4, 2.6)
    b.row(2.75, 2.6, 6, -1.1)
    key(b, 2.4, 6.3)
    tnt(b, -6.4, FLOOR)
    b.row(-5.0, FLOOR, 1)
    b.row(-7.8, FLOOR, 1)
    drop = b.ball(-6.4, 2.0)
    drop_rope = b.rope((-6.4, 13.6), drop)
    return b, ("The heavy ball in the V sweeps the whole table on its inner rope, through the key; the crate on "
               "the floor needs the other ball."), [cut(b, far, 60), cut(b, drop_rope, 100)]


def boss_16(b):
    b.stage()
    pieces.place(b, "SpringBox", "SpringBox", 6.0, FLOOR + 0.9,
                 child_fields={"Spring#Spring": {"isFixed": True, "isNormal": False, "fixedDir": [-0.68, 0.73, 0],
                                                 "springFroce": 148}})
    bouncer = b.ball(6.0, 4.6)
    bounce_rope = b.rope((6.0, 13.6), bouncer)
    b.table("Shelf", -8.3, -2.6, 0.0)
    for x in (-3.4, -4.6, -5.8, -7.0):
        b.pin(x, 0.0, frozen=True)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", 6.0, 1.0, fields={"allBowlings": bodies})
    b.shelf("High", -2.0, 1.8, 4.6)
    b.row(-1.2, 4.6, 2, 1.2)
    _, (far, spare, near) = b.hang(-5.4, 9.0, (-7.6, 11.4), (-5.4, 13.9), (-0.4, 13.6))
    key(b, -2.6, 6.9)
    return b, ("Through the cross onto the spring crate: the bounce lands the ball among the pins it woke; the "
               "ball on three ropes takes the high shelf through the key once the spare and the outer rope go."), [
        cut(b, bounce_rope, 60), cut(b, [far, spare], 120, t=0.5)]


def boss_17(b):
    b.stage()
    slide = b.ramp("Slide", (8.3, 0.6), (1.0, FLOOR))
    batted = b.ball_over(slide, 6.8)
    bat_rope = b.rope((6.8, 13.4), batted)
    tnt(b, -1.0, FLOOR)
    b.pin(-1.0, FLOOR + pieces.TNT_SIZE, template="Pieces/GoldPin")
    b.row(-2.2, FLOOR, 2, -1.1)
    b.cup("Pit", -7.0, -4.4, 2.0)
    b.shelf("High", -1.6, 2.4, 3.6)
    b.row(-0.8, 3.6, 3, 1.1)
    _, (far, near) = b.hang(-5.2, 7.6, (-6.8, 10.6), (-1.6, 13.9))
    key(b, -3.0, 6.4)
    return b, ("One ball rolls down into the crate under the gold pin, which never sets it off; the V ball, on its "
               "inner rope, sweeps the high shelf through the key."), [cut(b, bat_rope, 60), cut(b, far, 120)]


def boss_18(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, 3.0), (-3.4, FLOOR))
    roller = b.ball_over(slide, -7.0)
    roll_rope = b.rope((-7.0, 13.6), roller)
    pieces.standing_block(b, -2.0, FLOOR)
    b.row(-0.4, FLOOR, 3, 1.1)
    b.shelf("High", -1.0, 3.0, 3.4)
    b.row(0.0, 3.4, 3, 1.2)
    b.cup("Pit", 4.8, 8.3, 2.0)
    _, (far, near) = b.hang(6.2, 8.2, (7.6, 11.4), (2.0, 13.9))
    key(b, 4.0, 6.9)
    lucky(b, -3.0, 9.6)
    return b, ("The slide's ball topples the block into the floor pins; the V ball swings through the key across "
               "the high shelf, and a player who lets it go at the top of its swing throws it through the lucky box "
               "[side: LuckyBox]."), [
        cut(b, roll_rope, 60), cut(b, far, 100)]


def boss_19(b):
    b.level["windData"] = {"isWindLevel": True, "windDir": [2.5, 0, 0]}
    b.stage()
    node = pieces.place(b, "Balloon", "Balloon", -6.0, -2.0)
    tether = b.tether((-6.0, FLOOR + 0.5), node)
    b.table("Shelf", 0.5, 8.0, 2.0)
    b.row(2.2, 2.0, 4, 1.2)
    b.shelf("Ledge", -3.4, 0.0, 3.4)
    b.row(-1.6, 3.4, 2, 1.2)
    _, (far, near) = b.hang(5.6, 8.4, (7.6, 12.2), (1.2, 13.9))
    key(b, 2.6, 6.2)
    return b, ("Cut the balloon loose and the wind sails it right through the shelf's pins; the V ball swings "
               "the other way, through the key to the ledge, but only on its inner rope."), [
        Swipe(60, (-8.3, -4.5, -3.5, -4.5), [tether], 10), cut(b, far, 100)]


def boss_20(b):
    b.stage()
    slide = b.ramp("Slide", (8.3, 4.4), (3.0, 0.6))
    b.table("Table", -3.4, 3.0, 0.6)
    for x in (1.8, 0.7, -0.4, -1.5, -2.6):
        b.pin(x, 0.6, frozen=True)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", -6.0, -1.0, fields={"allBowlings": bodies})
    faller = b.ball(-6.0, 11.0)
    fall_rope = b.rope((-6.0, 13.9), faller)
    key(b, -6.0, 4.0)
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", -6.0, FLOOR + 1.6, fields={"dir": [110, 0, 0]})
    b.row(-4.6, FLOOR, 2, 0.9)
    roller = b.ball_over(slide, 4.4)
    roll_rope = b.rope((4.4, 13.6), roller)
    return b, ("The table's pins are frozen: the long fall through the key and the cross must end first (the zone "
               "then shoots that ball into the floor pins); roll the other ball down too soon and the pins stand."), [
        cut(b, fall_rope, 60), cut(b, roll_rope, 180)]


def boss_21(b):
    b.stage()
    tnt(b, 5.6, FLOOR)
    b.row(4.4, FLOOR, 1)
    b.row(6.8, FLOOR, 1)
    bomber = b.ball(5.6, 1.0)
    bomb_rope = b.rope((5.6, 13.4), bomber)
    pieces.place(b, "BlueCube", "BlueCube", 2.6, -2.0)
    b.row(1.8, FLOOR, 3, 0.9)
    b.table("Table", -3.0, 1.0, 0.0)
    b.row(-1.9, 0.0, 3, 0.9)
    pieces.place(b, "BlueCube", "BlueCube", -1.0, 6.0)
    _, (far, near) = b.hang(-5.6, 8.8, (-7.6, 12.6), (-1.8, 13.9))
    key(b, -3.6, 7.6)
    return b, ("Two blue cubes: the crate's blast frees the low one over the floor pins, and only the V ball, on "
               "its inner rope, knocks the high one through the key onto the table."), [
        cut(b, bomb_rope, 60), cut(b, far, 100)]


def boss_22(b):
    b.stage()
    pieces.place(b, "Puncher", "Puncher", 6.8, FLOOR + 1.0, angle=180)
    punched = b.ball(4.4, 2.0)
    punch_rope = b.rope((4.4, 13.2), punched)
    tnt(b, 1.0, FLOOR)
    b.pin(1.0, FLOOR + pieces.TNT_SIZE, template="Pieces/GoldPin")
    b.row(-0.5, FLOOR, 2, -1.0)
    b.shelf("High", -3.8, 0.2, 3.8)
    for x in (-3.0, -1.9, -0.8):
        b.pin(x, 3.8, template="Pieces/GoldPin")
    _, (far, near) = b.hang(-5.4, 8.4, (-7.6, 12.0), (-1.8, 13.9))
    key(b, -3.2, 7.3)
    return b, ("Drop one ball before the fist: the punch drives it into the crate under a gold pin; the V ball "
               "sweeps the high shelf's gold pins through the key only on its inner rope, and gold pins falling on "
               "the crate never set it off."), [
        cut(b, punch_rope, 60), cut(b, far, 120)]


def boss_23(b):
    b.flag("isLuckBoxLevel")
    b.stage()
    slide = b.ramp("Slide", (-8.3, 0.0), (-3.4, FLOOR))
    batted = b.ball_over(slide, -7.0)
    bat_rope = b.rope((-7.0, 13.4), batted)
    b.row(1.0, FLOOR, 4, 1.0)
    pieces.place(b, "Block", "Block", -3.4, 8.4)
    pieces.place(b, "BlockDy", "BlockDy", -4.2, 8.4 + 0.25 + 0.4 + 0.01)
    pieces.place(b, "LuckyBox", "LuckyBox", -4.6, 4.6)
    b.table("Shelf", 4.8, 8.3, 3.0)
    b.row(5.6, 3.0, 3, 1.1)
    _, (far, near) = b.hang(1.0, 10.6, (-2.4, 13.9), (7.6, 13.4))
    key(b, 6.2, 4.6)
    return b, ("One ball rolls into the floor pins; the V ball on its right rope sweeps the shelf through the key, "
               "and a player who first swings it left into the block sends the catcher through the lucky box "
               "[side: LuckyBox, Block, BlockDy]."), [cut(b, bat_rope, 60), cut(b, far, 120)]


def boss_24(b):
    b.stage()
    b.table("Table", 0.6, 7.6, -2.0)
    tnt(b, 1.8, -2.0)
    b.pin(3.4, -2.0, template="Pieces/KingTarget")
    b.row(4.8, -2.0, 3, 1.0)
    b.shelf("High", -4.4, -0.8, 4.0)
    b.row(-3.6, 4.0, 3, 1.1)
    _, (far, near) = b.hang(1.8, 9.4, (6.0, 13.2), (-2.6, 13.9))
    key(b, -0.8, 7.6)
    return b, ("The king pin falls only to a blast: let the V ball go on its right rope, through the key across "
               "the high shelf, then cut it loose as it swings back over the crate beside the king [timing]."), [
        cut(b, far, 60), cut(b, near, 360, 0.5, check=False)]


def boss_25(b):
    b.stage()
    slide = b.ramp("Slide", (8.3, 3.0), (3.6, FLOOR))
    heavy = heavy_ball(b, 7.0, slide(7.0) + 1.4)
    heavy_rope = b.rope((7.0, 13.8), heavy)
    pieces.standing_block(b, 2.4, FLOOR)
    b.row(0.8, FLOOR, 5, -1.0)
    b.shelf("High", -1.6, 2.6, 2.8)
    b.row(-0.8, 2.8, 3, 1.2)
    _, (far, near) = b.hang(-4.6, 8.6, (-7.6, 11.2), (0.6, 13.9))
    key(b, -2.2, 6.7)
    return b, ("Only the heavy ball goes through the block into the row of five; the light one in the V sweeps "
               "the high shelf through the key, let go on its outer rope."), [cut(b, heavy_rope, 60), cut(b, far, 100)]


def boss_27(b):
    b.flag("isBlastAllTNT")
    b.stage()
    b.shelf("Ledge", -1.6, 0.8, 3.6)
    b.ball(-0.4, 4.7)
    b.ramp("Chute", (-1.6, 3.6), (-4.0, -2.0))
    tnt(b, -5.6, FLOOR)
    b.row(-4.2, FLOOR, 1)
    b.row(-7.0, FLOOR, 1)
    b.table("Table", 3.4, 8.3, -2.0)
    tnt(b, 6.8, -2.0)
    b.row(4.4, -2.0, 2, 1.0)
    _, (a_out, a_in) = b.hang(6.0, 7.0, (7.6, 11.0), (1.6, 13.9))
    key(b, 3.6, 5.9)
    b.shelf("High", -5.6, -2.0, 5.0)
    b.row(-3.6, 5.0, 2, 1.0)
    _, (b_out, b_in) = b.hang(-6.2, 9.6, (-7.6, 12.8), (-2.8, 13.9))
    return b, ("The last boss: the right V knocks the free ball down the chute into a crate and every crate goes "
               "up; the left V sweeps the high shelf; each only on its outer rope."), [
        cut(b, a_out, 60), cut(b, b_out, 120)]


def boss_26(b):
    b.stage()
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", 6.8, FLOOR + 1.6, fields={"dir": [-120, 0, 0]})
    shot = b.ball(6.8, 3.0)
    shot_rope = b.rope((6.8, 13.6), shot)
    b.row(-1.0, FLOOR, 3, -1.0)
    b.shelf("Shelf", 0.6, 5.0, 0.0)
    pieces.standing_block(b, 1.8, 0.0)
    b.row(2.9, 0.0, 3, 0.9)
    _, (far, near) = b.hang(-4.6, 6.0, (-7.6, 10.6), (1.8, 13.9))
    key(b, -1.6, 4.2)
    return b, ("The zone shoots one ball under the shelf into the floor pins; the long V swings through the key "
               "into the block on the shelf, which topples over its pins, but only on its right rope."), [
        cut(b, shot_rope, 60), cut(b, far, 100)]


LEVELS = [
    boss_1, boss_2, boss_3, boss_4, boss_5, boss_6, boss_7, boss_8, boss_9, boss_10, boss_11, boss_12, boss_13, boss_14,
    boss_15, boss_16, boss_17, boss_18, boss_19, boss_20, boss_21, boss_22, boss_23, boss_24, boss_25, boss_26, boss_27,
]
