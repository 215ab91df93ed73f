"""The piece templates under assets/Pieces/ that levels nest by path, and the
builder calls that place them.

A designer nests a piece with only its position, rotation and the fields the
piece is tuned by; everything a piece needs to work (tags on the right
objects, unit scale on the objects the game scales, the animator where the
code looks for it) is built in here, so a level cannot get it wrong. The
rules a template cannot hold (being listed in the level's items, pins not
standing on blocks) are checked over every level by tests/game/content.

Sizes are in world units at the scale of the levels: a ball is 2.2 across, a
pin PIN_HEIGHT high.
"""

from contentlib import Node, Ref, template_json, vec
from skins import PIN_HEIGHT, material, mesh, renderer

PIN_MASS = 0.5
TNT_SIZE = 1.4
SPRING_WIDTH = 2.6
KEY_BOB = 1.3
KING_SCALE = 1.4  # the key model's local y at the top of its bob


def write_materials(w):
    looks = {
        "TNT": ([0.86, 0.16, 0.12], 0.4, 40),
        "TNTBand": ([0.18, 0.16, 0.15], 0.3, 30),
        "SpringBase": ([0.30, 0.33, 0.40], 0.8, 70),
        "SpringCoil": ([0.80, 0.82, 0.86], 1.0, 120),
        "SpringPlate": ([0.95, 0.35, 0.30], 0.5, 50),
        "Puncher": ([0.35, 0.38, 0.48], 0.8, 60),
        "Glove": ([0.92, 0.15, 0.18], 0.6, 60),
        "Balloon": ([1.00, 0.35, 0.55], 0.9, 110),
        "String": ([0.95, 0.95, 0.95], 0.1, 10),
        "Roller": ([0.10, 0.55, 0.45], 0.5, 40),
        # Deep blue: the light blue it was vanished on the blue backdrop.
        "BlueCube": ([0.08, 0.25, 0.80], 0.9, 110),
        "SpringBox": ([0.98, 0.62, 0.20], 0.4, 40),
        "Zone": ([0.05, 0.50, 0.60], 0.2, 10),
        "Block": ([0.62, 0.40, 0.24], 0.2, 18),
        "BlockX": ([1.00, 0.35, 0.30], 0.3, 20),
        "BlockDy": ([0.25, 0.35, 0.70], 0.4, 40),
        "Key": ([0.95, 0.62, 0.08], 1.0, 150),
        "Lucky": ([0.70, 0.35, 0.95], 0.7, 80),
        "LuckyLid": ([0.95, 0.62, 0.08], 1.0, 150),
        "MiniBall": ([0.10, 0.35, 0.85], 0.8, 90),
        "Circle": ([0.95, 0.55, 0.10], 1.0, 150),
        "Frozen": ([0.70, 0.90, 1.00], 1.0, 160),
        "Car": ([0.95, 0.30, 0.25], 0.8, 90),
        "CarCabin": ([0.75, 0.88, 1.00], 1.0, 140),
        "Tyre": ([0.12, 0.12, 0.14], 0.3, 20),
        "Wood": ([0.66, 0.42, 0.22], 0.2, 16),
        "Plank": ([0.80, 0.56, 0.30], 0.2, 16),
    }
    for name, (colour, specular, shininess) in looks.items():
        w.json("Materials/Pieces/%s.json" % name, material(colour, specular, shininess))
    # The crate reads as TNT before it blows: its name on every face (the
    # picture carries the red), a dark fuse on top and a glowing spark at its end.
    crate = material([1, 1, 1], 0.4, 40)
    crate["texture"] = {"asset": "Textures/Pieces/TNT"}
    w.json("Materials/Pieces/TNTLabel.json", crate)
    w.json("Materials/Pieces/TNTFuse.json", material([0.16, 0.13, 0.12], 0.2, 10))
    spark = material([1.0, 0.55, 0.15], 0.0, 1, emission=[1.0, 0.45, 0.1])
    spark["unlit"] = True
    w.json("Materials/Pieces/TNTSpark.json", spark)
    # The push zone: a tinted glass that shows where it is, with an arrow on
    # its face that the zone turns along its push (QAddForceMenu).
    w.json("Materials/Pieces/ZoneGlass.json", material([0.05, 0.50, 0.60], 0.2, 10, alpha=0.45))
    w.json("Materials/Pieces/XGlass.json", material([1.00, 0.35, 0.30], 0.2, 10, alpha=0.4))


