"""Levels (written once the rope pieces exist)."""


def write(w):
    pass
