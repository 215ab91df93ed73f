"""The shipped levels, the pieces they are built from, and a walkthrough per
level.

World layout: a level stands at z = 0 and is seen from (0, 11.2, -33.31),
looking 12.138 degrees down with a 60 degree vertical field of view. On a
540x960 portrait screen the plane z = 0 shows about x in [-11, 11], from
y = 22 at the top edge (the HUD covers down to about y = 14.5) to y = -19 at
the bottom; the middle of the screen is y = 4. The stage's top is FLOOR, low
enough that the play, from the stage up to the hooks, fills the screen below
the HUD and the stage's front face closes it off underneath. Everything that
plays stays inside x in [-9, 9], y in [FLOOR, TOP].

Pins are PIN_HEIGHT high and stand on their base; a pin's origin sits at half
its height, so a pin that topples moves its origin well past the 0.6 units
that count it as knocked.
"""

import math

from contentlib import Asset, Node, Ref, darken, lighten, template_json, vec
from skins import BALL_MODEL_SCALE, LEVEL_COLOURS, PIN_HEIGHT, material, mesh, renderer

BALL_RADIUS = 1.1  # the ball stands at scale 1.1 with a collider of radius 1
ROPE_RESOLUTION = 2.5  # particles per unit of rope
PIN_MASS = 0.5
BALL_MASS = 10.0

FLOOR = -7.0  # the stage's top: the base of every floor pin, slide and cannon
TOP = 14.0  # the highest hook; above it the HUD begins
STAGE_DEPTH = 8.0  # the stage runs from z = -4 (facing the camera) to z = 4
STAGE_HEIGHT = 3.2  # how far the stage's front face drops below its top


# ---------------------------------------------------------------- pieces

def write_pieces(w):
    for name, colour in LEVEL_COLOURS:
        w.json("Materials/Level/Stage%s.json" % name, material(darken(lighten(colour, 0.2), 0.1), 0.15, 12))
        w.json("Materials/Level/StageEdge%s.json" % name, material(darken(colour, 0.38), 0.3, 20))
        w.json("Materials/Level/StageFace%s.json" % name, material(darken(colour, 0.2), 0.1, 10))
    # Warm props against every level's colour (and the default blue ball).
    w.json("Materials/Level/Ramp.json", material([0.98, 0.56, 0.36], 0.35, 30))
    w.json("Materials/Level/Shelf.json", material([0.98, 0.72, 0.30], 0.35, 30))
    w.json("Materials/Level/Metal.json", material([0.55, 0.60, 0.68], 0.9, 90))
    w.json("Materials/Level/Rope.json", material([0.88, 0.72, 0.48], 0.15, 12))
    w.json("Materials/Level/Cannon.json", material([0.28, 0.30, 0.38], 0.8, 70))
    w.json("Materials/Level/Wood.json", material([0.62, 0.38, 0.20], 0.2, 16))

    ball = Node("Ball", tag="Ball", components=[
        {"type": "RigidBody", "mass": BALL_MASS, "angularDrag": 0.2},
        {"type": "SphereCollider", "radius": 1},
        {"type": "Ball"}],
        children=[Node("Model", [mesh("builtin/Sphere?segments=40&rings=20"), renderer("Materials/Balls/0")],
                       scale=BALL_MODEL_SCALE)])
    w.json("Pieces/Ball.json", template_json(ball))

    half = PIN_HEIGHT / 2
    pin = Node("Target", tag="Target", components=[
        {"type": "RigidBody", "mass": PIN_MASS, "angularDrag": 0.1},
        {"type": "Bowling"}],
        children=[
            # Child 0 carries the look; skins replace what is below it, so
            # nothing the pin needs may live there.
            Node("Model", [mesh("builtin/Pin?height=%g" % PIN_HEIGHT), renderer("Materials/Pin_Default")],
                 position=(0, -half, 0)),
            Node("Body", [{"type": "CylinderCollider", "radius": 0.30, "height": 0.8}], position=(0, -half + 0.4, 0)),
            Node("Head", [{"type": "CapsuleCollider", "radius": 0.36, "height": PIN_HEIGHT - 0.8}],
                 position=(0, half - (PIN_HEIGHT - 0.8) / 2, 0))])
    w.json("Pieces/Pin.json", template_json(pin))

    hook = Node("HookModel", children=[
        Node("Plate", [mesh("builtin/Box?x=1.1&y=0.28&z=0.7"), renderer("Materials/Level/Metal")], position=(0, 0.42, 0)),
        Node("Ring", [mesh("builtin/Torus?radius=0.2&tube=0.065"), renderer("Materials/Level/Metal")],
             position=(0, 0.12, 0), euler=(90, 0, 0))])
    w.json("Pieces/Hook.json", template_json(hook))


# ---------------------------------------------------------------- level building

