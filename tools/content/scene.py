"""The game scene: camera with its backdrops, light, the game's managers, the
scissor, the sound pool and the screen layer."""

from contentlib import Asset, Node, Ref, Scene, lighten, rgba, scene_json, template_json
from skins import LEVEL_COLOURS, material, mesh, pos_arrays, renderer, size_arrays
import ui

CAMERA_POSITION = (0, 11.2, -33.31)
CAMERA_EULER = (12.138, 0, 0)

# One backdrop per level colour, named as the level's colour is named.
BACKDROPS = LEVEL_COLOURS

# Sound table order: rope torn, hit, explosion, button, coin, win.
CLIPS = ["Sounds/RopeCut", "Sounds/Hit", "Sounds/Explosion", "Sounds/Click", "Sounds/Coin", "Sounds/Win"]
POOLED_SOURCES = 24


def camera(w):
    cam = Node("Main Camera", tag="MainCamera", position=CAMERA_POSITION, euler=CAMERA_EULER, components=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
         "backgroundColor": rgba(BACKDROPS[0][1])},
        {"type": "AudioSource", "clip": Asset("Sounds/Background"), "playOnAwake": True, "loop": True,
         "volume": 0.45}])
    for i, (name, colour) in enumerate(BACKDROPS):
        # Far behind the levels. The lower band, a shade lighter, is the ground
        # below the stage: its edge (at 36%) hides behind the stage's front face.
        m = material(colour, 0.0, 1, lighten(colour, 0.25), [[0.0, 0.36]])
        m["unlit"] = True
        w.json("Materials/Background/%s.json" % name, m)
        cam.add(Node(name, [mesh("builtin/Quad?width=1400&height=800"), renderer("Materials/Background/" + name)],
                     active=i == 0, position=(0, -40, 400)))
    return cam


def scissor(w):
    w.json("Materials/Scissor/Steel.json", material([0.86, 0.89, 0.93], 1.0, 120))
    w.json("Materials/Scissor/Handle.json", material([0.95, 0.26, 0.32], 0.6, 50))

    def blade(name, side):
        return Node(name, children=[
            Node("Blade", [mesh("builtin/Capsule?radius=0.1&height=1.9"), renderer("Materials/Scissor/Steel")],
                 position=(0.95, 0.03 * side, 0), euler=(0, 0, 90), scale=(1, 1, 0.35)),
            Node("Shank", [mesh("builtin/Box?x=0.5&y=0.12&z=0.08"), renderer("Materials/Scissor/Steel")],
                 position=(-0.22, 0.1 * side, 0), euler=(0, 0, -25 * side)),
            Node("Handle", [mesh("builtin/Torus?radius=0.26&tube=0.07"), renderer("Materials/Scissor/Handle")],
                 position=(-0.62, 0.26 * side, 0), euler=(90, 0, 0))])

    up, down = blade("Up", 1), blade("Down", -1)
    up.add(Node("Screw", [mesh("builtin/Sphere?radius=0.08"), renderer("Materials/Scissor/Steel")],
                position=(0, 0, -0.06)))
    line = Node("SwipeLine", [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.14,
                               "endWidth": 0.06, "color": [1, 1, 1, 0.85], "useWorldSpace": True}])
    s = Node("Scissor", [{"type": "Scissor", "line": Ref(line), "zValue": -2}], [up, down], position=(0, 6, -2))
    return s, line


def audio():
    a = Node("AudioManager", [{"type": "AudioManager", "clips": [Asset(c) for c in CLIPS]}])
    for i in range(POOLED_SOURCES):
        a.add(Node("AudioSource (%d)" % i, [{"type": "AudioSource", "playOnAwake": False}, {"type": "ClipTimer"}],
                   active=False))
    return a


def write(w):
    cam = camera(w)
    light = Node("Directional Light", [{"type": "Light", "color": [1, 0.97, 0.92, 1],
                                        "intensity": 1.05}], euler=(48, -32, 0))
    levels = Node("LevelManager", [{"type": "LevelManager"}])
    game = Node("GameManager", [{
        "type": "GameManager",
        "testData": {"isTest": False, "ly": "Small", "targetNum": 1},
        "levelManager": Ref(levels),
        "sizeArrays": size_arrays(),
        "posArrays": pos_arrays(),
        "durtionShake": 0.3, "strthenShake": 0.5, "vibroShake": 10, "radmessShake": 90}])
    sdk = Node("SDKManager", [{"type": "SDKManager"}])
    cut, line = scissor(w)
    scene = Scene([cam, light, game, levels, sdk, cut, line, audio(), ui.canvas()])
    w.json("UI/GoodsCell.json", template_json(ui.goods_cell_template()))
    w.json("scenes/Game.json", scene_json(scene))

