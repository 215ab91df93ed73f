"""The small levels, in the order a player meets them: the first teach one
rope, then two ropes cut by one swipe, then ropes cut apart, then order and
timing; each piece comes alone first and is combined after."""

from levels import FLOOR, Swipe, cut


def small_1(b):
    b.stage()
    slide = b.ramp("Slide", (-7.5, FLOOR + 3.0), (-1.0, FLOOR))
    ball = b.ball_over(slide, -5.5)
    rope = b.rope((-5.5, 12.5), ball)
    b.row(1.8, FLOOR, 3, 1.5)
    return b, "One ball on one long rope over a slide into three pins: any swipe across it wins.", [
        Swipe(60, (-8.3, 4.0, 8.3, 4.0), [rope], 14)]


def small_2(b):
    b.stage()
    slide_left = b.ramp("SlideLeft", (-8.3, FLOOR + 2.6), (-3.4, FLOOR))
    slide_right = b.ramp("SlideRight", (8.3, FLOOR + 2.6), (3.4, FLOOR))
    left = b.ball_over(slide_left, -7.0)
    right = b.ball_over(slide_right, 7.0)
    ropes = [b.rope((-7.0, 12.0), left), b.rope((7.0, 12.0), right)]
    b.row(-2.1, FLOOR, 4, 1.4)
    return b, "Two balls on two slides, four pins between them: one swipe through both ropes.", [
        Swipe(60, (-8.3, 4.0, 8.3, 4.0), ropes, 16)]


def small_3(b):
    b.stage()
    ball, (left, right) = b.hang(-1.0, 7.5, (-7.0, 12.5), (3.5, 13.5))
    b.table("Shelf", 3.4, 8.3, 2.8)
    b.row(4.6, 2.8, 3, 1.2)
    return b, "A ball held in a V: cut the far rope and it swings on the near one into the pins.", [
        cut(b, left, 60, 0.4)]




def small_4(b):
    b.stage()
    left_slide = b.ramp("SlideLeft", (-8.3, 7.0), (-5.0, 3.4))
    b.table("TableLeft", -5.2, -0.6, 3.4)
    left = b.ball_over(left_slide, -7.1)
    right_slide = b.ramp("SlideRight", (8.3, -1.0), (3.4, FLOOR))
    right = b.ball_over(right_slide, 7.1)
    ropes = [b.rope((-7.1, 13.5), left), b.rope((7.1, 10.0), right)]
    b.row(-4.2, 3.4, 3, 1.2)
    b.row(2.4, FLOOR, 3, -1.2)
    return b, "Two balls far apart, each with its own pins: two swipes, one for each.", [
        cut(b, ropes[0], 60, 0.5), cut(b, ropes[1], 90, 0.5)]


def small_5(b):
    b.stage()
    ball, (left, right) = b.hang(0.5, 7.0, (-5.5, 13.5), (4.5, 13.5))
    b.cup("Pit", -1.9, 2.9)
    b.table("Shelf", -8.3, -4.4, 1.2)
    b.row(-7.5, 1.2, 3, 1.1)
    return b, "The V again, over a pit: only the rope on the far side swings the ball home.", [cut(b, right, 60, 0.5)]


def small_6(b):
    b.stage()
    ball, (left, right) = b.hang(-5.0, 8.3, (-7.0, 12.0), (2.0, 13.5))
    b.table("Shelf", 4.6, 8.3, 1.0)
    b.row(5.4, 1.0, 3, 1.1)
    b.cup("Pit", -1.6, 1.6, 1.6)
    return b, "Cut one rope to swing, the other at the bottom of the swing to throw the ball onto the shelf.", [
        cut(b, left, 60, 0.5), cut(b, right, 160, 0.1, half=2.0, frames=4, check=False)]


def small_7(b):
    b.stage()
    slide_left = b.ramp("SlideLeft", (-8.3, 0.0), (-4.4, FLOOR))
    slide_right = b.ramp("SlideRight", (8.3, 0.0), (4.4, FLOOR))
    left = b.ball_over(slide_left, -7.1)
    right = b.ball_over(slide_right, 7.1)
    b.table("Middle", -1.8, 1.8, 1.6)
    middle = b.ball(0.0, 7.5)
    ropes = [b.rope((-7.1, 10.5), left), b.rope((0.0, 12.5), middle), b.rope((7.1, 10.5), right)]
    b.row(-3.4, FLOOR, 2, 1.1)
    b.row(2.3, FLOOR, 2, 1.1)
    b.row(-1.0, 1.6, 3, 1.0)
    return b, "A breather: three balls, three ropes, one long swipe across them all.", [
        Swipe(60, (-8.3, 9.5, 8.3, 9.5), ropes, 16)]




