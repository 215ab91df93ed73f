"""The ball and pin skins: their looks, materials, model templates and the
per-goods placement tables of the game manager.

A ball model is a sphere of radius 0.5; the ball object stands at scale 1.1
with a sphere collider of radius 1, so a model at local scale 2 fills the
collider exactly (0.5 * 2 * 1.1 = 1.1). A pin model is a pin one unit high
standing on its origin; the pins of the levels are PIN_HEIGHT high, so a pin
model at local scale PIN_HEIGHT inside a pin's "Model" fills the pin.
"""

from contentlib import Asset, Node, darken, lighten, num, rgba, template_json, vec

BALL_MODEL_SCALE = 2.0

# The five level colours: the backdrop of the camera and the tint of the stage.
LEVEL_COLOURS = [("Yellow", [1.00, 0.84, 0.45]), ("Blue", [0.45, 0.72, 0.98]), ("Green", [0.52, 0.86, 0.60]),
                 ("Purple", [0.70, 0.58, 0.94]), ("Red", [0.98, 0.55, 0.52])]
PIN_HEIGHT = 2.6

PIN_STRIPES = [[0.70, 0.73], [0.76, 0.79]]


def _ball(name, color, specular=0.8, shininess=90, stripe=None, bands=None, emission=None, alpha=1.0, ring=None):
    return dict(name=name, color=color, specular=specular, shininess=shininess, stripe=stripe, bands=bands or [],
                emission=emission, alpha=alpha, ring=ring)


WHITE = [0.97, 0.97, 0.97]
BLACK = [0.08, 0.08, 0.09]

# Goods 0 to 26. Pages 0 and 1 (0-17) are bought with coins, page 2 (18-26)
# holds the showier ones.
BALLS = [
    _ball("Ocean", [0.10, 0.35, 0.85]),
    _ball("Cherry", [0.90, 0.12, 0.16]),
    _ball("Lime", [0.35, 0.85, 0.20]),
    _ball("Sunny", [1.00, 0.80, 0.10]),
    _ball("Grape", [0.55, 0.25, 0.85]),
    _ball("Tangerine", [1.00, 0.50, 0.10]),
    _ball("Bubblegum", [1.00, 0.45, 0.70]),
    _ball("Mint", [0.35, 0.90, 0.75]),
    _ball("Pearl", [0.95, 0.95, 0.98], specular=1.0, shininess=120),
    _ball("Onyx", [0.08, 0.08, 0.10], specular=1.0, shininess=140),
    _ball("Beach", WHITE, stripe=[0.95, 0.20, 0.20], bands=[[0.30, 0.42], [0.58, 0.70]]),
    _ball("Racer", [0.15, 0.30, 0.90], stripe=WHITE, bands=[[0.45, 0.55]]),
    _ball("Tennis", [0.80, 0.95, 0.20], specular=0.3, shininess=20, stripe=WHITE,
          bands=[[0.30, 0.33], [0.67, 0.70]]),
    _ball("Gold", [1.00, 0.78, 0.25], specular=1.0, shininess=160, emission=[0.08, 0.05, 0.0]),
    _ball("Silver", [0.80, 0.82, 0.86], specular=1.0, shininess=180),
    _ball("Bronze", [0.78, 0.48, 0.25], specular=0.9, shininess=110),
    _ball("Ruby", [0.85, 0.05, 0.25], specular=1.0, shininess=150, emission=[0.15, 0.0, 0.04]),
    _ball("Emerald", [0.05, 0.70, 0.40], specular=1.0, shininess=150, emission=[0.0, 0.12, 0.06]),
    _ball("Sapphire", [0.15, 0.40, 1.00], specular=1.0, shininess=150, emission=[0.05, 0.15, 0.45]),
    _ball("Lava", [0.25, 0.06, 0.04], stripe=[1.00, 0.45, 0.05], bands=[[0.20, 0.28], [0.45, 0.55], [0.72, 0.80]],
          emission=[0.10, 0.02, 0.0]),
    _ball("Ice", [0.70, 0.92, 1.00], specular=1.0, shininess=200, alpha=0.78),
    _ball("Planet", [0.20, 0.55, 0.95], stripe=[0.30, 0.80, 0.30], bands=[[0.35, 0.45], [0.60, 0.66]],
          ring=[0.90, 0.90, 1.00]),
    _ball("Saturn", [0.92, 0.78, 0.50], stripe=[0.80, 0.60, 0.35], bands=[[0.30, 0.36], [0.45, 0.50], [0.62, 0.68]],
          ring=[0.85, 0.70, 0.45]),
    _ball("Candy", [1.00, 0.95, 0.97], stripe=[1.00, 0.30, 0.55],
          bands=[[0.12, 0.22], [0.34, 0.44], [0.56, 0.66], [0.78, 0.88]]),
    _ball("Zebra", [0.96, 0.96, 0.96], stripe=BLACK, bands=[[0.12, 0.22], [0.34, 0.44], [0.56, 0.66], [0.78, 0.88]]),
    _ball("Neon", [0.95, 0.15, 0.85], specular=1.0, shininess=120, emission=[0.45, 0.05, 0.40]),
    _ball("Galaxy", [0.12, 0.05, 0.25], stripe=[0.55, 0.70, 1.00], bands=[[0.40, 0.43], [0.57, 0.60]],
          emission=[0.05, 0.02, 0.12], ring=[0.70, 0.60, 1.00]),
]


def _pin(name, body, stripe, bands=None, specular=0.6, shininess=60, emission=None, alpha=1.0):
    return dict(name=name, body=body, stripe=stripe, bands=bands or PIN_STRIPES, specular=specular,
                shininess=shininess, emission=emission, alpha=alpha)