def look(name, shape, mat, position=(0, 0, 0), euler=None, scale=None):
    return Node(name, [mesh("builtin/" + shape), renderer("Materials/Pieces/" + mat)], position=position,
                euler=euler, scale=scale)


def sparkle(name, colour, looping, count):
    """A small particle burst (or idle glitter) that a pickup plays by name."""
    return Node(name, [{
        "type": "ParticleSystem", "duration": 1, "looping": looping, "playOnAwake": False,
        "startLifetime": vec(0.4, 0.8), "startSpeed": vec(1, 4) if not looping else vec(0.3, 0.8),
        "startSize": vec(0.2, 0.45), "startColor": vec(*colour), "gravityModifier": 0, "drag": 1.5,
        "simulationSpace": "World", "maxParticles": max(16, count * 2), "rateOverTime": 0 if not looping else count,
        "bursts": [] if looping else [{"time": 0, "count": count}], "shape": "Sphere", "shapeRadius": 0.5,
        "colorOverLifetime": {"enabled": True, "start": [1, 1, 1, 1], "end": [1, 1, 1, 0]},
        "sizeOverLifetime": {"enabled": True, "start": 1, "end": 0.2},
        "material": {"asset": "Materials/Fx/Star"}}])


# ---------------------------------------------------------------- templates

def pin_template(name, height, mass, material_path, scale=None):
    half = height / 2
    return Node(name, tag="Target", scale=scale, components=[
        {"type": "RigidBody", "mass": mass, "angularDrag": 0.1},
        {"type": "Bowling"}],
        children=[
            # Child 0 carries the look; skins replace what is below it, so
            # nothing the pin needs may live there.
            Node("Model", [mesh("builtin/Pin?height=%g" % height), renderer(material_path)],
                 position=(0, -half, 0)),
            Node("Body", [{"type": "CylinderCollider", "radius": 0.30, "height": 0.8}], position=(0, -half + 0.4, 0)),
            Node("Head", [{"type": "CapsuleCollider", "radius": 0.36, "height": height - 0.8}],
                 position=(0, half - (height - 0.8) / 2, 0))])


def tnt():
    # The blast's fuse tweens the TNT to unit scale: its size lives in the
    # collider and the model, never on the object.
    s = TNT_SIZE
    return Node("TNT", tag="TNT", components=[
        {"type": "RigidBody", "mass": 2, "angularDrag": 0.3},
        {"type": "BoxCollider", "size": vec(s, s, s)},
        {"type": "TNT", "force": 20, "roaids": 6}],
        children=[Node("Model", children=[
            look("Crate", "Box", "TNTLabel", scale=(s, s, s)),
            look("BandTop", "Box", "TNTBand", position=(0, s * 0.38, 0), scale=(s * 1.02, s * 0.1, s * 1.02)),
            look("BandBottom", "Box", "TNTBand", position=(0, -s * 0.38, 0), scale=(s * 1.02, s * 0.1, s * 1.02)),
            look("Fuse", "Cylinder", "TNTFuse", position=(s * 0.18, s * 0.62, 0), euler=(0, 0, -20),
                 scale=(s * 0.07, s * 0.25, s * 0.07)),
            look("Spark", "Sphere", "TNTSpark", position=(s * 0.26, s * 0.76, 0), scale=(s * 0.14,) * 3)])])


