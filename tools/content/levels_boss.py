"""The boss levels: larger set pieces that end on the level-complete screen,
combining what the small levels before them taught. A key waits on the path of
the right solution, so a player who plays well holds three keys after the
first three boss levels; some hold a lucky box off that path."""

import pieces
from contentlib import Ref
import levels_small as small
from levels import FLOOR, Swipe, cut, mirrored


def tnt(b, x, y):
    count = 1 + sum(c.name.startswith("TNT") for c in b.root.children)
    return pieces.place(b, "TNT", "TNT (%d)" % count, x, y + pieces.TNT_SIZE / 2)


def key(b, x, y):
    return pieces.place(b, "ChestKey", "ChestKey (%d)" % (1 + sum(c.name.startswith("ChestKey") for c in b.root.children)),
                        x, y)


def old_boss_1(b):
    b.stage()
    ball, (left, right) = b.hang(-0.5, 8.2, (-6.5, 13.0), (4.0, 13.8))
    key(b, 3.2, 6.4)
    b.table("Shelf", 3.8, 8.3, 3.3)
    b.row(4.9, 3.3, 3, 1.1)
    b.cannon((-7.6, FLOOR + 1.2), (-5.9, FLOOR + 1.6))
    b.throw((-5.9, FLOOR + 1.6), (1, 0.1, 0), 95, 2, 2.5)
    b.row(-2.6, FLOOR, 2, 1.1)
    return b, ("The V swing onto the shelf, through the key, while a cannon fires at the floor pins on its own: "
               "the level passes only when the player frees the hanging ball too."), [cut(b, left, 60, 0.4)]


def old_boss_2(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, 6.0), (-3.6, 2.4))
    b.table("Table", -3.6, 0.6, 2.4)
    b.ramp("Drop", (0.6, 2.4), (3.4, FLOOR + 0.6))
    first = b.ball_over(slide, -7.0)
    ropes = [b.rope((-7.0, 13.6), first)]
    key(b, -1.2, 3.2)
    b.row(4.4, FLOOR, 4, 0.9)
    tnt(b, 2.4, 5.0)
    b.shelf("Ledge", 1.4, 3.4, 5.0)
    top = b.ball(2.4, 10.0)
    top_rope = b.rope((2.4, 13.8), top)
    return b, ("A ball rolls over the key along the table and down into the floor pins; the ball overhead can set "
               "the TNT on its ledge off first to clear the way."), [
        cut(b, ropes[0], 40, 0.5)]


def old_boss_3(b):
    b.stage()
    pieces.place(b, "Spring", "Spring", -5.6, FLOOR + 0.3, angle=-30, fields={"springFroce": 160})
    ball = b.ball(-5.6, -3.0)
    rope = b.rope((-5.6, 13.4), ball)
    key(b, -3.0, 1.0)
    b.table("Shelf", 2.6, 8.3, 0.0)
    b.row(4.0, 0.0, 3, 1.3)
    side = b.ball(5.4, 12.0)
    side_rope = b.rope((5.4, 13.9), side)
    return b, ("The spring jumps the ball through the key to the shelf; the small rope above is a side goal: its "
               "ball falls through the lucky box."), [
        cut(b, rope, 40, 0.5), cut(b, side_rope, 100, 0.5)]


def old_boss_4(b):
    b.flag("isBlastAllTNT")
    b.stage()
    _, (left, right) = b.hang(0.0, 5.0, (-5.5, 13.5), (5.5, 13.5))
    key(b, 3.0, 3.6)
    b.table("Shelf", 4.4, 8.3, 1.4)
    pieces.place(b, "TNT", "TNT (1)", 6.4, 1.4 + pieces.TNT_SIZE / 2)
    b.row(5.0, 1.4, 1)
    b.row(7.6, 1.4, 1)
    pieces.place(b, "TNT", "TNT (2)", -5.0, FLOOR + pieces.TNT_SIZE / 2)
    b.row(-6.6, FLOOR, 2, -1.0)
    b.row(-3.4, FLOOR, 2, 1.0)
    b.cup("Pit", -1.6, 1.6, 1.4)
    return b, ("Every TNT blows with the first: swing the ball through the key into the shelf's crate and the one "
               "on the floor far away goes too."), [cut(b, left, 40, 0.5)]


def old_boss_5(b):
    b.stage()
    pieces.place(b, "Puncher", "Puncher", -6.0, FLOOR + 1.2)
    b.shelf("Step", -7.2, -4.6, FLOOR + 0.4)
    ball = b.ball(-3.6, 2.0)
    rope = b.rope((-3.6, 13.4), ball)
    pieces.standing_block(b, 0.0, FLOOR)
    b.row(1.4, FLOOR, 2, 1.1)
    key(b, -1.8, FLOOR + 1.2)
    b.table("Shelf", 4.4, 8.3, -1.0)
    tnt(b, 7.0, -1.0)
    b.row(5.0, -1.0, 1)
    top = b.ball(7.0, 5.0)
    top_rope = b.rope((7.0, 13.4), top)
    return b, ("Two machines: the fist punches a ball through the key and the block into the floor pins; the TNT on "
               "the shelf waits for the other ball."), [cut(b, rope, 40, 0.5), cut(b, top_rope, 100, 0.5)]


