"""The boss levels: larger set pieces that end on the level-complete screen,
combining what the small levels before them taught."""

from levels import FLOOR, cut


def boss_1(b):
    b.stage()
    ball, (left, right) = b.hang(-0.5, 8.2, (-6.5, 13.0), (4.0, 13.8))
    b.table("Shelf", 3.8, 8.6, 3.3)
    b.row(4.9, 3.3, 3, 1.2)
    b.cannon((-7.8, FLOOR + 1.2), (-5.9, FLOOR + 1.6))
    b.throw((-5.9, FLOOR + 1.6), (1, 0.1, 0), 95, 2, 2.5)
    b.row(-2.6, FLOOR, 2, 1.1)
    return b, ("The V swing onto the shelf while a cannon fires at the floor pins on its own: "
               "the level passes only when the player frees the hanging ball too."), [cut(b, left, 60, 0.4)]


LEVELS = [boss_1]
