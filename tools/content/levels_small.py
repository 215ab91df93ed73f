"""The small levels, in the order a player meets them: the first teach one
rope, then two ropes cut by one swipe, then ropes cut apart, then order and
timing; each piece comes alone first and is combined after."""

import math

import pieces
from contentlib import Node, Ref
from levels import BALL_RADIUS, FLOOR, Swipe, cut, mirrored, ring_fall, tnt, wood_box


def small_1(b):
    b.stage()
    slide = b.ramp("Slide", (-7.5, FLOOR + 4.5), (-1.5, FLOOR))
    ball = b.ball_over(slide, -5.5)
    rope = b.rope((-5.5, 12.5), ball)
    b.row(-0.2, FLOOR, 3, 1.3)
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


def small_10(b):
    b.stage()
    # It starts out to the right: cut at once, it flies off to the left.
    ball = b.ball(6.0, 6.6)
    rope = b.rope((1.5, 13.0), ball)
    b.root.components[1]["damping"] = 0.02
    b.cup("Pit", -1.2, 4.2, 3.0)
    b.table("Shelf", 5.0, 8.3, -1.0)
    b.row(5.6, -1.0, 3, 1.05)
    b.ramp("Guard", (-8.3, -1.5), (-5.0, FLOOR))
    return b, "A ball already swinging: cut at once and it flies off to the left; wait till it rises to the right again [timing].", [
        cut(b, rope, 230, 0.15, half=2.0, frames=4, check=False)]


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
    ropes = v_choose(b, ball=(-1.0, 4.5), hooks=((-6.5, 13.0), (2.5, 13.5)), shelf=(2.0, 8.3, 0.8), pins=4,
                     pit=(-3.4, 1.4))
    return b, "A low V over a pit: cut the far rope so the ball sweeps the shelf on its way up.", [
        cut(b, ropes[0], 60, 0.5)]


def small_three_one(b):
    b.stage()
    b.table("Table", -3.0, 3.0, 0.5)
    balls = [b.ball(x, 6.0 - abs(x) * 0.3) for x in (-6.4, 0.0, 6.4)]
    ropes = [b.rope((-6.4, 12.5), balls[0]), b.rope((0.0, 13.0), balls[1]), b.rope((6.4, 12.5), balls[2])]
    b.ramp("SlideLeft", (-8.3, 2.6), (-3.0, 0.5))
    b.ramp("SlideRight", (8.3, 2.6), (3.0, 0.5))
    b.row(-1.8, 0.5, 4, 1.2)
    return b, "Only the middle ball misses: cut the two outer ropes and leave the middle one.", [
        cut(b, ropes[0], 60, 0.5), cut(b, ropes[2], 100, 0.5)]


def small_long_drop(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, 0.5), (-2.4, FLOOR))
    # The ball hangs just over the slide's top, on a rope long enough that a
    # stroke a little above or below its middle still crosses it.
    ball = b.ball_over(slide, -7.1)
    rope = b.rope((-7.1, 12.5), ball)
    b.row(-1.6, FLOOR, 10, 0.85)
    return b, "A steep slide and a wall of ten pins: the ball's speed down it takes them all.", [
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


def small_twelve(b):
    b.stage()
    slide_left = b.ramp("SlideLeft", (-8.3, 0.0), (-5.6, FLOOR))
    slide_right = b.ramp("SlideRight", (8.3, 0.0), (5.6, FLOOR))
    left = b.ball_over(slide_left, -7.1)
    right = b.ball_over(slide_right, 7.1)
    ropes = [b.rope((-7.1, 13.8), left), b.rope((7.1, 13.8), right)]
    b.row(-4.4, FLOOR, 12, 0.8)
    return b, "A wall of twelve pins, a ball at each end: one swipe sets both rolling inwards.", [
        Swipe(60, (-8.3, 8.0, 8.3, 8.0), ropes, 16)]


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
        cut(b, ropes[1], 150, 0.15, half=2.0, frames=4, check=False),
        cut(b, ropes[0], 226, 0.15, half=2.0, frames=4, check=False)]


