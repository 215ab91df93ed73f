"""The reward levels: relaxing coin showers where nearly every swipe pays."""

from levels import FLOOR, Swipe, mirrored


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
    return b, "Coins on three tables: the cannon sweeps the floor, each try of the swing takes one table.", [
        Swipe(180, (-2.0, 11.5, 2.0, 11.5), [rope], 4, check=False),
        Swipe(400, (-2.0, 11.5, 2.0, 11.5), [rope], 4, check=False)]


def reward_2(b):
    return coin_tables(b)


LEVELS.append(reward_2)


def reward_3(b):
    b.stage()
    ball = b.ball(-5.2, 6.6)
    rope = b.rope((0.0, 13.0), ball, reward=True)
    b.table("Left", -8.3, -2.0, -3.0)
    b.row(-6.8, -3.0, 4, 1.2)
    b.table("Right", 2.0, 8.3, -3.0)
    b.row(3.2, -3.0, 4, 1.2)
    return b, "Eight pins on two tables: cut the swing at its far end, and the second try at its near end.", [
        Swipe(166, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False),
        Swipe(358, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False)]


LEVELS.append(reward_3)


def retimed(make, *frames):
    """The same level with its swipes at other frames (the mirror image of a
    swing does not keep its beat exactly)."""
    def make_retimed(b):
        b, idea, swipes = make(b)
        for sw, f in zip(swipes, frames):
            sw.frame = f
        return b, idea, swipes
    make_retimed.__name__ = make.__name__
    return make_retimed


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


def reward_7(b):
    rope = swing_two_groups(b, (-6.2, 5, 0.9), (2.6, 5, 0.9), middle=2.0)
    return b, "Ten pins in two rows of five: one end of the swing for each try.", [
        Swipe(166, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False),
        Swipe(370, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False)]


def reward_8(b):
    rope = swing_two_groups(b, (-7.4, 4, 1.1), (3.4, 4, 1.1), tables=-1.5)
    return b, "Eight pins on two high tables for the two tries of the swing.", [
        Swipe(156, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False),
        Swipe(348, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False)]


def reward_9(b):
    rope = swing_two_groups(b, (-6.0, 6, 0.8), (2.4, 6, 0.8), middle=2.0)
    return b, "Twelve pins, six a side, a tall block between: two tries, two rows.", [
        Swipe(166, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False),
        Swipe(370, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False)]


def reward_10(b):
    rope = swing_two_groups(b, (-7.0, 7, 0.75), (2.6, 7, 0.75), middle=2.0)
    return b, "The last coin shower: fourteen pins, seven for each try.", [
        Swipe(166, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False),
        Swipe(354, (-8.3, 9.5, 8.3, 9.5), [rope], 4, check=False)]


def reward_5(b):
    # The mirror image with the ball a little nearer the middle: mirrored
    # exactly, the second table's last pin stood in more of the late cuts.
    return coin_tables(b, ball=(4.8, 5.8))


LEVELS += [
    mirrored(reward_1, "The swing between two groups, from the other side: cut at one end, then the other."),
    mirrored(reward_5, "Coins on three tables, the cannon firing from the right."),
    retimed(mirrored(reward_3, "Eight pins on two tables, the swing starting on the right."), 156, 352),
]
LEVELS += [reward_7, reward_8, reward_9, reward_10]