class LevelBuilder:
    def __init__(self, name, colour, boss=False):
        self.root = Node(name)
        self.colour = colour
        self.level = {"type": "Level", "levelBGColor": colour, "isBossLevel": boss, "levelItems": []}
        self.root.components = [self.level, {"type": "RopeSolver", "substeps": 20, "damping": 0.3}]
        self.targets = self.root.add(Node("TargetParent"))
        self.pins = 0
        self.balls = 0
        self.ropes = 0
        self.bounds = []  # (x, y) points that play

    def note(self, x, y):
        self.bounds.append((x, y))

    def stage(self):
        """The stage everything stands on: a wide block whose top is FLOOR and
        whose front face, banded top and bottom, closes the play off below."""
        self.box("Floor", (0, FLOOR - STAGE_HEIGHT / 2), (32, STAGE_HEIGHT), material_name="Stage" + self.colour,
                 depth=STAGE_DEPTH)
        # The lip stays a hair below the top so that the floor alone draws it.
        lip = 0.42
        self.box("FloorEdge", (0, FLOOR - 0.04 - lip / 2), (32.2, lip), material_name="StageEdge" + self.colour,
                 depth=STAGE_DEPTH + 0.2, collider=False)
        # The front face in the level's own colour, just proud of the block.
        face_top, face_bottom = FLOOR - 0.04 - lip, FLOOR - STAGE_HEIGHT + 0.35
        self.box("FloorFace", (0, (face_top + face_bottom) / 2), (32.1, face_top - face_bottom),
                 material_name="StageFace" + self.colour, depth=STAGE_DEPTH + 0.1, collider=False)
        self.box("FloorTrim", (0, FLOOR - STAGE_HEIGHT + 0.2), (32.2, 0.4), material_name="StageEdge" + self.colour,
                 depth=STAGE_DEPTH + 0.2, collider=False)

    def box(self, name, centre, size, angle=0, material_name="Shelf", depth=2.0, collider=True):
        comps = [mesh("builtin/Box"), renderer("Materials/Level/" + material_name)]
        if collider:
            comps.insert(0, {"type": "BoxCollider"})
        return self.root.add(Node(name, comps, position=(centre[0], centre[1], 0), euler=(0, 0, angle),
                                  scale=(size[0], size[1], depth)))

    def ramp(self, name, top, bottom, thickness=0.4):
        """A static slope whose upper surface runs from `top` to `bottom` (x, y)."""
        dx, dy = bottom[0] - top[0], bottom[1] - top[1]
        length = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx))
        nx, ny = -dy / length, dx / length  # the surface normal, upwards
        if ny < 0:
            nx, ny = -nx, -ny
        cx = (top[0] + bottom[0]) / 2 - nx * thickness / 2
        cy = (top[1] + bottom[1]) / 2 - ny * thickness / 2
        self.note(*top)
        self.note(*bottom)
        self.box(name, (cx, cy), (length, thickness), angle, "Ramp")
        return lambda x: top[1] + (x - top[0]) * dy / dx

    def shelf(self, name, left, right, top, thickness=0.5):
        self.note(left, top)
        self.note(right, top)
        return self.box(name, ((left + right) / 2, top - thickness / 2), (right - left, thickness), 0, "Shelf")

    def block(self, name, left, right, top):
        """A static block standing on the stage, its top at `top`."""
        self.note(left, top)
        self.note(right, top)
        return self.box(name, ((left + right) / 2, (FLOOR + top) / 2), (right - left, top - FLOOR), 0, "Shelf")

    def table(self, name, left, right, top, thickness=0.5, leg=0.45):
        """A shelf on two metal legs that stand on the stage."""
        self.shelf(name, left, right, top, thickness)
        under = top - thickness
        for side, x in (("Left", left + 0.35 + leg / 2), ("Right", right - 0.35 - leg / 2)):
            self.box(name + "Leg" + side, (x, (FLOOR + under) / 2), (leg, under - FLOOR), material_name="Metal",
                     depth=0.8)

    def pin(self, x, base_y):
        self.pins += 1
        self.note(x, base_y + PIN_HEIGHT)
        node = self.targets.add(Node("Target (%d)" % self.pins, template="Pieces/Pin",
                                     position=(x, base_y + PIN_HEIGHT / 2, 0)))
        self.level["levelItems"].append(Ref(node, "Bowling"))
        return node

    def ball_over(self, surface, x, gap=0.3):
        """A ball hanging `gap` above a ramp's surface."""
        return self.ball(x, surface(x) + BALL_RADIUS + gap)

    def ball(self, x, y):
        self.balls += 1
        self.note(x, y)
        return self.root.add(Node("Ball (%d)" % self.balls, template="Pieces/Ball", position=(x, y, 0)))

    def _rope(self, name, hook_node, hook, ball_node, ball_at, active=True):
        top = (ball_at[0], ball_at[1] + BALL_RADIUS)
        length = math.hypot(top[0] - hook[0], top[1] - hook[1])
        return Node(name, [
            {"type": "Rope", "particleCount": max(4, int(round(length * ROPE_RESOLUTION)) + 1), "start": [0, 0, 0],
             "end": vec(top[0] - hook[0], top[1] - hook[1], 0), "particleMass": 0.1, "thickness": 0.2,
             "attachments": [{"particle": 0, "target": Ref(hook_node), "type": "Fixed"},
                             {"particle": -1, "target": Ref(ball_node), "type": "Dynamic"}]},
            renderer("Materials/Level/Rope")], active=active)

    def rope(self, hook, ball_node, reward=False):
        """A rope item: a hook at `hook` (x, y) holding `ball_node` by its top."""
        self.ropes += 1
        ball_at = ball_node.position
        self.note(*hook)
        item = self.root.add(Node("Rope3D (%d)" % self.ropes, position=(hook[0], hook[1], 0)))
        hook_node = item.add(Node("HookModel", template="Pieces/Hook"))
        rope = item.add(self._rope("Rope", hook_node, hook, ball_node, ball_at))
        data = {"type": "Rope3D", "rope": Ref(rope, "Rope"), "connctBalls": [Ref(ball_node, "Ball")]}
        if reward:
            # The second try of a reward level: the ball back at its start on a new rope.
            spare = item.add(Node("TwoRopeForReward", active=False))
            spare.add(self._rope("Rope", hook_node, hook, ball_node, ball_at))
            data["twoRopeForReward"] = Ref(spare)
        item.components.append(data)
        self.level["levelItems"].append(Ref(item, "Rope3D"))
        return item

    def cannon(self, base, muzzle):
        """A cannon (looks only) standing at `base`, its barrel ending at `muzzle`."""
        dx, dy = muzzle[0] - base[0], muzzle[1] - base[1]
        length = math.hypot(dx, dy)
        tilt = -math.degrees(math.atan2(dx, dy))  # turns the barrel's y axis onto the aim
        gun = self.root.add(Node("Cannon", position=(base[0], base[1], 0)))
        gun.add(Node("Barrel", [mesh("builtin/Cylinder?radius=0.5&height=%g" % (length * 1.2)),
                                renderer("Materials/Level/Cannon")],
                     position=(dx / 2, dy / 2, 0), euler=(0, 0, tilt)))
        gun.add(Node("Muzzle", [mesh("builtin/Torus?radius=0.5&tube=0.12"), renderer("Materials/Level/Metal")],
                     position=(dx * 1.08, dy * 1.08, 0), euler=(0, 0, tilt)))
        gun.add(Node("Breech", [mesh("builtin/Sphere?radius=0.5"), renderer("Materials/Level/Cannon")],
                     position=(-dx * 0.1, -dy * 0.1, 0)))
        gun.add(Node("Carriage", [mesh("builtin/Box?x=1.5&y=0.5&z=1.0"), renderer("Materials/Level/Wood")],
                     position=(-0.2, -0.55, 0)))
        for z, name in ((-0.6, "WheelFront"), (0.6, "WheelBack")):
            wheel = gun.add(Node(name, [mesh("builtin/Cylinder?radius=0.7&height=0.25"),
                                        renderer("Materials/Level/Wood")],
                                 position=(-0.2, -0.5, z), euler=(90, 0, 0)))
            # The hub sits on the wheel's outer face (the wheel's y axis points along z).
            wheel.add(Node("Hub", [mesh("builtin/Cylinder?radius=0.22&height=0.1"), renderer("Materials/Level/Metal")],
                           position=(0, 0.17 if z > 0 else -0.17, 0)))
        self.note(*base)
        self.note(*muzzle)

    def throw(self, at, direction, force, count, every):
        point = self.root.add(Node("ThrowPoint", position=(at[0], at[1], 0)))
        self.note(*at)
        self.level["throwData"] = {"isThrowBall": True, "Force": force, "Dir": vec(*direction),
                                   "throwInitPos": Ref(point), "ballTemplate": Asset("Pieces/Ball"),
                                   "nowThrowCount": 0, "MaxThrowCount": count, "isShutDown": False, "Timer": 0,
                                   "MaxTimer": every}

    def check_bounds(self):
        for x, y in self.bounds:
            assert -9.01 <= x <= 9.01 and FLOOR - 0.01 <= y <= TOP + 0.01, (self.root.name, x, y)