def old_boss_6(b):
    b.flag("isLuckBoxLevel")
    b.stage()
    b.ramp("SlideRight", (8.3, FLOOR + 4.0), (2.6, FLOOR))
    right = b.ball(6.8, 6.0)
    right_rope = b.rope((6.8, 13.4), right)
    for x in (1.4, 0.3, -0.8):
        b.pin(x, FLOOR, frozen=True)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", 6.8, 2.4, fields={"allBowlings": bodies})
    key(b, 4.6, FLOOR + 2.2)
    b.table("Shelf", -8.3, -3.4, 2.5)
    b.row(-4.4, 2.5, 3, -1.2)
    _, (far, near) = b.hang(-1.2, 7.6, (1.8, 12.6), (-5.8, 13.8))
    pieces.place(b, "LuckyBox", "LuckyBox", -2.6, 6.4)
    return b, ("The frozen pins wake only when a ball passes the cross, and the slide it falls on takes it through "
               "the key into them; the swing on the left takes the shelf, through a lucky box if cut on the right."), [
        cut(b, right_rope, 40, 0.5), cut(b, far, 100, 0.5)]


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
    slide = b.ramp("Slide", (-8.3, 3.0), (-3.6, -2.0))
    b.block("SlideFoot", -4.4, -3.6, -2.0)
    b.block("HoleFloor", -3.6, -1.2, -4.1)
    b.block("Bridge", -1.2, 8.3, -2.0)
    roller = b.ball_over(slide, -5.6)
    roll_rope = b.rope((-5.6, 13.8), roller)
    filler = b.ball(-2.4, 2.0)
    fill_rope = b.rope((-2.4, 12.6), filler)
    key(b, -0.2, -0.9)
    b.row(1.2, -2.0, 6, 1.1)
    return b, ("Fill the gap first: the ball over the hole must drop before the slide's ball rolls, or that one "
               "falls in instead of crossing to the pins."), [cut(b, fill_rope, 60), cut(b, roll_rope, 150)]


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
    b.row(5.6, FLOOR, 3, 1.1)
    ball = b.ball_over(slide, -6.9)
    rope = b.rope((-6.9, 13.8), ball)
    key(b, -4.0, 4.8)
    drop = b.ball(6.1, 3.0)
    drop_rope = b.rope((6.1, 12.6), drop)
    return b, ("Down the steps: the ball off the top slide rolls over both tables through the key; the floor pins "
               "need the other ball."), [cut(b, rope, 60), cut(b, drop_rope, 100)]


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
               "bottom to throw the ball through the key onto the shelf."), [
        cut(b, gate_rope, 60), cut(b, far, 100), cut(b, near, 200, 0.1, half=2.0, frames=4, check=False)]


def boss_5(b):
    b.stage()
    b.root.components[1]["damping"] = 0.02
    left = b.ball(-7.0, 8.0)
    right = b.ball(6.4, 6.4)
    ropes = [b.rope((-3.4, 13.8), left), b.rope((2.8, 13.8), right)]
    b.cup("Pit", -2.4, 2.4, 1.6)
    b.table("ShelfLeft", -8.3, -4.0, -1.2)
    b.row(-7.6, -1.2, 3, 1.1)
    b.table("ShelfRight", 4.0, 8.3, -1.2)
    b.row(5.4, -1.2, 3, 1.1)
    key(b, -6.0, 1.6)
    return b, ("Two pendulums through the middle: each ball must be let go as it rises on the far side, over "
               "the other's pins."), [
        cut(b, ropes[0], 100, 0.15, half=2.0, frames=4, check=False),
        cut(b, ropes[1], 160, 0.15, half=2.0, frames=4, check=False)]


def boss_6(b):
    b.stage()
    _, (left, top, right) = b.hang(0.0, 6.0, (-6.0, 12.5), (0.0, 13.8), (6.0, 12.5))
    b.cup("Pit", -2.2, 2.2, 2.0)
    b.table("Shelf", 4.4, 8.3, 0.4)
    b.row(5.0, 0.4, 3, 1.1)
    key(b, 3.4, 4.4)
    b.table("Low", -8.3, -4.4, -2.4)
    b.row(-7.6, -2.4, 3, 1.1)
    return b, ("Three ropes on one ball: cut the spare and the left one and it swings through the key across the "
               "shelf; let it go on the way back and it drops on the low table."), [
        cut(b, [left, top], 60, t=0.45), cut(b, right, 200, 0.2, half=2.0, frames=4, check=False)]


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
    pieces.place(b, "Spring", "Spring", -5.6, FLOOR + 0.3, angle=-30, fields={"springFroce": 160})
    jumper = b.ball(-5.6, -3.0)
    jump_rope = b.rope((-5.6, 13.2), jumper)
    key(b, -3.0, 1.0)
    b.table("Shelf", 2.6, 8.3, 0.0)
    b.row(3.6, 0.0, 3, 1.2)
    tnt(b, 7.4, 0.0)
    _, (far, near) = b.hang(-2.2, 9.4, (-7.4, 12.4), (1.0, 13.9))
    b.shelf("High", -0.2, 3.6, 5.6)
    b.row(0.8, 5.6, 3, 1.1)
    return b, ("The spring throws one ball through the key onto the shelf's crate; the V above swings across the "
               "high shelf only on its right rope, and a swipe through all three drops it."), [
        cut(b, jump_rope, 60), cut(b, far, 120)]