# ---------------------------------------------------------------- pieces


def small_tnt(b):
    b.stage()
    tnt(b, -4.0, FLOOR)
    ball = b.ball(-4.0, 3.0)
    rope = b.rope((-4.0, 13.4), ball)
    b.block("Wall", -2.6, -2.0, FLOOR + 1.6)
    b.row(-0.6, FLOOR, 4, 1.2)
    return b, "The ball cannot reach the pins over the wall; the TNT it falls on can.", [cut(b, rope, 60, 0.5)]


def small_spring(b):
    b.stage()
    # Tilted, the spring's lower corner would sink into the stage at FLOOR + 0.3.
    pieces.place(b, "Spring", "Spring", 5.6, FLOOR + 0.7, angle=30, fields={"springFroce": 135})
    ball = b.ball(5.6, -3.0)
    rope = b.rope((5.6, 13.4), ball)
    b.table("Shelf", -8.3, -2.6, 0.0)
    b.row(-3.8, 0.0, 3, -1.3)
    return b, "A spring on the floor: drop the ball on it and it jumps to the shelf.", [cut(b, rope, 60, 0.5)]


def small_block(b):
    b.stage()
    # Block and pins on a long table, the slide coming down onto it.
    slide = b.ramp("Slide", (8.3, 3.5), (4.0, -1.5))
    b.table("Table", -4.6, 4.0, -1.5)
    pieces.standing_block(b, 2.8, -1.5)
    ball = b.ball_over(slide, 6.8)
    rope = b.rope((6.8, 13.4), ball)
    b.row(1.0, -1.5, 3, -0.85)
    return b, "A block bars the way; a ball that hits it sets it loose and both roll on.", [cut(b, rope, 60, 0.5)]


def small_puncher(b):
    b.stage()
    pieces.place(b, "Puncher", "Puncher", 6.0, FLOOR + 1.2, angle=180)
    b.shelf("Step", 4.6, 7.2, FLOOR + 0.4)
    ball = b.ball(3.6, 2.0)
    rope = b.rope((3.6, 13.4), ball)
    b.row(-2.0, FLOOR, 3, -1.2)
    return b, "Drop the ball in front of the fist; the next punch sends it into the pins.", [cut(b, rope, 60, 0.5)]


def small_zone(b):
    b.stage()
    # The zone stands on the stage, not a hair above it.
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", 5.0, FLOOR + 1.2, fields={"dir": [-110, 0, 0]})
    ball = b.ball(5.0, 4.0)
    rope = b.rope((5.0, 13.4), ball)
    b.row(-1.0, FLOOR, 4, -1.2)
    return b, "The green zone pushes whatever ball falls through it: here, into the pins.", [cut(b, rope, 200, 0.5)]


def small_gold_pin(b):
    b.stage()
    tnt(b, 2.0, FLOOR)
    b.pin(2.0, FLOOR + pieces.TNT_SIZE, template="Pieces/GoldPin")
    b.row(4.0, FLOOR, 3, 1.2)
    ball = b.ball(-5.0, 2.0)
    rope = b.rope((-5.0, 13.4), ball)
    b.ramp("Slide", (-7.0, FLOOR + 3.2), (-3.2, FLOOR + 0.4))
    return b, "The gold pin stands on the TNT and never sets it off: the ball must.", [cut(b, rope, 60, 0.5)]


def small_blue_cube(b):
    b.stage()
    pieces.place(b, "BlueCube", "BlueCube", -2.0, -1.0)
    ball = b.ball(-2.0, 4.0)
    rope = b.rope((-2.0, 13.4), ball)
    b.row(-2.9, FLOOR, 3, 0.9)
    return b, "The blue cube hangs frozen in the air until the ball knocks it down onto the pins.", [
        cut(b, rope, 60, 0.5)]


