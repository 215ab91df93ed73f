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