# ---------------------------------------------------------------- the levels
#
# Each level returns its builder and its walkthrough: (frame, x1, y1, x2, y2,
# frames) swipes in world units, for a level standing at x = 0.

def small_1():
    # The tutorial: one ball on one long rope over a slide into three pins.
    # Any horizontal swipe across the middle of the screen cuts the rope.
    b = LevelBuilder("Level_Small_1", "Yellow")
    b.stage()
    slide = b.ramp("Slide", (-7.5, FLOOR + 3.0), (-1.0, FLOOR))
    ball = b.ball_over(slide, -5.5)
    b.rope((-5.5, 12.5), ball)
    for x in (1.8, 3.3, 4.8):
        b.pin(x, FLOOR)
    return b, [(60, -9.0, 4.0, 9.0, 4.0, 14)]


def small_2():
    # Two balls, two slides, four pins between them: one swipe through both ropes.
    b = LevelBuilder("Level_Small_2", "Blue")
    b.stage()
    slide_left = b.ramp("SlideLeft", (-8.6, FLOOR + 2.6), (-3.4, FLOOR))
    slide_right = b.ramp("SlideRight", (8.6, FLOOR + 2.6), (3.4, FLOOR))
    left = b.ball_over(slide_left, -7.0)
    right = b.ball_over(slide_right, 7.0)
    b.rope((-7.0, 12.0), left)
    b.rope((7.0, 12.0), right)
    for x in (-2.1, -0.7, 0.7, 2.1):
        b.pin(x, FLOOR)
    return b, [(60, -9.0, 4.0, 9.0, 4.0, 16)]