FOUR_BANDS = [[0.18, 0.23], [0.36, 0.41], [0.70, 0.73], [0.76, 0.79]]

# Goods 27 to 41 (pin skin k is goods 27 + k).
PINS = [
    _pin("Classic", [0.97, 0.97, 0.95], [0.85, 0.10, 0.10]),
    _pin("Ocean", [0.20, 0.50, 0.95], WHITE),
    _pin("Midnight", [0.10, 0.10, 0.12], [1.00, 0.78, 0.20], specular=0.9, shininess=100),
    _pin("Mint", [0.55, 0.92, 0.78], [0.10, 0.55, 0.40]),
    _pin("Blossom", [1.00, 0.70, 0.80], [0.90, 0.20, 0.50]),
    _pin("Sunny", [1.00, 0.85, 0.20], [0.90, 0.40, 0.05]),
    _pin("Grape", [0.60, 0.35, 0.90], [1.00, 0.85, 0.20]),
    _pin("Tiger", [1.00, 0.55, 0.10], BLACK, bands=FOUR_BANDS),
    _pin("Fire", [0.90, 0.12, 0.10], WHITE),
    _pin("Chrome", [0.82, 0.84, 0.88], [0.10, 0.35, 0.90], specular=1.0, shininess=180),
    _pin("Candy", WHITE, [1.00, 0.30, 0.55], bands=FOUR_BANDS),
    _pin("Neon", [0.20, 1.00, 0.40], WHITE, emission=[0.10, 0.40, 0.15]),
    _pin("Zebra", WHITE, BLACK, bands=FOUR_BANDS),
    _pin("Lava", [0.20, 0.06, 0.04], [1.00, 0.45, 0.05], emission=[0.08, 0.02, 0.0]),
    _pin("Crystal", [0.75, 0.95, 1.00], [0.20, 0.70, 1.00], specular=1.0, shininess=200, alpha=0.72),
]

BALL_IDS = range(0, 27)
PIN_FIRST_ID = 27


def pin_variant(pin, v):
    """Variants 0 to 2 of a pin skin: the same pin, a shade lighter or darker,
    its stripes a little higher or lower, so a row of pins does not look cloned."""
    shift = [0.0, 0.025, -0.025][v]
    shade = [0.0, 0.10, -0.10][v]
    body = lighten(pin["body"], shade) if shade > 0 else darken(pin["body"], -shade)
    bands = [[b[0] + shift, b[1] + shift] for b in pin["bands"]]
    return dict(pin, body=body, bands=bands)


def material(color, specular, shininess, stripe=None, bands=None, emission=None, alpha=1.0, name=None):
    m = {}
    if name:
        m["name"] = name
    m["color"] = rgba(color, alpha)
    m["shininess"] = num(shininess)
    m["specular"] = num(specular)
    if emission:
        m["emission"] = rgba(emission)
    if bands:
        m["stripeColor"] = rgba(stripe)
        m["stripeBands"] = [vec(*b) for b in bands]
    if alpha < 1:
        m["transparent"] = True
    return m


def ball_material(b):
    return material(b["color"], b["specular"], b["shininess"], b["stripe"], b["bands"], b["emission"], b["alpha"])


def pin_material(p):
    return material(p["body"], p["specular"], p["shininess"], p["stripe"], p["bands"], p["emission"], p["alpha"])


def mesh(path):
    return {"type": "MeshFilter", "mesh": Asset(path)}


def renderer(*materials):
    return {"type": "MeshRenderer", "materials": [Asset(m) for m in materials]}


def write(w):
    for i, b in enumerate(BALLS):
        w.json("Materials/Balls/%d.json" % i, ball_material(b))
        model = Node("Ball_%s" % b["name"], [mesh("builtin/Sphere?segments=40&rings=20"),
                                              renderer("Materials/Balls/%d" % i)])
        if b["ring"]:
            w.json("Materials/Balls/%dRing.json" % i, material(b["ring"], 0.9, 80))
            model.add(Node("Ring", [mesh("builtin/Torus?radius=0.66&tube=0.035&segments=48"),
                                    renderer("Materials/Balls/%dRing" % i)], euler=[18, 0, -14]))
        w.json("Balls/%d.json" % i, template_json(model))

    for k, p in enumerate(PINS):
        for v in range(3):
            pv = pin_variant(p, v)
            w.json("Materials/Target/%d_%d.json" % (k, v), pin_material(pv))
            model = Node("Pin_%s_%d" % (p["name"], v), [mesh("builtin/Pin"), renderer("Materials/Target/%d_%d" % (k, v))])
            w.json("Target/%d/%d.json" % (k, v), template_json(model))

    # The look every pin of a level has before a skin is applied, and the gold
    # pin that the king pins of later levels wear.
    w.json("Materials/Pin_Default.json", pin_material(PINS[0]))
    w.json("Materials/Pin_Gold.json",
           material([1.0, 0.80, 0.25], 1.0, 150, WHITE, PIN_STRIPES, [0.10, 0.06, 0.0], name="Pin_Gold"))


def size_arrays():
    return [vec(BALL_MODEL_SCALE, BALL_MODEL_SCALE, BALL_MODEL_SCALE) for _ in BALL_IDS] + \
           [vec(PIN_HEIGHT, PIN_HEIGHT, PIN_HEIGHT) for _ in PINS]


def pos_arrays():
    # Pin models and the pin's own "Model" both stand on the pin's origin.
    return [vec(0, 0, 0) for _ in range(len(BALLS) + len(PINS))]