def small_block_x(b):
    b.stage()
    b.ramp("Slide", (-8.0, FLOOR + 5.2), (-1.5, FLOOR))
    ball = b.ball(-6.5, 2.2)
    rope = b.rope((-6.5, 13.4), ball)
    for x in (-0.6, 0.4, 1.4, 2.4):
        b.pin(x, FLOOR, frozen=True)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", -6.5, -0.6, fields={"allBowlings": bodies})
    return b, "Frozen pins do not fall: the ball must pass through the red cross first to wake them.", [
        cut(b, rope, 60, 0.5)]


def small_lucky(b):
    b.level["isLuckBoxLevel"] = True
    b.stage()
    pieces.place(b, "LuckyBox", "LuckyBox", 5.0, 0.0)
    b.ramp("Slide", (8.0, FLOOR + 3.6), (2.0, FLOOR))
    ball = b.ball(5.0, 4.5)
    rope = b.rope((5.0, 13.4), ball)
    b.row(0.9, FLOOR, 3, -1.1)
    return b, "A lucky box waits in the ball's fall: the ball takes it on its way to the pins.", [
        cut(b, rope, 60, 0.5)]


def small_tnt_chain(b):
    b.flag("isBlastAllTNT")
    b.stage()
    tnt(b, -5.0, FLOOR)
    ball = b.ball(-5.0, 3.0)
    rope = b.rope((-5.0, 13.4), ball)
    b.block("Wall", -3.6, -3.0, FLOOR + 2.6)
    b.table("Table", 1.0, 8.3, -1.0)
    tnt(b, 3.6, -1.0)
    b.row(5.0, -1.0, 3, 1.1)
    b.row(2.2, -1.0, 1)
    return b, "One TNT sets off every TNT: the crate on the far table blows when the near one does.", [
        cut(b, rope, 60, 0.5)]


def small_spring_choose(b):
    b.stage()
    pieces.place(b, "Spring", "Spring", -3.4, FLOOR + 0.6, angle=-24, fields={"springFroce": 105})
    ball = b.ball(-3.4, -2.2)
    rope = b.rope((-3.4, 13.4), ball)
    b.table("Shelf", 1.4, 8.3, -2.0)
    b.row(1.9, -2.0, 1)
    tnt(b, 3.1, -2.0)
    b.row(4.4, -2.0, 3, 1.1)
    return b, "The spring lands the ball on the shelf's TNT; the blast takes the pins on both sides of it.", [
        cut(b, rope, 60, 0.5)]


def small_zone_up(b):
    b.stage()
    # The zone stands on the stage; the ball hangs low over it, so that the
    # push throws it up in one arc onto the shelf.
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", -5.0, FLOOR + 1.2, fields={"dir": [60, 180, 0]})
    ball = b.ball(-5.0, -0.6)
    rope = b.rope((-5.0, 13.4), ball)
    b.table("Shelf", 0.8, 8.3, -1.0)
    b.row(2.4, -1.0, 4, 1.1)
    return b, "This zone pushes up, not sideways: the ball it throws lands on the high shelf.", [
        cut(b, rope, 60, 0.5)]


def small_mini_balls(b):
    b.stage()
    slide = b.ramp("Slide", (-8.3, FLOOR + 5.4), (-3.4, FLOOR))
    ball = b.ball_over(slide, -7.0, gap=3.0)
    rope = b.rope((-7.0, 13.4), ball)
    b.mini_balls([(-1.6, FLOOR + 0.67), (-0.3, FLOOR + 0.67)])
    b.row(0.75, FLOOR, 3, 0.8)
    return b, "Two mini balls wait at the foot of the slide: the big ball drives them into the pins ahead of it.", [
        cut(b, rope, 60, 0.5)]


def small_cannon_half(b):
    b.stage()
    b.cannon((-7.4, FLOOR + 1.2), (-6.0, FLOOR + 1.5))
    b.throw((-6.0, FLOOR + 1.5), (1, 0.05, 0), 60, 2, 2.5)
    b.row(-3.4, FLOOR, 3, 1.1)
    b.table("Table", 2.6, 8.3, 1.0)
    b.row(3.6, 1.0, 3, 1.2)
    ball = b.ball(4.8, 6.0)
    rope = b.rope((4.8, 13.4), ball)
    return b, "A breather: the cannon takes the floor pins by itself [idle: pin]; drop the ball on the table for the rest.", [
        cut(b, rope, 60, 0.5)]