def small_8(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, 6.5), (-3.0, 3.0))
    b.shelf("Ledge", -3.0, 2.2, 3.0)
    a = b.ball_over(slide, -7.1)
    rest = b.ball(0.8, 3.0 + 1.1)
    b.ramp("Chute", (2.2, 3.0), (4.6, -4.6))
    ropes = [b.rope((-7.1, 13.0), a)]
    b.row(5.6, FLOOR, 3, 1.1)
    return b, "The ball on the ledge is free already: knock it down the chute with the one on the rope.", [
        cut(b, ropes[0], 60, 0.5)]


def small_10(b):
    b.stage()
    ball = b.ball(-3.5, 6.0)
    rope = b.rope((1.5, 13.0), ball)
    b.root.components[1]["damping"] = 0.02
    b.cup("Pit", -1.2, 4.2, 3.0)
    b.table("Shelf", 5.0, 8.3, -1.0)
    b.row(5.6, -1.0, 3, 1.05)
    b.ramp("Guard", (-8.3, -1.5), (-5.0, FLOOR))
    return b, "A ball already swinging: let go as it rises to the right and it flies over the pit.", [
        cut(b, rope, 64, 0.15, half=2.0, frames=4, check=False)]




# ---------------------------------------------------------------- families
#
# The same machine with other numbers is another level: a family builds it
# from its parameters, each use gives its own idea.


def slide_into(b, side=-1, top=4.0, pins=4, table=None, gap=1.2, hook=13.0, ball_at=0.75):
    """One ball over a slide on `side` (-1 left, 1 right) into a row of pins,
    on the floor or on a table (left, right, top) at the slide's foot."""
    b.stage()
    foot_y = table[2] if table else FLOOR
    foot_x = side * (2.6 if not table else abs(table[1 if side < 0 else 0]))
    far = side * 8.3
    slide = b.ramp("Slide", (far, top), (foot_x, foot_y))
    if table:
        b.table("Table", table[0], table[1], table[2])
    x = far + (foot_x - far) * (1 - ball_at)
    ball = b.ball_over(slide, x)
    rope = b.rope((x, hook), ball)
    start = foot_x - side * 1.0
    b.row(start, foot_y, pins, -side * gap)
    return rope


def v_choose(b, side=1, ball=(0.5, 6.5), hooks=((-5.5, 13.5), (4.5, 13.5)), shelf=(-8.3, -4.4, 1.2), pins=3,
             pit=(-1.9, 2.9)):
    """A ball in a V over a pit; the pins on `shelf`. Returns (left, right) ropes."""
    b.stage()
    _, ropes = b.hang(ball[0], ball[1], *hooks)
    if pit:
        b.cup("Pit", pit[0], pit[1])
    b.table("Shelf", shelf[0], shelf[1], shelf[2])
    step = 1.2 if shelf[0] < 0 else -1.2
    first = shelf[0] + 0.8 if shelf[0] < 0 else shelf[1] - 0.8
    b.row(first, shelf[2], pins, step)
    return ropes


def small_slide_table(b):
    rope = slide_into(b, side=1, top=6.0, pins=4, table=(-3.4, 2.6, 1.4), hook=13.5)
    return b, "A slide from the right onto a table of four pins: one rope, but which way does it roll?", [
        cut(b, rope, 60, 0.5)]


def small_two_v(b):
    b.stage()
    _, (l1, r1) = b.hang(-5.0, 3.5, (-7.7, 13.5), (-1.0, 13.5))
    _, (l2, r2) = b.hang(5.0, 3.5, (1.0, 13.5), (7.7, 13.5))
    b.table("Middle", -2.2, 2.2, 0.0)
    b.row(-1.2, 0.0, 3, 1.2)
    b.cup("PitLeft", -8.3, -5.4, 1.8)
    b.cup("PitRight", 5.4, 8.3, 1.8)
    return b, "Two Vs over one table: either ball swings in once its outer rope goes, not once its inner one does.", [
        cut(b, l1, 60, 0.5), cut(b, r2, 100, 0.5)]


