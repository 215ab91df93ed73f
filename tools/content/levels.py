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
import pieces
from pieces import KING_SCALE
from skins import BALL_MODEL_SCALE, LEVEL_COLOURS, PIN_HEIGHT, material, mesh, renderer

BALL_RADIUS = 1.1  # the ball stands at scale 1.1 with a collider of radius 1
ROPE_RESOLUTION = 2.5  # particles per unit of rope
PIN_MASS = 0.5
BALL_MASS = 10.0

FLOOR = -7.0  # the stage's top: the base of every floor pin, slide and cannon
TOP = 14.0  # the highest hook; above it the HUD begins
SIDE_LOW = 8.6  # lower down, nearer the camera, a little more shows
SIDE = 8.3  # how far from the middle a piece may reach and still be seen on every phone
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

def particles_for(length):
    return max(4, int(round(length * ROPE_RESOLUTION)) + 1)


def rope_middle(a, b):
    """Where a rope item from `a` to `b` stands: on the middle of its middle
    element. A swipe is converted to the world at the item's depth, so from
    the hook a swipe well below a long rope's end still landed on it; and at
    the exact middle a swipe through the item's height met the joint of two
    elements, which crosses neither."""
    elements = particles_for(math.hypot(b[0] - a[0], b[1] - a[1])) - 1
    t = (elements // 2 + 0.5) / elements
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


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
        self.lines = []  # (rope item, hook (x, y), ball top (x, y)) as the rope hangs at the start

    def note(self, x, y, reach=0.0):
        """A point that plays; `reach` is how far the piece at it sticks out."""
        self.bounds.append((x, y, reach))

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

    def pin(self, x, base_y, template="Pieces/Pin", frozen=False):
        """A pin standing on `base_y`; a frozen one waits for a Block_X."""
        self.pins += 1
        king = template == "Pieces/KingTarget"
        height = PIN_HEIGHT * (KING_SCALE if king else 1)
        self.note(x, base_y + height, 0.4)
        name = ("KingTarget (%d)" if king else "Target (%d)") % self.pins
        overrides = {".#Bowling": {"isKinematicUntil": True}} if frozen else None
        node = self.targets.add(Node(name, template=template, position=(x, base_y + height / 2, 0),
                                     overrides=overrides))
        self.level["levelItems"].append(Ref(node, "Bowling"))
        return node

    def ball_over(self, surface, x, gap=0.3):
        """A ball hanging `gap` above a ramp's surface."""
        return self.ball(x, surface(x) + BALL_RADIUS + gap)

    def ball(self, x, y):
        self.balls += 1
        self.note(x, y, BALL_RADIUS + 0.05)
        return self.root.add(Node("Ball (%d)" % self.balls, template="Pieces/Ball", position=(x, y, 0)))

    def _rope(self, name, hook_node, hook, ball_node, ball_at, active=True, position=None):
        top = (ball_at[0], ball_at[1] + BALL_RADIUS)
        length = math.hypot(top[0] - hook[0], top[1] - hook[1])
        return Node(name, [
            {"type": "Rope", "particleCount": particles_for(length), "start": [0, 0, 0],
             "end": vec(top[0] - hook[0], top[1] - hook[1], 0), "particleMass": 0.1, "thickness": 0.2,
             "attachments": [{"particle": 0, "target": Ref(hook_node), "type": "Fixed"},
                             {"particle": -1, "target": Ref(ball_node), "type": "Dynamic"}]},
            renderer("Materials/Level/Rope")], active=active, position=position)

    def rope(self, hook, ball_node, reward=False):
        """A rope item: a hook at `hook` (x, y) holding `ball_node` by its top."""
        self.ropes += 1
        ball_at = ball_node.position
        self.note(hook[0], hook[1], 0.6)
        top = (ball_at[0], ball_at[1] + BALL_RADIUS)
        mid = rope_middle(hook, top)
        at_hook = (hook[0] - mid[0], hook[1] - mid[1], 0)
        item = self.root.add(Node("Rope3D (%d)" % self.ropes, position=(mid[0], mid[1], 0)))
        hook_node = item.add(Node("HookModel", template="Pieces/Hook", position=at_hook))
        rope = item.add(self._rope("Rope", hook_node, hook, ball_node, ball_at, position=at_hook))
        data = {"type": "Rope3D", "rope": Ref(rope, "Rope"), "connctBalls": [Ref(ball_node, "Ball")]}
        if reward:
            # The second try of a reward level: the ball back at its start on a new rope.
            spare = item.add(Node("TwoRopeForReward", active=False))
            spare.add(self._rope("Rope", hook_node, hook, ball_node, ball_at, position=at_hook))
            data["twoRopeForReward"] = Ref(spare)
        item.components.append(data)
        self.level["levelItems"].append(Ref(item, "Rope3D"))
        self.lines.append((item, hook, (ball_at[0], ball_at[1] + BALL_RADIUS)))
        return item

    def tether(self, hook, body_node, below=0.9):
        """A rope item holding `body_node` (a balloon) down to a hook at `hook`;
        the rope meets the body `below` under its origin."""
        self.ropes += 1
        self.note(hook[0], hook[1], 0.6)
        end = (body_node.position[0], body_node.position[1] - below)
        mid = rope_middle(hook, end)
        at_hook = (hook[0] - mid[0], hook[1] - mid[1], 0)
        item = self.root.add(Node("Rope3D (%d)" % self.ropes, position=(mid[0], mid[1], 0)))
        hook_node = item.add(Node("HookModel", template="Pieces/Hook", position=at_hook, euler=(0, 0, 180)))
        length = math.hypot(end[0] - hook[0], end[1] - hook[1])
        rope = item.add(Node("Rope", [
            {"type": "Rope", "particleCount": particles_for(length), "start": [0, 0, 0],
             "end": vec(end[0] - hook[0], end[1] - hook[1], 0), "particleMass": 0.1, "thickness": 0.2,
             "attachments": [{"particle": 0, "target": Ref(hook_node), "type": "Fixed"},
                             {"particle": -1, "target": Ref(body_node), "type": "Dynamic"}]},
            renderer("Materials/Level/Rope")], position=at_hook))
        item.components.append({"type": "Rope3D", "rope": Ref(rope, "Rope"), "connctBalls": []})
        self.level["levelItems"].append(Ref(item, "Rope3D"))
        self.lines.append((item, hook, end))
        return item

    def circle(self, ring, hook, ball_node):
        """The ring of a circle level at `ring`: a ball passing through it is
        hooked on a rope from `hook` (shown then, hidden till then)."""
        self.ropes += 1
        self.note(*ring)
        self.note(*hook)
        mid = rope_middle(hook, ring)
        at_hook = (hook[0] - mid[0], hook[1] - mid[1], 0)
        item = self.root.add(Node("Rope3D (%d)" % self.ropes, position=(mid[0], mid[1], 0)))
        hook_node = item.add(Node("HookModel", template="Pieces/Hook", position=at_hook))
        item.add(Node("Circle", template="Pieces/Circle", position=(ring[0] - mid[0], ring[1] - mid[1], 0)))
        length = math.hypot(ring[0] - hook[0], ring[1] - hook[1])
        open_rope = item.add(Node("OpenRope", [
            {"type": "Rope", "particleCount": particles_for(length), "start": [0, 0, 0],
             "end": vec(ring[0] - hook[0], ring[1] - hook[1], 0), "particleMass": 0.1, "thickness": 0.2,
             "attachments": [{"particle": 0, "target": Ref(hook_node), "type": "Fixed"},
                             {"particle": -1, "target": Ref(ball_node), "type": "Dynamic"}]},
            renderer("Materials/Level/Rope")], position=at_hook))
        item.components.append({"type": "Rope3D", "rope": Ref(open_rope, "Rope"),
                                "circleData": {"isCircleLevel": True, "openRope": Ref(open_rope)},
                                "connctBalls": [Ref(ball_node, "Ball")]})
        self.level["levelItems"].append(Ref(item, "Rope3D"))
        return item

    def hoop(self, rope_item, at, open_from):
        """A ring on the path of a rope's ball: a ball passing through it hooks
        the circle and shows the open rope, drawn from `open_from` to the ring."""
        ix, iy = rope_item.position[0], rope_item.position[1]
        # The ring faces the camera, as a hoop the ball goes through.
        rope_item.add(Node("Circle", template="Pieces/Circle", position=(at[0] - ix, at[1] - iy, 0), euler=(90, 0, 0)))
        dx, dy = at[0] - open_from[0], at[1] - open_from[1]
        length = math.hypot(dx, dy)
        tilt = -math.degrees(math.atan2(dx, dy))
        opened = rope_item.add(Node("OpenRope", [mesh("builtin/Cylinder?radius=0.1&height=%g" % length),
                                                 renderer("Materials/Level/Rope")],
                                    position=((at[0] + open_from[0]) / 2 - ix, (at[1] + open_from[1]) / 2 - iy, 0),
                                    euler=(0, 0, tilt), active=False))
        rope_item.component("Rope3D")["circleData"] = {"isCircleLevel": True, "openRope": Ref(opened)}
        self.note(at[0], at[1], 1.3)
        self.note(*open_from)
        return opened

    def mini_balls(self, points):
        """Mini balls resting at `points`; they wear the level's ball skin."""
        nodes = []
        for i, (x, y) in enumerate(points):
            self.note(x, y, 0.7)
            nodes.append(self.root.add(Node("MiniBall (%d)" % (i + 1), template="Pieces/MiniBall", position=(x, y, 0))))
        self.level["minBallMeshRenderers"] = [Ref(n, "MeshRenderer") for n in nodes]
        self.level["minMeshFilters"] = [Ref(n, "MeshFilter") for n in nodes]
        return nodes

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
        # A narrow phone (720 x 1560) sees x in about [-8.6, 8.6] near the
        # camera's side of a piece.
        for x, y, reach in self.bounds:
            side = SIDE if y > 4 else SIDE_LOW
            assert abs(x) + reach <= side + 0.01 and FLOOR - 0.01 <= y <= TOP + 0.01, (self.root.name, x, y, reach)



    # ------------------------------------------------------------ shorthands

    def hang(self, x, y, *hooks):
        """A ball at (x, y) held by one rope per hook; the ball and its ropes."""
        ball = self.ball(x, y)
        return ball, [self.rope(h, ball) for h in hooks]

    def row(self, x0, base_y, count, gap=1.3):
        """`count` pins in a row from x0, `gap` apart (negative runs left)."""
        return [self.pin(x0 + i * gap, base_y) for i in range(count)]

    def wall(self, name, x, top, width=0.5, bottom=FLOOR):
        self.note(x, top)
        return self.box(name, (x, (bottom + top) / 2), (width, top - bottom), 0, "Shelf")

    def cup(self, name, left, right, height=2.2):
        """A basin on the stage: a ball that drops in stays in."""
        self.wall(name + "Left", left, FLOOR + height)
        self.wall(name + "Right", right, FLOOR + height)

    def flag(self, name, value=True):
        self.level[name] = value

    def find_lines(self, swipe):
        """The ropes a swipe (x1, y1, x2, y2) crosses as they hang at the start."""
        x1, y1, x2, y2 = swipe
        return [item for item, a, b in self.lines if crosses((x1, y1), (x2, y2), a, b)]


def crosses(p, q, a, b):
    """True when segments pq and ab cross strictly (as the rope's own test)."""
    def side(o, s, t):
        return (s[0] - o[0]) * (t[1] - o[1]) - (s[1] - o[1]) * (t[0] - o[0])
    d1, d2 = side(a, b, p), side(a, b, q)
    d3, d4 = side(p, q, a), side(p, q, b)
    return d1 * d2 < 0 and d3 * d4 < 0


def across(rope_line, t=0.5, half=1.4, tilt=0.0):
    """A short swipe across a rope at fraction `t` from its hook to its ball."""
    _, (hx, hy), (bx, by) = rope_line
    cx, cy = hx + (bx - hx) * t, hy + (by - hy) * t
    dx, dy = bx - hx, by - hy
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    nx, ny = nx * c - ny * s, nx * s + ny * c
    return (cx - nx * half, cy - ny * half, cx + nx * half, cy + ny * half)


# ---------------------------------------------------------------- the levels
#
# Each level is a function that builds it and returns its builder, its
# one-line idea and its walkthrough: Swipe entries, in world units for a level
# standing at x = 0. The level modules list them in order.


class Swipe:
    """One swipe of a walkthrough: released `frames` after `frame`; it must
    cross exactly the ropes `cuts` (checked as they hang at the start when
    `check` is set: a rope that swings by then is checked by the game)."""

    def __init__(self, frame, segment, cuts, frames=10, check=True):
        self.frame, self.segment, self.cuts, self.frames, self.check = frame, segment, cuts, frames, check


def cut(b, ropes, frame, t=0.5, frames=10, check=True, half=1.4, tilt=0.0):
    """A swipe across one rope, or a straight swipe through several ropes
    (from a little before the first to a little past the last)."""
    if not isinstance(ropes, (list, tuple)):
        ropes = [ropes]
    lines = [next(l for l in b.lines if l[0] is r) for r in ropes]
    if len(lines) == 1:
        seg = across(lines[0], t, half, tilt)
    else:
        pts = []
        for _, (hx, hy), (bx, by) in lines:
            pts.append((hx + (bx - hx) * t, hy + (by - hy) * t))
        (ax, ay), (zx, zy) = pts[0], pts[-1]
        dx, dy = zx - ax, zy - ay
        n = math.hypot(dx, dy)
        seg = (ax - dx / n * half, ay - dy / n * half, zx + dx / n * half, zy + dy / n * half)
    return Swipe(frame, seg, list(ropes), frames, check)


# ---------------------------------------------------------------- pieces the level modules share

def tnt(b, x, y):
    count = 1 + sum(c.name.startswith("TNT") for c in b.root.children)
    return pieces.place(b, "TNT", "TNT (%d)" % count, x, y + pieces.TNT_SIZE / 2)


def wood_box(b, x, top):
    """A wood box standing on `top` with its hinged plank on its right; the plank's hinge x and top."""
    pieces.place(b, "WoodBox", "WoodBox (%d)" % (1 + sum(c.name.startswith("WoodBox") for c in b.root.children)),
                 x, top + pieces.WOOD_BOX / 2)
    return x + pieces.WOOD_BOX / 2 + pieces.PLANK_GAP, top + pieces.WOOD_BOX - 0.15 + 0.14


def ring_fall(b, x, hook_y, ring_y, ring_hook):
    """A ball on a rope straight over a ring on its fall; the rope."""
    ball = b.ball(x, ring_y + 7.0)
    rope = b.rope((x, hook_y), ball)
    b.circle((x, ring_y), ring_hook, ball)
    return rope


# ---------------------------------------------------------------- mirror images
#
# A machine seen in a mirror is a new level to a player: the pieces that read a
# direction (zones, fixed spring pushes, wind, throws, a puncher's fist) are
# turned with it.

FLIP_X = ("dir", "fixedDir", "windDir", "Dir")


def _flip_fields(d):
    for k, v in list(d.items()):
        if k in FLIP_X and isinstance(v, list):
            d[k] = [-v[0]] + v[1:]
        elif isinstance(v, dict):
            _flip_fields(v)


def _flip_node(node):
    if node.position is not None:
        node.position = (-node.position[0],) + tuple(node.position[1:])
    if node.euler is not None:
        ex, ey, ez = node.euler
        if node.template == "Pieces/Puncher":
            ez = 180 - ez  # the fist punches along its right axis
        else:
            ey, ez = -ey, -ez
        node.euler = (ex, ey, ez)
    elif node.template == "Pieces/Puncher":
        node.euler = (0, 0, 180)
    for c in node.components:
        if c.get("type") == "Rope" and "end" in c:
            c["end"] = [-c["end"][0]] + list(c["end"][1:])
        _flip_fields(c)
    if node.overrides:
        _flip_fields(node.overrides)
    for child in node.children:
        _flip_node(child)


def mirrored(make, idea):
    """The level `make` builds, mirrored left to right, with its own idea."""
    def make_mirrored(b):
        b, _, swipes = make(b)
        _flip_node(b.root)
        b.lines = [(item, (-h[0], h[1]), (-t[0], t[1])) for item, h, t in b.lines]
        b.bounds = [(-x, y, r) for x, y, r in b.bounds]
        for sw in swipes:
            x1, y1, x2, y2 = sw.segment
            if abs(x1 + x2) > 1e-6 or abs(y1 - y2) > 1e-6:  # a level swipe across the middle is its own mirror
                sw.segment = (-x1, y1, -x2, y2)
        return b, idea, swipes
    make_mirrored.__name__ = make.__name__ + "_mirrored"
    return make_mirrored


def walkthrough(kind, number, swipes):
    lines = ["# Passes Level/%s/%d from a fresh store: pincut --level %s/%d --script assets/scripts/%s/%d.txt" %
             (kind, number, kind, number, kind, number),
             "# FRAME swipe X1 Y1 X2 Y2 FRAMES (world units on the level's plane)"]
    for s in swipes:
        x1, y1, x2, y2 = s.segment
        lines.append("%d swipe %g %g %g %g %d" % (s.frame, round(x1, 2), round(y1, 2), round(x2, 2), round(y2, 2),
                                                   s.frames))
    return "\n".join(lines) + "\n"


def check_swipes(b, swipes):
    # A rope takes no release for 0.39 s after the last one.
    releases = [s.frame + s.frames for s in swipes]
    assert all(b2 - a >= 30 for a, b2 in zip(releases, releases[1:])), (b.root.name, releases)
    for s in swipes:
        if not s.check:
            continue
        crossed = b.find_lines(s.segment)
        assert set(map(id, crossed)) == set(map(id, s.cuts)) and len(crossed) == len(s.cuts), \
            (b.root.name, s.frame, [c.name for c in crossed], [c.name for c in s.cuts])