def spring():
    # The base carries the animator (the spring finds it on its parent); the
    # pad is the spring itself, at unit scale because every push tweens its
    # scale back to one. The pad's up axis is where it kicks.
    w = SPRING_WIDTH
    bounce = {"name": "Bounce", "length": 0.2, "loop": False, "tracks": [
        {"path": "Spring/Model/Coil", "property": "localScale",
         "keys": [{"time": 0, "value": [0.8, 0.5, 0.8]}, {"time": 0.08, "value": [0.8, 1.3, 0.8]},
                  {"time": 0.2, "value": [0.8, 0.5, 0.8]}]},
        {"path": "Spring/Model/Plate", "property": "localPosition",
         "keys": [{"time": 0, "value": [0, 0.5, 0]}, {"time": 0.08, "value": [0, 0.95, 0]},
                  {"time": 0.2, "value": [0, 0.5, 0]}]}]}
    idle = {"name": "Idle", "length": 1, "loop": True, "tracks": [
        {"path": "Spring/Model/Coil", "property": "localScale", "keys": [{"time": 0, "value": [0.8, 0.5, 0.8]}]},
        {"path": "Spring/Model/Plate", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0.5, 0]}]}]}
    pad = Node("Spring", components=[
        {"type": "BoxCollider", "size": vec(w, 0.8, 2), "center": vec(0, 0.4, 0)},
        {"type": "Spring", "springFroce": 140, "isNormal": True}],
        children=[Node("Model", children=[
            look("Coil", "Cylinder?radius=0.7&height=1", "SpringCoil", position=(0, 0.25, 0), scale=(0.8, 0.5, 0.8)),
            look("Plate", "Box", "SpringPlate", position=(0, 0.5, 0), scale=(w, 0.22, 1.6))])])
    return Node("SpringBase", components=[
        {"type": "Animator", "parameters": [{"name": "isSpring"}], "clips": [idle, bounce],
         "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Bounce", "clip": "Bounce"}],
         "transitions": [{"from": "Idle", "to": "Bounce", "parameter": "isSpring", "value": True},
                         {"from": "Bounce", "to": "Idle", "parameter": "isSpring", "value": False}]}],
        children=[look("Base", "Box", "SpringBase", position=(0, -0.15, 0), scale=(w + 0.2, 0.3, 1.8)), pad])


PUNCH_PERIOD = 2.0  # seconds per punch at Speed 1
PUNCH_REACH = 1.6  # how far the fist goes out along the puncher's right axis


def puncher():
    # The clip punches once a period; its event fires as the fist is all the way out.
    out = PUNCH_PERIOD * 0.5
    punch = {"name": "Punch", "length": PUNCH_PERIOD, "loop": True, "tracks": [
        {"path": "punch", "property": "localPosition",
         "keys": [{"time": 0, "value": [0.9, 0, 0]}, {"time": out - 0.12, "value": [0.9, 0, 0]},
                  {"time": out, "value": [0.9 + PUNCH_REACH, 0, 0]}, {"time": out + 0.35, "value": [0.9, 0, 0]}]}],
        "events": [{"time": out, "function": "OutHit"}]}
    return Node("Puncher", components=[
        {"type": "BoxCollider", "size": vec(1.6, 1.6, 1.6)},
        {"type": "Animator", "clips": [punch]},
        {"type": "Puncher", "Speed": 1, "hitForce": 120, "radius": 1.6, "offest": vec(0.4, 0, 0)}],
        children=[look("Body", "Box", "Puncher", scale=(1.6, 1.6, 1.6)),
                  Node("punch", position=(0.9, 0, 0), children=[
                      look("Arm", "Cylinder?radius=0.18&height=1", "Puncher", position=(-0.5, 0, 0), euler=(0, 0, 90)),
                      look("Glove", "Sphere?radius=0.55", "Glove")])])