def small_cannon_block(b):
    b.stage()
    b.cannon((-7.4, FLOOR + 1.2), (-6.0, FLOOR + 1.5))
    b.throw((-6.0, FLOOR + 1.5), (1, 0.05, 0), 60, 3, 2.5)
    b.block("Wall", -2.6, -2.0, FLOOR + 2.0)
    b.row(1.0, FLOOR, 4, 1.1)
    slide = b.ramp("Slide", (8.3, 2.0), (5.6, FLOOR))
    ball = b.ball_over(slide, 7.1)
    rope = b.rope((7.1, 13.4), ball)
    return b, "The cannon's balls stop at the wall: the pins need the ball on the right, down its slide.", [
        cut(b, rope, 60, 0.5)]


def car_on(b, top, bottom, x, name="Car"):
    """A car standing on its wheels on the slope from `top` to `bottom`, at x."""
    slope = b.ramp("Slope" + name[3:], top, bottom)
    lift = pieces.WHEEL_RADIUS + 0.4 + 0.05
    angle = math.degrees(math.atan2(bottom[1] - top[1], bottom[0] - top[0]))
    nx, ny = -math.sin(math.radians(angle)), math.cos(math.radians(angle))
    return pieces.place(b, "Car", name, x + nx * lift, slope(x) + ny * lift, angle=angle), slope


def small_car_downhill(b):
    b.stage()
    # The slope runs down to the right, the way the car faces: it stands on
    # its wheels, the ramp under them.
    car, slope = car_on(b, (-8.3, FLOOR + 5.0), (-2.4, FLOOR), -6.4)
    ball = b.ball(-6.4, -0.6)
    rope = b.rope((-6.4, 13.0), ball)
    b.row(-0.7, FLOOR, 4, 1.1)
    return b, "A car waits on the slope: drop the ball on it and it rolls down into the pins.", [
        cut(b, rope, 60, 0.5)]


def small_king(b):
    b.stage()
    slide = b.ramp("Slide", (8.3, FLOOR + 3.8), (2.6, FLOOR))
    ball = b.ball_over(slide, 6.9)
    rope = b.rope((6.9, 13.4), ball)
    b.pin(1.3, FLOOR, template="Pieces/KingTarget")
    b.row(0.0, FLOOR, 3, -1.15)
    return b, "The big gold king pin is a pin too, only heavier: roll the ball into it and it falls on the row behind.", [
        cut(b, rope, 60, 0.5)]


def small_heavy(b):
    b.flag("isUnUseDefaultMass")
    b.stage()
    slide = b.ramp("Slide", (-8.3, 4.0), (-2.6, FLOOR))
    ball = b.root.add(__import__("contentlib").Node("Ball (1)", template="Pieces/Ball", position=(-7.0, 6.0, 0),
                                                    overrides={".#RigidBody": {"mass": 40}}))
    b.balls += 1
    b.note(-7.0, 6.0, 1.15)
    rope = b.rope((-7.0, 13.4), ball)
    b.row(-1.8, FLOOR, 8, 0.95)
    del slide
    return b, "This ball keeps its own heavy mass: one roll clears a row of eight.", [cut(b, rope, 60, 0.5)]


def late_ring(b):
    b.stage()
    rope = ring_fall(b, 5.0, 13.6, 0.5, (1.0, 4.5))
    b.table("Table", -2.6, 3.0, -3.6)
    b.row(-1.6, -3.6, 4, 1.1)
    return b, "A ring on the ball's fall hooks it on a new rope: it swings into the pins, not onto the empty floor.", [
        cut(b, rope, 60, 0.5)]


# ---------------------------------------------------------------- tuned for their place in 1-50
#
# Some machines above also stand in later levels built by other modules;
# where their place here needed them faster or surer, the level here is its
# own function and the one above stays as those levels know it.


