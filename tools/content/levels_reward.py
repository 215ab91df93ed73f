"""The reward levels: relaxing coin showers where nearly every swipe pays."""

from levels import FLOOR, Swipe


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


def reward_2(b):
    b.stage()
    ball = b.ball(5.0, 5.8)
    rope = b.rope((0.0, 13.6), ball, reward=True)
    b.root.components[1]["damping"] = 0.05
    b.table("Left", -8.3, -3.4, -2.0)
    b.row(-7.6, -2.0, 4, 1.15)
    b.table("Right", 3.4, 8.3, -2.0)
    b.row(4.1, -2.0, 4, 1.15)
    b.row(-0.4, FLOOR, 3, 1.2)
    b.cannon((-2.9, FLOOR + 1.2), (-1.9, FLOOR + 1.4))
    b.throw((-1.9, FLOOR + 1.4), (1, 0.05, 0), 50, 3, 2.0)
    return b, "Coins on three tables: the cannon sweeps the floor, each try of the swing takes one table.", [
        Swipe(10, (-2.0, 11.5, 2.0, 11.5), [rope], 4, check=False),
        Swipe(270, (-2.0, 11.5, 2.0, 11.5), [rope], 4, check=False)]


LEVELS.append(reward_2)