def balloon():
    return Node("Balloon", components=[
        {"type": "RigidBody", "mass": 1, "useGravity": False, "angularDrag": 1},
        {"type": "SphereCollider", "radius": 0.9},
        {"type": "Balloon", "upFroce": 3}],
        children=[look("Model", "Sphere?radius=0.5", "Balloon", scale=(1.8, 2.1, 1.8)),
                  look("String", "Cylinder?radius=0.03&height=1.6", "String", position=(0, -1.8, 0))])


def roller():
    # A paddle cross turning 1 degree a step about its own z: a kinematic
    # body follows its transform and sweeps what it meets.
    arm = 2.4
    return Node("Roller", components=[
        {"type": "RigidBody", "mass": 5, "isKinematic": True},
        {"type": "Roller"}],
        children=[
            Node("ArmX", [{"type": "BoxCollider", "size": vec(arm * 2, 0.4, 1.2)}],
                 children=[look("Model", "Box", "Roller", scale=(arm * 2, 0.4, 1.2))]),
            # One arm a little thinner than the other: faces in one plane flicker.
            Node("ArmY", [{"type": "BoxCollider", "size": vec(0.4, arm * 2, 1.16)}],
                 children=[look("Model", "Box", "Roller", scale=(0.4, arm * 2, 1.16))]),
            look("Hub", "Cylinder?radius=0.45&height=1.4", "SpringBase", euler=(90, 0, 0))])


def blue_cube():
    # The ball frees a cube through the body it hit, a blast through the
    # parent of the collider it found: both objects carry the tag.
    s = 1.6
    return Node("BlueCube", tag="BlueCube", components=[
        {"type": "RigidBody", "mass": 3, "isKinematic": True},
        {"type": "BlueCube"}],
        children=[Node("Collider", [{"type": "BoxCollider", "size": vec(s, s, s)}], tag="BlueCube"),
                  look("Model", "Box", "BlueCube", scale=(s, s, s))])


def spring_box():
    # A crate with a box spring on its lid: the spring carries its own
    # animator (isBoxSpring), the crate is an ordinary heavy body.
    s = 1.8
    bounce = {"name": "Bounce", "length": 0.2, "loop": False, "tracks": [
        {"path": "Model", "property": "localPosition",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.08, "value": [0, 0.45, 0]},
                  {"time": 0.2, "value": [0, 0, 0]}]}]}
    idle = {"name": "Idle", "length": 1, "loop": True,
            "tracks": [{"path": "Model", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}
    pad = Node("Spring", position=(0, s / 2, 0), components=[
        {"type": "BoxCollider", "size": vec(s, 0.3, s), "center": vec(0, 0.15, 0)},
        {"type": "Animator", "parameters": [{"name": "isSpring"}], "clips": [idle, bounce],
         "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Bounce", "clip": "Bounce"}],
         "transitions": [{"from": "Idle", "to": "Bounce", "parameter": "isSpring", "value": True},
                         {"from": "Bounce", "to": "Idle", "parameter": "isSpring", "value": False}]},
        {"type": "Spring", "springFroce": 140, "isNormal": True, "isBoxSpring": True}],
        children=[Node("Model", children=[look("Plate", "Box", "SpringPlate", position=(0, 0.15, 0),
                                               scale=(s * 0.9, 0.2, s * 0.9))])])
    return Node("SpringBox", components=[
        {"type": "RigidBody", "mass": 20},
        {"type": "BoxCollider", "size": vec(s, s, s)},
        {"type": "SpringBox"}],
        children=[look("Model", "Box", "SpringBox", scale=(s, s, s)), pad])


def add_force_zone():
    size = (2.4, 2.4, 2)
    return Node("QAddForceMenu", components=[
        {"type": "BoxCollider", "size": vec(*size), "isTrigger": True},
        {"type": "QAddForceMenu", "dir": vec(120, 0, 0)}],
        children=[look("Model", "Box", "ZoneGlass", scale=size),
                  Node("Arrow", position=(0, 0, -size[2] / 2 - 0.05), children=[
                      look("Shaft", "Box", "Zone", position=(-0.2, 0, 0), scale=(1.3, 0.22, 0.05)),
                      look("Head", "Box", "Zone", position=(0.42, 0.2, 0), euler=(0, 0, -45), scale=(0.7, 0.22, 0.05)),
                      look("Head (1)", "Box", "Zone", position=(0.42, -0.2, 0), euler=(0, 0, 45),
                           scale=(0.7, 0.22, 0.05))])])