def small_spring_crate(b):
    b.stage()
    pieces.place(b, "SpringBox", "SpringBox", 6.0, FLOOR + 0.9,
                 child_fields={"Spring#Spring": {"isFixed": True, "isNormal": False, "fixedDir": [-0.68, 0.73, 0],
                                                 "springFroce": 148}})
    ball = b.ball(6.0, -0.8)
    rope = b.rope((6.0, 13.4), ball)
    b.table("Shelf", -8.3, -2.6, 0.0)
    b.row(-4.0, 0.0, 3, -1.3)
    return b, "The crate with a spring on top bounces the ball over onto the shelf.", [cut(b, rope, 60, 0.5)]


def wood_sweep(b, x, top):
    """A wood box on a table whose top is `top`, and a lower table of pins
    beside it that only the box's plank reaches: broken, the box lets the
    plank swing down about its hinge through the pins' heads."""
    b.table("BoxTable", x - 1.7, x + 1.2, top)
    hinge, plank = wood_box(b, x, top)
    # The pins' heads stand 2.2 under the plank and within its length of the
    # hinge, where the falling plank meets them fast and sideways.
    low = plank - 2.2 - 2.6
    b.table("PinTable", hinge - 0.1, hinge + 2.6, low)
    b.row(hinge + 0.5, low, 3, 0.72)


def small_wood_plank(b):
    b.stage()
    wood_sweep(b, -5.4, 0.0)
    ball = b.ball(-5.4, 4.2)
    rope = b.rope((-5.4, 13.4), ball)
    return b, "Break the wood box and its plank swings down through the pins beside it.", [
        cut(b, rope, 60, 0.5)]


def small_two_tables(b):
    b.stage()
    tnt(b, 0.0, FLOOR)
    b.table("Left", -4.8, -1.4, -4.0)
    b.row(-2.2, -4.0, 2, -1.1)
    b.table("Right", 1.4, 4.8, -4.0)
    b.row(2.2, -4.0, 2, 1.1)
    ball = b.ball(0.0, 3.0)
    rope = b.rope((0.0, 13.4), ball)
    return b, "A breather: the ball drops between two tables onto the TNT, and the blast clears both.", [
        cut(b, rope, 60, 0.5)]


def small_roller_arm(b):
    b.stage()
    pieces.place(b, "Roller", "Roller", 2.5, -2.5)
    # The ball falls on the side where the arms sweep down towards the pins.
    ball = b.ball(1.0, 3.0)
    rope = b.rope((1.0, 13.4), ball)
    b.row(-1.4, FLOOR, 4, -1.0)
    return b, "The turning roller catches the falling ball and flings it at the pins, if an arm meets it.", [
        cut(b, rope, 36, 0.5)]


def small_balloon_wind(b):
    b.level["windData"] = {"isWindLevel": True, "windDir": [-2.5, 0, 0]}
    b.stage()
    node = pieces.place(b, "Balloon", "Balloon", 3.2, 1.5)
    tether = b.tether((3.2, FLOOR + 0.5), node)
    # A beam overhead, where the balloon would go if the wind did not blow.
    b.box("Beam", (3.2, 13.6), (5.0, 0.3), material_name="Metal", collider=False)
    b.table("Shelf", -8.0, -0.5, 2.0)
    b.row(-1.6, 2.0, 3, -1.2)
    return b, "A balloon tied to the stage: cut it loose and the wind carries it through the pins.", [
        cut(b, tether, 60, 0.5)]


def small_catcher(b):
    b.flag("isLuckBoxLevel")
    b.stage()
    pieces.place(b, "Block", "Block", 1.2, 1.0)
    pieces.place(b, "BlockDy", "BlockDy", 0.2, 1.25 + 0.4 + 0.01)
    pieces.place(b, "LuckyBox", "LuckyBox", -0.2, -2.2)
    ball = b.ball(2.4, 5.0)
    rope = b.rope((2.4, 13.4), ball)
    b.row(3.0, FLOOR, 3, 1.0)
    return b, "A catcher rides the block: the ball frees the block, the catcher falls through the lucky box and takes it.", [
        cut(b, rope, 60, 0.5)]