def small_3():
    # A ball held in a V by two ropes: cut the left one and it swings on the
    # right one into the pins on the shelf.
    b = LevelBuilder("Level_Small_3", "Green")
    b.stage()
    ball = b.ball(-1.0, 7.5)
    b.rope((-7.0, 12.5), ball)
    b.rope((3.5, 13.5), ball)
    shelf = 2.8
    b.table("Shelf", 3.4, 8.8, shelf)
    for x in (4.6, 5.8, 7.0):
        b.pin(x, shelf)
    return b, [(60, -5.5, 9.5, -3.5, 12.5, 10)]


def boss_1():
    # The boss: the V swing of the last level onto a shelf, and a cannon that
    # fires two balls at the floor pins on its own; the level only passes when
    # the player frees the hanging ball too.
    b = LevelBuilder("Level_Boss_1", "Purple", boss=True)
    b.stage()
    ball = b.ball(-0.5, 8.2)
    b.rope((-6.5, 13.0), ball)
    b.rope((4.0, 13.8), ball)
    shelf = 3.3
    b.table("Shelf", 3.8, 8.6, shelf)
    for x in (4.9, 6.1, 7.3):
        b.pin(x, shelf)
    b.cannon((-7.8, FLOOR + 1.2), (-5.9, FLOOR + 1.6))
    b.throw((-5.9, FLOOR + 1.6), (1, 0.1, 0), 95, 2, 2.5)
    for x in (-2.6, -1.5):
        b.pin(x, FLOOR)
    return b, [(60, -4.5, 9.5, -2.5, 12.8, 10)]


def reward_1():
    # A reward level: a ball swinging on one rope between two groups of pins.
    # Cut at one end of the swing and it drops on that group; the second try
    # brings the ball back to its start for the other group.
    b = LevelBuilder("Level_Reward_1", "Red")
    b.stage()
    ball = b.ball(-5.2, 6.6)
    b.rope((0.0, 13.0), ball, reward=True)
    for x in (-4.6, -3.4, -2.2):
        b.pin(x, FLOOR)
    b.block("Middle", -1.0, 1.4, FLOOR + 1.2)
    for x in (4.2, 5.4, 6.6):
        b.pin(x, FLOOR)
    # The first cut at the far end of the first swing, the second as the
    # second try starts again from the near end.
    return b, [(166, 0.3, 9.5, 8.5, 9.5, 4), (366, -8.5, 9.5, -0.3, 9.5, 4)]


LEVELS = [("Small", 1, small_1), ("Small", 2, small_2), ("Small", 3, small_3), ("Boss", 1, boss_1),
          ("Reward", 1, reward_1)]


def walkthrough(kind, number, swipes):
    lines = ["# Passes Level/%s/%d from a fresh store: pincut --level %s/%d --script assets/scripts/%s/%d.txt" %
             (kind, number, kind, number, kind, number),
             "# FRAME swipe X1 Y1 X2 Y2 FRAMES (world units on the level's plane)"]
    for frame, x1, y1, x2, y2, frames in swipes:
        lines.append("%d swipe %g %g %g %g %d" % (frame, x1, y1, x2, y2, frames))
    return "\n".join(lines) + "\n"


def write(w):
    write_pieces(w)
    for kind, number, make in LEVELS:
        b, swipes = make()
        b.check_bounds()
        w.json("Level/%s/%d.json" % (kind, number), template_json(b.root))
        w.text("scripts/%s/%d.txt" % (kind, number), walkthrough(kind, number, swipes))
