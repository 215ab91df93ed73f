"""The reward levels: relaxing coin showers where nearly every swipe pays."""

import pieces
from contentlib import Node
from levels import FLOOR, Swipe, cut, tnt


def reward_1(b):
    b.stage()
    ball = b.ball(-5.2, 6.6)
    rope = b.rope((0.0, 13.0), ball, reward=True)
    b.row(-4.6, FLOOR, 3, 1.2)
    b.block("Middle", -1.0, 1.4, FLOOR + 1.2)
    b.row(4.2, FLOOR, 3, 1.2)
    # The first cut at the far end of the first swing, the second as the
    # second try starts again from the near end.
    return b, "A ball swinging between two groups of pins: cut at one end of the swing, then the other.", [
        Swipe(166, (0.3, 9.5, 8.5, 9.5), [rope], 4, check=False),
        Swipe(366, (-8.5, 9.5, -0.3, 9.5), [rope], 4, check=False)]


LEVELS = [reward_1]


def coin_tables(b, gap=1.0, ball=(5.0, 5.8)):
    """Three tables of coins under a swing and a cannon: `gap` between the
    pins of a table's row."""
    b.stage()
    ball = b.ball(*ball)
    rope = b.rope((0.0, 13.6), ball, reward=True)
    b.root.components[1]["damping"] = 0.05
    # Each row is centred under one end of the swing and set close: a ball
    # cut loose on its way to that end lands near the row's middle, and the
    # pins it hits take their neighbours down both ways, so a try pays for its
    # whole table without a split-second cut.
    b.table("Left", -8.3, -2.6, -2.0)
    b.row(-5.0 - 1.5 * gap, -2.0, 4, gap)
    b.table("Right", 2.6, 8.3, -2.0)
    b.row(5.0 - 1.5 * gap, -2.0, 4, gap)
    b.row(-0.4, FLOOR, 3, 1.2)
    b.cannon((-2.4, FLOOR + 1.2), (-1.4, FLOOR + 1.4))
    b.throw((-1.4, FLOOR + 1.4), (1, 0.05, 0), 50, 3, 2.0)
    return b, "Coins on three tables: the cannon sweeps the floor on its own [idle: pin], each try of the swing takes one table.", [
        Swipe(180, (-2.0, 11.5, 2.0, 11.5), [rope], 4, check=False),
        Swipe(400, (-2.0, 11.5, 2.0, 11.5), [rope], 4, check=False)]


def reward_2(b):
    return coin_tables(b)


LEVELS.append(reward_2)


def pendulum(b, start=(-5.2, 6.6), hook=(0.0, 13.0), damping=None):
    """The reward swing: a ball already swinging from `start` under `hook`,
    on a rope with its second try; cut at one end of the swing, then, the
    ball back at its start, at the other."""
    b.stage()
    ball = b.ball(*start)
    rope = b.rope(hook, ball, reward=True)
    if damping is not None:
        b.root.components[1]["damping"] = damping
    return rope


def two_rope(b, at, left_hook, right_hook, heavy=False):
    """A ball in a V whose ropes both come back for the second try: one rope
    for each try, each swings the ball the other way."""
    b.stage()
    if heavy:
        b.flag("isUnUseDefaultMass")
        b.balls += 1
        b.note(at[0], at[1], 1.15)
        ball = b.root.add(Node("Ball (1)", template="Pieces/Ball", position=(at[0], at[1], 0),
                               overrides={".#RigidBody": {"mass": 40}}))
    else:
        ball = b.ball(*at)
    return b.rope(left_hook, ball, reward=True), b.rope(right_hook, ball, reward=True)


def reward_3(b):
    left, right = two_rope(b, (0.0, 6.4), (-5.4, 13.6), (5.4, 13.6))
    b.table("Left", -8.3, -4.0, 1.4)
    b.row(-7.4, 1.4, 4, 1.0)
    b.table("Right", 4.0, 8.3, 1.4)
    b.row(4.4, 1.4, 4, 1.0)
    b.cup("Pit", -2.2, 2.2, 1.6)
    return b, "A ball on two ropes that both come back: cut one and it swings across one table, then the other.", [
        cut(b, left, 60), cut(b, right, 300, 0.5, check=False)]


def reward_4(b):
    b.flag("isBlastAllTNT")
    rope = pendulum(b)
    tnt(b, -5.2, FLOOR)
    b.row(-6.6, FLOOR, 1)
    b.row(-3.8, FLOOR, 1)
    b.shelf("Ledge", -8.3, -6.4, 1.6)
    tnt(b, -7.6, 1.6)
    b.row(-2.4, FLOOR, 1)
    b.table("Right", 2.6, 8.3, -2.0)
    b.row(3.5, -2.0, 4, 0.8)
    return b, "Let the swing go over the crate and both crates pay; the second try, at the other end, the table.", [
        Swipe(60, (-8.3, 9.5, -0.3, 9.5), [rope], 4, check=False),
        Swipe(300, (0.3, 9.5, 8.3, 9.5), [rope], 4, check=False)]