def block():
    # Frozen until a ball, a TNT or a pin hits it. The object's name must
    # start with "Block": balls and TNT tell blocks by it.
    size = (3, 0.5, 2)
    return Node("Block", components=[
        {"type": "RigidBody", "mass": 3, "isKinematic": True},
        {"type": "BoxCollider", "size": vec(*size)},
        {"type": "Block"}],
        children=[look("Model", "Box", "Block", scale=size)])


def block_x():
    size = (2.4, 2.4, 2)
    return Node("Block_X", components=[
        {"type": "BoxCollider", "size": vec(*size), "isTrigger": True},
        {"type": "Block_X"}],
        children=[look("Model", "Box", "XGlass", scale=size),
                  look("Stroke", "Box", "BlockX", euler=(0, 0, 45), scale=(2.6, 0.25, 0.3)),
                  look("Stroke (1)", "Box", "BlockX", euler=(0, 0, -45), scale=(2.6, 0.25, 0.3))])


def block_dy():
    # A falling catcher: its trigger takes a lucky box that it touches.
    s = 1.6
    return Node("BlockDy", components=[
        {"type": "RigidBody", "mass": 3},
        {"type": "BoxCollider", "size": vec(s, s * 0.5, s), "center": vec(0, -s * 0.25, 0)},
        {"type": "BlockDy"}],
        children=[Node("Catch", [{"type": "BoxCollider", "size": vec(s * 1.2, s * 1.2, s * 1.2), "isTrigger": True}]),
                  look("Model", "Box", "BlockDy", position=(0, -s * 0.25, 0), scale=(s, s * 0.5, s))])


def chest_key():
    return Node("ChestKey", tag="Key", components=[
        {"type": "BoxCollider", "size": vec(1.6, 2.2, 2), "isTrigger": True},
        {"type": "ChestKey"}],
        children=[Node("Model", position=(0, 0.8, 0), children=[
            look("Ring", "Torus?radius=0.35&tube=0.1", "Key", position=(0, 0.45, 0), euler=(90, 0, 0)),
            look("Shaft", "Box", "Key", position=(0, -0.25, 0), scale=(0.16, 1.0, 0.16)),
            look("Bit", "Box", "Key", position=(0.18, -0.6, 0), scale=(0.3, 0.16, 0.14))]),
            sparkle("Particle System", (1.0, 0.9, 0.4, 1), True, 6),
            look("New Sprite", "Quad", "Key", position=(-0.7, 1.4, 0), scale=(0.2, 0.2, 0.2)),
            look("New Sprite (1)", "Quad", "Key", position=(0.7, 0.4, 0), scale=(0.15, 0.15, 0.15)),
            sparkle("GetEffect", (1.0, 0.85, 0.3, 1), False, 18)])


def lucky_box():
    s = 1.5
    return Node("LuckyBox", tag="LuckyBox", components=[
        {"type": "RigidBody", "mass": 1, "isKinematic": True},
        {"type": "BoxCollider", "size": vec(s, s, s), "isTrigger": True},
        {"type": "LuckyBox"}],
        children=[look("Model", "Box", "Lucky", scale=(s, s, s)),
                  # The lid stands a hair proud of the box: a shared face flickers.
                  look("Lid", "Box", "LuckyLid", position=(0, s * 0.42, 0), scale=(s * 1.06, s * 0.2, s * 1.06)),
                  look("Ribbon", "Box", "LuckyLid", scale=(s * 0.2, s * 1.02, s * 1.02)),
                  sparkle("GetEffect", (0.9, 0.6, 1.0, 1), False, 20)])