def boss_9(b):
    b.stage()
    pieces.place(b, "Puncher", "Puncher", -6.6, FLOOR + 1.2)
    b.shelf("Step", -7.8, -5.2, FLOOR + 0.4)
    punched = b.ball(-4.2, 3.0)
    punch_rope = b.rope((-4.2, 13.0), punched)
    pieces.standing_block(b, -1.2, FLOOR)
    b.row(0.6, FLOOR, 4, 1.1)
    key(b, -2.6, FLOOR + 1.2)
    _, (far, near) = b.hang(1.0, 8.4, (-1.6, 12.4), (5.6, 13.8))
    b.table("Shelf", 4.6, 8.3, 1.2)
    b.row(5.2, 1.2, 3, 1.1)
    return b, ("Drop the ball before the fist and the punch drives it through the key into the block and the floor "
               "pins; the V above swings onto the shelf only on its right rope."), [
        cut(b, punch_rope, 60), cut(b, far, 120)]


def set_piece(make, idea, keys=(), lucky=None, cannon=None):
    """A boss built on a small machine: the keys on its solving path, a lucky
    box off it, a cannon firing on its own."""
    def make_boss(b):
        b, _, swipes = make(b)
        where = keys
        if where == "under":
            # Where the first ball falls, a little below where it hangs.
            first = next(c for c in b.root.children if c.name.startswith("Ball"))
            where = [(first.position[0], first.position[1] - 3.0)]
        for x, y in where:
            key(b, x, y)
        if lucky:
            b.flag("isLuckBoxLevel")
            pieces.place(b, "LuckyBox", "LuckyBox", lucky[0], lucky[1])
        if cannon:
            (bx, by), (mx, my), direction, force = cannon
            b.cannon((bx, by), (mx, my))
            b.throw((mx, my), direction, force, 2, 3.0)
        return b, idea, swipes
    make_boss.__name__ = "boss_" + make.__name__
    return make_boss


M = mirrored
S = set_piece
LEVELS = [
    boss_1, boss_2, boss_3, boss_4, boss_5, boss_6, boss_7, boss_8, boss_9,
    M(old_boss_1, "The V swing onto the shelf on the left, through the key, while the cannon fires from the right."),
    S(small.small_spring_v, "The V over the spring: the low table first, then the spring throws the ball through "
      "the key to the shelf.", keys=[(2.6, 5.0)]),
    M(old_boss_2, "The ball rolls from the right over the key into the TNT; the swing on the left still waits."),
    S(small.small_balloon, "A boss without a ball: the balloon on the wind is all it takes, no key to win."),
    M(old_boss_3, "The spring from the right jumps the ball through the key; the small rope is a side goal."),
    S(small.small_block_x_two, "Two balls and one cross; the key rides the slide of the ball that wakes the pins.",
      keys=[(5.0, FLOOR + 2.4)]),
    M(old_boss_4, "Every TNT blows with the first: the swing goes left through the key into the shelf's crate."),
    S(small.small_wood_mini, "The mini ball breaks every wood box; the key waits in the ball's fall.",
      keys="under", lucky=(-6.0, 6.0)),
    M(old_boss_5, "Two machines from the right: the fist punches a ball through the key and the block."),
    S(small.small_car, "The car on the slope, a key in the ball's fall, the pins at the foot.", keys="under"),
    M(old_boss_6, "The frozen pins on the left wake when a ball passes the cross; the swing takes the shelf."),
    S(small.small_gold_table, "The gold pin on the crate; roll the ball through the key into the pins.",
      keys=[(-4.6, 3.0)], lucky=(6.0, 6.0)),
    S(small.small_wood, "The wood box and its plank of pins, with a key in the ball's fall.", keys="under"),
    S(small.small_roller, "The roller's arm bats the ball through the key into the pins.", keys="under"),
    S(small.small_spring_box, "The spring crate bounces the ball through the key onto the shelf.", keys="under",
      lucky=(-6.0, 6.0)),
    S(small.small_block_dy, "The catcher rides the block down through the lucky box; a key in the ball's fall.",
      keys="under"),
    S(small.small_circle_swing, "Through the ring and the key, then let go onto the shelf.", keys=[(2.0, 6.6)]),
    S(small.small_lucky_v, "The last boss: swing through the lucky box and the key to the pins.", keys=[(4.6, 3.4)]),
]