def small_punch_block(b):
    b.stage()
    pieces.place(b, "Puncher", "Puncher", -6.0, FLOOR + 1.2)
    b.shelf("Step", -7.2, -4.6, FLOOR + 0.4)
    ball = b.ball(-3.6, -2.0)
    rope = b.rope((-3.6, 13.4), ball)
    tnt(b, -0.4, FLOOR)
    b.block("Wall", 0.8, 1.3, FLOOR + 1.8)
    b.row(2.4, FLOOR, 4, 1.0)
    return b, "The ball cannot roll over the wall; punched into the TNT, its blast clears the pins behind it.", [
        cut(b, rope, 60, 0.5)]


# ---------------------------------------------------------------- a V that must swing
#
# From Small/34 on a piece waits where only a swing reaches it: the ball hangs
# in a V over a pit, the far rope cut swings it on the near one into the
# piece, and cutting both drops it into the pit.


def v_swing(b, ball, near, far, pit):
    """A ball at `ball` in a V over the cup `pit` (left, right); returns the
    far rope, the near rope and where on its swing about `near` the ball's
    centre is at a given x."""
    b.stage()
    _, (far_rope, near_rope) = b.hang(ball[0], ball[1], far, near)
    b.cup("Pit", pit[0], pit[1])
    r = math.hypot(ball[0] - near[0], ball[1] + BALL_RADIUS - near[1]) + BALL_RADIUS

    def arc(x):
        return near[1] - math.sqrt(r * r - (x - near[0]) ** 2)
    return far_rope, near_rope, arc


def small_tnt_swing(b):
    far, near, arc = v_swing(b, (-4.6, 7.4), (0.6, 13.6), (-7.6, 12.2), (-6.6, -2.6))
    # The TNT's left face where the swing's ball meets it.
    x = 2.2 + BALL_RADIUS + pieces.TNT_SIZE / 2
    top = arc(2.2) - pieces.TNT_SIZE / 2
    b.table("Shelf", x - 0.8, 8.3, top)
    tnt(b, x, top)
    b.row(x + 1.6, top, 3, 1.1)
    return b, "The TNT stands high on the shelf: only the swing reaches it, so cut the far rope and keep the near.", [
        cut(b, far, 60, 0.5)]


def small_gold_swing(b):
    far, near, arc = v_swing(b, (4.4, 7.0), (-1.0, 13.6), (7.6, 12.4), (2.6, 6.4))
    # The swing meets the gold pin on its crate at the pin's middle.
    x = -3.6
    base = arc(x) - 1.0 - pieces.TNT_SIZE
    b.table("Shelf", -8.3, x + 0.8, base)
    tnt(b, x, base)
    b.pin(x, base + pieces.TNT_SIZE, template="Pieces/GoldPin")
    b.row(x - 1.3, base, 3, -1.1)
    return b, "The swing knocks the gold pin off its crate, and the gold pin never sets a TNT off: the ball must hit the crate.", [
        cut(b, far, 60, 0.5)]


def small_cube_swing(b):
    far, near, arc = v_swing(b, (-4.0, 8.0), (1.4, 13.6), (-7.6, 12.6), (-6.0, -1.8))
    # The frozen cube hangs where the swing rises; the pins stand under it.
    x = 1.4 + 1.0  # the ball's swing ends against the cube
    b.row(x - 0.2, FLOOR, 4, 0.9)
    pieces.place(b, "BlueCube", "BlueCube", x, arc(1.4) - 0.2)
    return b, "The blue cube hangs over the pins, out of the ball's fall: swing into it and it drops on them.", [
        cut(b, far, 60, 0.5)]


def small_king_swing(b):
    far, near, arc = v_swing(b, (4.6, 7.6), (-0.8, 13.6), (7.6, 12.2), (2.8, 6.6))
    # The king pin's head where the swing passes; the row at its feet.
    x = -0.8 - 1.5  # the swing's ball meets the king's head just past the bottom
    base = arc(x + 1.5) - pieces.KING_SCALE * 2.6 * 0.66
    b.table("Shelf", -7.4, -1.2, base)
    b.pin(x, base, template="Pieces/KingTarget")
    b.row(-3.5, base, 3, -1.0)
    return b, "The king pin stands high on its table: swing into its head and it topples onto the row behind it.", [
        cut(b, far, 60, 0.5)]