def mini_ball():
    # Renderer, filter and sphere collider on one object: dressing a mini ball
    # sets the collider's radius and the filter's scale together.
    return Node("MiniBall", tag="MiniBall", scale=4 / 3, components=[
        {"type": "RigidBody", "mass": 1, "angularDrag": 0.2},
        {"type": "SphereCollider", "radius": 0.5},
        mesh("builtin/Sphere?segments=32&rings=16"), renderer("Materials/Pieces/MiniBall")])


def circle():
    # The ring of a circle level: a trigger tagged "Circle" inside a rope item
    # whose open rope shows when a ball passes through it.
    return Node("Circle", tag="Circle", components=[{"type": "SphereCollider", "radius": 1.0, "isTrigger": True}],
                children=[look("Model", "Torus?radius=1.2&tube=0.12&segments=40", "Circle", euler=(90, 0, 0))])


CAR_LENGTH = 2.6
WHEEL_RADIUS = 0.45


def car():
    # A body on four wheels, each its own body on a hinge about z: released,
    # the car rolls down a slope. Frozen (kinematic) until a ball touches it;
    # the wheels hang on the frozen body till then.
    length, height, depth = CAR_LENGTH, 0.8, 1.4
    node = Node("Car", tag="Car", components=[
        {"type": "RigidBody", "mass": 5, "isKinematic": True, "angularDrag": 0.1},
        {"type": "BoxCollider", "size": vec(length, height, depth)},
        {"type": "Car"}],
        children=[look("Model", "Box", "Car", scale=(length, height, depth)),
                  look("Cabin", "Box", "CarCabin", position=(-0.2, height * 0.8, 0),
                       scale=(length * 0.5, height * 0.7, depth * 0.85))])
    for name, x, z in (("WheelFrontLeft", 0.85, -0.6), ("WheelFrontRight", 0.85, 0.6),
                       ("WheelBackLeft", -0.85, -0.6), ("WheelBackRight", -0.85, 0.6)):
        node.add(Node(name, position=(x, -height / 2, z), components=[
            {"type": "RigidBody", "mass": 0.5, "angularDrag": 0.05},
            {"type": "CylinderCollider", "radius": WHEEL_RADIUS, "height": 0.25, "direction": 2,
             "material": {"friction": 0.9}},
            {"type": "HingeJoint", "axis": [0, 0, 1], "connectedBody": Ref(node, "RigidBody")}],
            children=[look("Model", "Cylinder?radius=%g&height=0.25" % WHEEL_RADIUS, "Tyre", euler=(90, 0, 0))]))
    return node


WOOD_BOX = 2.4
PLANK = 3.0
PLANK_GAP = 0.25


def wood_box():
    # A crate of five frozen parts inside a shell the ball hits; crushed, the
    # shell turns into a trigger and the parts fall loose, and the plank on
    # its top edge swings down about a hinge at the box's corner.
    s, t = WOOD_BOX, 0.3
    parts = []
    for name, (x, y), (w, h) in (("Bottom", (0, -s / 2 + t / 2), (s, t)), ("Top", (0, s / 2 - t / 2), (s, t)),
                                 ("Left", (-s / 2 + t / 2, 0), (t, s - 2 * t)),
                                 ("Right", (s / 2 - t / 2, 0), (t, s - 2 * t)),
                                 ("Back", (0, 0), (s - 2 * t, s - 2 * t))):
        # Sides a little shallower than top and bottom: faces in one plane flicker.
        d = 0.3 if name == "Back" else s if name in ("Top", "Bottom") else s - 0.04
        z = s / 2 - 0.17 if name == "Back" else 0
        parts.append(Node(name, position=(x, y, z), components=[
            {"type": "RigidBody", "mass": 0.6},
            {"type": "BoxCollider", "size": vec(w - 0.02, h - 0.02, d - 0.02)}],
            children=[look("Model", "Box", "Wood", scale=(w, h, d))]))
    # The plank's hinge sits at its own left end, just off the box's top right
    # corner: any closer and the plank's edge wedges on the box's side as it turns.
    plank = Node("HingePlank", position=(s / 2 + PLANK_GAP + PLANK / 2, s / 2 - 0.15, 0), components=[
        {"type": "RigidBody", "mass": 3},
        {"type": "BoxCollider", "size": vec(PLANK, 0.28, 1.2)},
        {"type": "HingeJoint", "axis": [0, 0, 1], "anchor": vec(-PLANK / 2, 0, 0)}],
        children=[look("Model", "Box", "Plank", scale=(PLANK, 0.28, 1.16))])
    return Node("WoodBox", tag="Wood", components=[
        {"type": "BoxCollider", "size": vec(s, s, s)},
        {"type": "WoodBox", "hingineLinkBlocks": [Ref(plank, "RigidBody")]}],
        children=parts + [plank])


