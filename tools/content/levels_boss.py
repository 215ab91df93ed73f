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


def boss_1(b):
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


def boss_2(b):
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


def boss_3(b):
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


def boss_4(b):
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


def boss_5(b):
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


def boss_6(b):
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
    boss_1, boss_2, boss_3, boss_4, boss_5, boss_6,
    S(small.small_two_throws, "Two throws that cross, four swipes, each at its moment: a boss without a key.",
      lucky=(0.0, 10.6)),
    S(small.small_tnt_v, "Through the key on the swing to the table, then back to drop the ball on the TNT.",
      keys=[(5.5, 3.6)], lucky=(-6.6, 6.0)),
    S(small.small_block_two, "Block, then table: the key waits at the foot of the slide.", keys=[(-2.8, FLOOR + 1.2)]),
    M(boss_1, "The V swing onto the shelf on the left, through the key, while the cannon fires from the right."),
    S(small.small_spring_v, "The V over the spring: the low table first, then the spring throws the ball through "
      "the key to the shelf.", keys=[(2.6, 5.0)]),
    M(boss_2, "The ball rolls from the right over the key into the TNT; the swing on the left still waits."),
    S(small.small_balloon, "A boss without a ball: the balloon on the wind is all it takes, no key to win."),
    M(boss_3, "The spring from the right jumps the ball through the key; the small rope is a side goal."),
    S(small.small_block_x_two, "Two balls and one cross; the key rides the slide of the ball that wakes the pins.",
      keys=[(5.0, FLOOR + 2.4)]),
    M(boss_4, "Every TNT blows with the first: the swing goes left through the key into the shelf's crate."),
    S(small.small_wood_mini, "The mini ball breaks every wood box; the key waits in the ball's fall.",
      keys="under", lucky=(-6.0, 6.0)),
    M(boss_5, "Two machines from the right: the fist punches a ball through the key and the block."),
    S(small.small_car, "The car on the slope, a key in the ball's fall, the pins at the foot.", keys="under"),
    M(boss_6, "The frozen pins on the left wake when a ball passes the cross; the swing takes the shelf."),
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