def small_v_low(b):
    ropes = v_choose(b, ball=(-1.0, 4.5), hooks=((-6.5, 13.0), (2.5, 13.5)), shelf=(3.6, 8.3, 0.8), pins=4,
                     pit=(-3.4, 1.4))
    return b, "A low V over a pit: cut the far rope so the ball sweeps the shelf on its way up.", [
        cut(b, ropes[0], 60, 0.5)]


def small_three_one(b):
    b.stage()
    b.table("Table", -3.0, 3.0, 0.5)
    balls = [b.ball(x, 6.0 - abs(x) * 0.3) for x in (-6.4, 0.0, 6.4)]
    ropes = [b.rope((-6.4, 12.5), balls[0]), b.rope((0.0, 13.0), balls[1]), b.rope((6.4, 12.5), balls[2])]
    b.ramp("SlideLeft", (-8.3, 1.5), (-3.0, 0.5))
    b.ramp("SlideRight", (8.3, 1.5), (3.0, 0.5))
    b.row(-1.8, 0.5, 4, 1.2)
    return b, "Only the middle ball misses: cut the two outer ropes and leave the middle one.", [
        cut(b, ropes[0], 60, 0.5), cut(b, ropes[2], 100, 0.5)]




def swing_throw(b, side=1, shelf=(4.6, 8.3, 1.0), pins=3, ball=(-5.0, 8.3), near=(2.0, 13.5), far=(-7.0, 12.0),
                pit=(-1.6, 1.6)):
    """Cut the far rope to swing on the near one, then the near one to throw."""
    s = 1 if side > 0 else -1
    b.stage()
    _, (far_rope, near_rope) = b.hang(ball[0] * s, ball[1], (far[0] * s, far[1]), (near[0] * s, near[1]))
    left, right = (shelf[0], shelf[1]) if s > 0 else (-shelf[1], -shelf[0])
    b.table("Shelf", left, right, shelf[2])
    b.row(left + 0.8 if s > 0 else right - 0.8, shelf[2], pins, 1.1 * s)
    if pit:
        b.cup("Pit", pit[0] * s if s > 0 else -pit[1], pit[1] if s > 0 else -pit[0], 1.6)
    return far_rope, near_rope


def small_throw_left(b):
    far, near = swing_throw(b, side=-1, shelf=(4.4, 8.3, 0.2), pins=3, ball=(-4.6, 8.0))
    return b, "The throw again, to the left and lower: let go at the bottom of the swing.", [
        cut(b, far, 60, 0.5), cut(b, near, 150, 0.1, half=2.0, frames=4, check=False)]


def small_long_drop(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, 0.5), (-3.0, FLOOR))
    ball = b.ball(-7.0, 11.5)
    rope = b.rope((-7.0, 14.0), ball)
    b.row(-1.4, FLOOR, 10, 1.0)
    return b, "A short rope high up: the long drop gives the ball speed for a wall of ten pins.", [
        cut(b, rope, 60, 0.5)]


def small_knock_ledge(b):
    b.stage()
    _, (far, near) = b.hang(-6.5, 7.1, (-7.7, 10.5), (-1.0, 13.8))
    b.shelf("Ledge", 0.6, 2.6, 3.0)
    b.ball(1.6, 3.0 + 1.1)
    b.ramp("Chute", (2.6, 3.0), (5.0, -3.4))
    b.row(5.6, FLOOR, 3, 1.05)
    return b, "Swing the hanging ball into the free one on the ledge; it rolls down the chute to the pins.", [
        cut(b, far, 60, 0.5)]


def small_three_ropes(b):
    b.stage()
    _, (left, top, right) = b.hang(0.0, 6.0, (-6.0, 12.5), (0.0, 13.8), (6.0, 12.5))
    b.cup("Pit", -2.2, 2.2, 2.0)
    b.table("Shelf", 4.4, 8.3, 0.4)
    b.row(5.0, 0.4, 3, 1.1)
    return b, "Three ropes hold one ball: the top one is a spare; cut it and the left one, never all three.", [
        cut(b, top, 60, 0.5), cut(b, left, 110, 0.5)]