def reward_6(b):
    rope = pendulum(b, start=(-5.6, 7.0), hook=(0.0, 13.8))
    b.ramp("SlideLeft", (-8.3, FLOOR + 3.0), (-4.2, FLOOR))
    b.ramp("SlideRight", (8.3, FLOOR + 3.0), (4.2, FLOOR))
    b.row(-3.7, FLOOR, 4, 0.75)
    b.block("Middle", -0.4, 0.4, FLOOR + 1.8)
    b.row(3.7, FLOOR, 4, -0.75)
    return b, "A wall of eight across the floor, split in the middle: let go at the far end of the swing, and again at the near end on the second try, and each drop rolls down a slide into its half.", [
        Swipe(190, (0.3, 9.5, 8.3, 9.5), [rope], 4, check=False),
        Swipe(395, (-8.3, 9.5, -0.3, 9.5), [rope], 4, check=False)]


def reward_8(b):
    long_rope, short_rope = two_rope(b, (-4.0, 6.4), (3.2, 13.9), (-7.0, 10.4), heavy=True)
    b.table("Low", -0.4, 6.6, 0.0)
    b.row(0.4, 0.0, 6, 1.1)
    b.shelf("Left", -8.3, -5.6, 1.8)
    b.row(-7.6, 1.8, 2, 1.1)
    return b, "The heavy ball on a long rope and a short one: the short cut lets it sweep the low table's six, the long one the two on the left.", [
        cut(b, short_rope, 60), cut(b, long_rope, 300, 0.5, check=False)]


def reward_10(b):
    b.flag("isBlastAllTNT")
    right_rope, left_rope = two_rope(b, (-3.4, 7.2), (1.0, 13.9), (-6.4, 12.0))
    b.table("Right", 1.4, 6.2, 1.8)
    tnt(b, 2.6, 1.8)
    b.row(3.8, 1.8, 3, 1.0)
    tnt(b, 7.4, FLOOR)
    b.row(6.2, FLOOR, 1)
    b.table("Left", -8.3, -5.0, 2.8)
    b.row(-7.6, 2.8, 3, 1.0)
    return b, "The last coin shower: one rope swings the ball into the table's crate, whose chain blows the one on the floor; the other sweeps the high table.", [
        cut(b, left_rope, 60), cut(b, right_rope, 300, 0.5, check=False)]


def swing_two_groups(b, left, right, ball=(-5.2, 6.6), hook=(0.0, 13.0), middle=1.2, tables=None):
    """The reward swing: a ball on one rope with a second try, a group of pins
    under each end of its swing."""
    b.stage()
    ball_node = b.ball(*ball)
    rope = b.rope(hook, ball_node, reward=True)
    if tables:
        b.table("Left", -8.3, -2.0, tables)
        b.table("Right", 2.0, 8.3, tables)
    base = tables if tables else FLOOR
    b.row(left[0], base, left[1], left[2])
    if middle and not tables:
        b.block("Middle", -1.0, 1.4, FLOOR + middle)
    b.row(right[0], base, right[1], right[2])
    return rope


def reward_5(b):
    """Coins on two low tables under a long two-rope swing, the cannon on the floor between."""
    left, right = two_rope(b, (0.0, 0.6), (-5.4, 13.6), (5.4, 13.6))
    b.table("Left", -8.3, -2.6, -2.0)
    b.row(-6.9, -2.0, 4, 0.9)
    b.table("Right", 2.6, 8.3, -2.0)
    b.row(4.2, -2.0, 4, 0.9)
    b.row(-0.9, FLOOR, 3, 0.9)
    b.cannon((-2.2, FLOOR + 1.2), (-1.2, FLOOR + 1.4))
    b.throw((-1.2, FLOOR + 1.4), (1, 0.05, 0), 50, 3, 2.0)
    return b, ("A long swing on two ropes that both come back, one low table for each rope; the cannon takes the "
               "floor pins on its own [idle: pin]."), [cut(b, left, 60), cut(b, right, 300, 0.5, check=False)]


def reward_7(b):
    # The swing starts on the right, on a longer rope: a rhythm of its own.
    rope = swing_two_groups(b, (-6.2, 5, 0.9), (2.6, 5, 0.9), ball=(5.6, 7.2), hook=(0.6, 13.8), middle=2.0)
    return b, "Ten pins in two rows of five under a long swing from the right: one end of it for each try.", [
        Swipe(166, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False),
        Swipe(370, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False)]


def reward_9(b):
    # A short, quick swing over two rows of six.
    rope = swing_two_groups(b, (-6.0, 6, 0.8), (2.4, 6, 0.8), ball=(-4.4, 5.4), hook=(0.0, 11.6), middle=2.0)
    return b, "Twelve pins, six a side, under a short quick swing: two tries, two rows.", [
        Swipe(120, (-8.3, 8.5, 8.3, 8.5), [rope], 4, check=False),
        Swipe(330, (-8.3, 8.5, 8.3, 8.5), [rope], 4, check=False)]


LEVELS += [reward_3, reward_4, reward_5, reward_6, reward_7, reward_8, reward_9, reward_10]