def write(w):
    write_materials(w)
    pieces = {
        "TNT": tnt(),
        "GoldPin": pin_template("Target", PIN_HEIGHT, PIN_MASS * 2, "Materials/Pin_Gold"),
        "KingTarget": pin_template("KingTarget", PIN_HEIGHT, PIN_MASS * 3, "Materials/Pin_Gold", scale=KING_SCALE),
        "Spring": spring(),
        "Puncher": puncher(),
        "Balloon": balloon(),
        "Roller": roller(),
        "BlueCube": blue_cube(),
        "SpringBox": spring_box(),
        "QAddForceMenu": add_force_zone(),
        "Block": block(),
        "Block_X": block_x(),
        "BlockDy": block_dy(),
        "ChestKey": chest_key(),
        "LuckyBox": lucky_box(),
        "MiniBall": mini_ball(),
        "Circle": circle(),
        "Car": car(),
        "WoodBox": wood_box(),
    }
    for name, node in pieces.items():
        w.json("Pieces/%s.json" % name, template_json(node))


# ---------------------------------------------------------------- placing them
#
# Each returns the nested node; the builder lists the item in the level's
# levelItems (an unlisted block never falls, an unlisted TNT never resets).

LISTED = {"TNT": "TNT", "Spring": "Spring/Spring", "Puncher": "Puncher", "Balloon": "Balloon", "Roller": "Roller",
          "BlueCube": "BlueCube", "SpringBox": "SpringBox", "Block": "Block", "Block_X": "Block_X",
          "BlockDy": "BlockDy", "ChestKey": "ChestKey", "LuckyBox": "LuckyBox", "Car": "Car", "WoodBox": "WoodBox"}
COMPONENT = {"Spring": "Spring"}


def place(builder, piece, name, x, y, angle=0, fields=None, child_fields=None):
    """Nests Pieces/<piece> at (x, y) turned `angle` degrees about z, with
    `fields` set on its piece component, and lists it as a level item."""
    overrides = {}
    if fields:
        path = LISTED.get(piece, piece)
        inner = path.split("/", 1)[1] if "/" in path else "."
        overrides["%s#%s" % (inner, COMPONENT.get(piece, piece))] = fields
    for key, value in (child_fields or {}).items():
        overrides[key] = value
    node = builder.root.add(Node(name, template="Pieces/" + piece, position=(x, y, 0),
                                 euler=(0, 0, angle) if angle else None, overrides=overrides or None))
    builder.note(x, y)
    if piece in LISTED:
        target = node
        path = LISTED[piece]
        if "/" in path:
            target = Node(path.split("/", 1)[1])
            target.parent = node  # a reference into the nested template
        builder.level["levelItems"].append(Ref(target, COMPONENT.get(piece, piece)))
    return node


def standing_block(builder, x, floor, name="Block"):
    """A block stood on its end at x on a floor at height `floor`: its length of 3
    upright, a hair clear of the floor so that it does not start in contact."""
    return place(builder, "Block", name, x, floor + 1.55, angle=90)