def small_zigzag(b):
    b.stage()
    ball = b.ball(-6.8, 9.6)
    rope = b.rope((-6.8, 13.6), ball)
    b.ramp("Upper", (-8.3, 8.0), (3.4, 3.0))
    b.ramp("Lower", (8.3, 1.2), (-2.4, FLOOR))
    b.row(-3.6, FLOOR, 4, -1.2)
    return b, "A zigzag: right along the upper slide, back left along the lower one, into the pins.", [
        cut(b, rope, 60, 0.5)]


def small_twelve(b):
    b.stage()
    slide_left = b.ramp("SlideLeft", (-8.3, 0.0), (-5.6, FLOOR))
    slide_right = b.ramp("SlideRight", (8.3, 0.0), (5.6, FLOOR))
    left = b.ball_over(slide_left, -7.1)
    right = b.ball_over(slide_right, 7.1)
    ropes = [b.rope((-7.1, 13.8), left), b.rope((7.1, 13.8), right)]
    b.row(-4.65, FLOOR, 12, 0.845)
    return b, "A wall of twelve pins, a ball at each end: one swipe sets both rolling inwards.", [
        Swipe(60, (-8.3, 8.0, 8.3, 8.0), ropes, 16)]


def small_knock_right(b):
    b.stage()
    _, (far, near) = b.hang(6.5, 7.1, (7.7, 10.5), (1.0, 13.8))
    b.shelf("Ledge", -2.6, -0.6, 3.0)
    b.ball(-1.6, 3.0 + 1.1)
    b.ramp("Chute", (-2.6, 3.0), (-5.0, -3.4))
    b.row(-5.6, FLOOR, 3, -1.05)
    b.cup("Trap", 2.2, 5.4, 1.6)
    return b, "The ledge shot from the right, over a trap: the ball that drops straight is lost.", [
        cut(b, far, 60, 0.5)]


def small_two_throws(b):
    b.stage()
    _, (far_l, near_l) = b.hang(-5.4, 9.6, (-7.6, 12.4), (-1.6, 13.8))
    _, (far_r, near_r) = b.hang(5.4, 9.6, (7.6, 12.4), (1.6, 13.8))
    b.table("ShelfLeft", -8.3, -5.0, -0.6)
    b.row(-5.8, -0.6, 2, -1.1)
    b.table("ShelfRight", 5.0, 8.3, -0.6)
    b.row(5.8, -0.6, 2, 1.1)
    b.cup("Pit", -2.0, 2.0, 1.6)
    return b, "Two throws that cross: each ball swings over the middle and must be let go towards the far shelf.", [
        cut(b, far_l, 40, 0.5), cut(b, near_l, 130, 0.1, half=2.0, frames=4, check=False),
        cut(b, far_r, 200, 0.5), cut(b, near_r, 290, 0.1, half=2.0, frames=4, check=False)]


def small_two_pendulums(b):
    b.stage()
    b.root.components[1]["damping"] = 0.02
    left = b.ball(-6.4, 7.0)
    right = b.ball(1.4, 7.0)
    ropes = [b.rope((-2.6, 13.6), left), b.rope((4.6, 13.6), right)]
    b.cup("Pit", -3.9, -1.3, 1.6)
    b.table("Shelf", 4.0, 8.3, -1.6)
    b.row(4.8, -1.6, 3, 1.1)
    b.table("Low", -8.3, -5.4, -3.6)
    b.row(-7.6, -3.6, 2, 1.1)
    return b, "Two pendulums out of step: let each go as it swings over its own pins.", [
        cut(b, ropes[1], 20, 0.15, half=2.0, frames=4, check=False),
        cut(b, ropes[0], 226, 0.15, half=2.0, frames=4, check=False)]


# The order a player meets them: one rope; two ropes, one swipe; ropes apart;
# which rope; order and timing.
LEVELS = [
    small_1, small_2, small_7, small_4, small_slide_table, small_3, small_5, small_long_drop, small_8, small_two_v,
    small_three_one, small_v_low, small_knock_ledge, small_6, small_10, small_throw_left, small_three_ropes, small_zigzag, small_twelve,
    small_knock_right, small_two_throws, small_two_pendulums,
]
