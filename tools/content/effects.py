"""Particle effects, the coin of the coin flight and the goods catalogue."""

from contentlib import Asset, Node, template_json, vec
from pictures import icon_sprite
from skins import BALLS, PINS

# Owned from the first start: the first ball and the classic pin (the default
# selections) and one showy ball of page 2 to try (page 2 does not raise the
# coin price, so the first price stays 500).
DEFAULT_UNLOCKED = {0, 27, 18}


def fx_material(w, name, texture, color=(1, 1, 1, 1)):
    w.json("Materials/Fx/%s.json" % name,
           {"color": vec(*color), "texture": {"asset": "Textures/Fx/%s" % texture}, "transparent": True,
            "unlit": True})
    return Asset("Materials/Fx/%s" % name)


def particles(material, count, speed, lifetime, size, color, gravity=0.0, drag=0.0, radius=0.2, shape="Sphere",
              at=0.0, fade=True, shrink=(1.0, 0.2), duration=1.0):
    ps = {
        "type": "ParticleSystem",
        "duration": duration,
        "looping": False,
        "playOnAwake": True,
        "startLifetime": vec(*lifetime),
        "startSpeed": vec(*speed),
        "startSize": vec(*size),
        "startColor": vec(*color),
        "gravityModifier": gravity,
        "drag": drag,
        "simulationSpace": "World",
        "maxParticles": max(16, count * 2),
        "rateOverTime": 0,
        "bursts": [{"time": at, "count": count}],
        "shape": shape,
        "shapeRadius": radius,
        "colorOverLifetime": {"enabled": fade, "start": [1, 1, 1, 1], "end": [1, 1, 1, 0]},
        "sizeOverLifetime": {"enabled": shrink is not None, "start": shrink[0] if shrink else 1,
                             "end": shrink[1] if shrink else 1},
        "material": material,
    }
    return ps


CONFETTI_COLOURS = [("Red", (1.0, 0.25, 0.30, 1)), ("Blue", (0.25, 0.55, 1.0, 1)), ("Green", (0.30, 0.90, 0.40, 1)),
                    ("Pink", (1.0, 0.45, 0.80, 1)), ("Purple", (0.65, 0.40, 1.0, 1))]


def write(w):
    star = fx_material(w, "Star", "Star")
    soft = fx_material(w, "Soft", "Soft")
    confetti = fx_material(w, "Confetti", "Confetti")
    spark = fx_material(w, "Spark", "Spark")

    # The win burst: the game lifts it 20 units up in its first 0.1 s, so the
    # burst waits for that and rains down over the level from the top.
    win = Node("WinEffest", [particles(star, 26, (9, 17), (1.0, 1.35), (0.7, 1.2), (1.0, 0.85, 0.25, 1),
                                       gravity=1.1, drag=0.6, radius=1.0, at=0.1, shrink=(1.0, 0.5))])
    for name, colour in CONFETTI_COLOURS:
        win.add(Node("Confetti " + name, [particles(confetti, 18, (8, 16), (1.1, 1.4), (0.45, 0.7), colour,
                                                    gravity=1.3, drag=0.7, radius=1.0, at=0.1, shrink=None)]))
    win.add(Node("Flash", [particles(soft, 1, (0, 0), (0.35, 0.35), (9, 9), (1.0, 0.95, 0.7, 0.8), at=0.1,
                                     radius=0.01, shrink=(0.6, 1.4))]))
    w.json("Effect/WinEffest.json", template_json(win))

    # A ball knocking a pin: a bright pop of little stars.
    hit = Node("collisionEffect", [particles(star, 10, (3, 6.5), (0.35, 0.6), (0.35, 0.7), (1.0, 0.9, 0.35, 1),
                                             gravity=0.4, drag=1.5, radius=0.15)])
    hit.add(Node("Flash", [particles(soft, 1, (0, 0), (0.22, 0.22), (2.6, 2.6), (1, 1, 1, 0.75), radius=0.01,
                                     shrink=(0.5, 1.3))]))
    w.json("Effect/collisionEffect.json", template_json(hit))

    # A ball hitting a block or a box: a puff of dust.
    dust = Node("NormalCollisionEffect", [particles(soft, 9, (1.0, 2.6), (0.45, 0.8), (0.6, 1.0),
                                                    (0.95, 0.95, 0.92, 0.7), gravity=-0.05, drag=2.0, radius=0.25,
                                                    shrink=(0.7, 1.5))])
    w.json("Effect/NormalCollisionEffect.json", template_json(dust))

    # A rope torn by the swipe: sparks and a few rope fibres.
    cut = Node("CutEffect", [particles(spark, 12, (4, 8), (0.22, 0.42), (0.3, 0.6), (1.0, 0.97, 0.8, 1),
                                       gravity=0.5, drag=2.5, radius=0.05, shrink=(1.0, 0.1))])
    cut.add(Node("Fibres", [particles(confetti, 7, (2, 4.5), (0.45, 0.7), (0.14, 0.24), (0.80, 0.60, 0.38, 1),
                                      gravity=1.6, drag=0.8, radius=0.05, shrink=None)]))
    w.json("Effect/CutEffect.json", template_json(cut))

    # A TNT going off: a hot fireball, flying sparks and a slow cloud of smoke.
    boom = Node("ExplosionEffect", [particles(soft, 14, (3, 7), (0.35, 0.6), (1.6, 2.8), (1.0, 0.55, 0.15, 1),
                                              drag=2.5, radius=0.5, shrink=(0.8, 1.6))])
    boom.add(Node("Sparks", [particles(spark, 24, (8, 15), (0.3, 0.6), (0.3, 0.6), (1.0, 0.9, 0.5, 1),
                                       gravity=0.8, drag=1.8, radius=0.3, shrink=(1.0, 0.1))]))
    boom.add(Node("Smoke", [particles(soft, 10, (1, 2.5), (1.0, 1.6), (1.8, 3.0), (0.35, 0.33, 0.32, 0.6),
                                      gravity=-0.1, drag=1.5, radius=0.8, at=0.1, shrink=(0.8, 1.8))]))
    boom.add(Node("Flash", [particles(soft, 1, (0, 0), (0.2, 0.2), (7, 7), (1, 0.95, 0.8, 0.9), radius=0.01,
                                      shrink=(0.5, 1.5))]))
    w.json("Effect/ExplosionEffect.json", template_json(boom))

    # The coin picture of the coin flight, a UI piece made under the screen manager.
    coin = Node("COIN", [{"type": "RectTransform", "size": [96, 96]},
                         {"type": "Image", "sprite": Asset("Sprites/Coin"), "raycastTarget": False}])
    w.json("COIN.json", template_json(coin))

    rows = []
    for i in range(len(BALLS) + len(PINS)):
        rows.append({"goodsId": i, "ICON": {"asset": icon_sprite(i)}, "goodsType": "Ball" if i < 27 else "Bowling",
                     "isDefaultUnlocked": i in DEFAULT_UNLOCKED})
    w.json("Data/GoodsData.json", {"goodsElements": rows})


def goods_count():
    return len(BALLS) + len(PINS)