def small_car_swing(b):
    b.flag("isLevel49")
    far, near, arc = v_swing(b, (-1.2, 7.6), (3.4, 13.6), (-5.6, 12.8), (-2.8, 0.6))
    car, slope = car_on(b, (-8.3, FLOOR + 2.6), (-6.0, FLOOR), -7.4)
    b.level["Level49Car"] = Ref(car, "RigidBody")
    b.row(-5.2, FLOOR, 2, 1.0)
    # The shelf's pins stand where the swing passes its bottom.
    top = arc(3.4) - 2.0
    b.table("Shelf", 2.4, 6.4, top)
    b.row(3.1, top, 3, 1.1)
    return b, "Any first cut lets the car go, but only the far rope swings the ball to the shelf: cut that one alone.", [
        cut(b, far, 60, 0.5)]


def small_heavy_swing(b):
    b.flag("isUnUseDefaultMass")
    b.stage()
    ball = b.root.add(Node("Ball (1)", template="Pieces/Ball", position=(-2.6, 8.8, 0),
                           overrides={".#RigidBody": {"mass": 40}}))
    b.balls += 1
    b.note(-2.6, 8.8, 1.15)
    far, near = b.rope((-6.8, 13.2), ball), b.rope((2.6, 14.0), ball)
    b.cup("Pit", -4.6, -0.6)
    r = math.hypot(-2.6 - 2.6, 8.8 + BALL_RADIUS - 14.0) + BALL_RADIUS
    top = 14.0 - r - 2.0
    b.table("Shelf", 1.4, 8.3, top)
    b.row(2.0, top, 6, 0.95)
    return b, "The heavy ball in a V: let it swing and its weight carries it through a table of six pins.", [
        cut(b, far, 60, 0.5)]


def small_cross_swing(b):
    far, near, arc = v_swing(b, (4.6, 7.6), (-0.6, 13.6), (7.6, 12.4), (2.8, 6.6))
    top = arc(-0.6) - 2.0
    b.table("Shelf", -5.0, -0.8, top)
    for x in (-1.5, -2.5, -3.5):
        b.pin(x, top, frozen=True)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    # The swing passes through the cross on its way down, waking the pins it then sweeps.
    pieces.place(b, "Block_X", "Block_X", 1.6, arc(1.6), fields={"allBowlings": bodies})
    return b, "The swing passes through the cross before it reaches the frozen pins: the straight drop wakes nothing.", [
        cut(b, far, 60, 0.5)]


# The order a player meets them. One rope, two ropes, which way it rolls;
# then every piece alone, one level each, with a plain rope level between
# (1-33): the first boss may use TNT, and by Small/33 every piece has been met.
# From Small/34 on, machines that cutting everything does not solve: a V
# that must swing, a throw at its moment, a piece used against its look.
# After every boss (Small/3n+1) a breather.
LEVELS = [
    # 1-10
    small_1, small_2, small_slide_table, small_tnt, small_4, small_spring, small_three_one, small_long_drop, small_block,
    small_puncher,
    # 11-20
    small_3, small_zone, small_spring_choose, small_gold_pin, small_blue_cube, small_twelve, small_car_downhill, small_tnt_chain,
    small_block_x, small_spring_crate,
    # 21-30
    small_wood_plank, small_7, small_roller_arm, small_mini_balls, small_balloon_wind, small_lucky,
    small_cannon_half, small_two_tables, small_catcher, small_cannon_block,
    # 31-40
    small_heavy, late_ring, small_king, small_v_low, small_tnt_swing, small_knock_ledge, small_two_v, small_6,
    small_gold_swing, small_heavy_swing,
    # 41-50
    small_zone_up, small_10, small_three_ropes, small_punch_block, small_5, small_cube_swing, small_king_swing,
    small_cross_swing, small_car_swing, small_two_pendulums,
]
