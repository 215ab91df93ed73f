"""One small level per piece, under Showcase/<Name>: each passes only through
its piece, so playing it shows the piece working in real physics, and its
walkthrough (scripts/Showcase/<Name>.txt) is the proof.

    pincut --template Showcase/TNT --script assets/scripts/Showcase/TNT.txt

They are not in the rhythm of the game; `--template` plays one in place of
the level (as a Small level, or as the kind `--level` names: the key level is
a boss level, since keys count only when a boss level passes).
"""

import math

import pieces
from contentlib import Ref, template_json
from levels import FLOOR, LevelBuilder

# Every showcase: (name, kind it is played as, builder, swipes). A swipe is
# (frame, x1, y1, x2, y2, frames) in world units.
SHOWCASES = []


def showcase(name, kind="Small"):
    def register(make):
        SHOWCASES.append((name, kind, make))
        return make
    return register


def pin_row(b, xs, base=FLOOR, **kw):
    for x in xs:
        b.pin(x, base, **kw)


CUT_HIGH = 9.0  # every showcase rope crosses this height; one swipe across it cuts


def cut(frame=40, y=CUT_HIGH, x1=-9.0, x2=9.0):
    return (frame, x1, y, x2, y, 12)


@showcase("TNT")
def tnt():
    # The ball lands on the crate; only the blast reaches the pins.
    b = LevelBuilder("Showcase_TNT", "Red")
    b.stage()
    pieces.place(b, "TNT", "TNT", -3.0, FLOOR + pieces.TNT_SIZE / 2)
    ball = b.ball(-3.0, 2.0)
    b.rope((-3.0, 13.0), ball)
    b.block("Wall", -1.6, -1.0, FLOOR + 1.2)
    pin_row(b, (0.6, 1.8, 3.0))
    return b, [cut()]


@showcase("GoldPin")
def gold_pin():
    # A gold pin stands on a TNT and does not set it off; the ball does.
    b = LevelBuilder("Showcase_GoldPin", "Yellow")
    b.stage()
    pieces.place(b, "TNT", "TNT", -2.0, FLOOR + pieces.TNT_SIZE / 2)
    b.pin(-2.0, FLOOR + pieces.TNT_SIZE, template="Pieces/GoldPin")
    pin_row(b, (1.2, 2.4))
    ball = b.ball(-5.0, 2.0)
    b.rope((-5.0, 13.0), ball)
    b.ramp("Slide", (-7.0, FLOOR + 3.2), (-3.2, FLOOR + 0.4))
    return b, [cut()]


@showcase("Spring")
def spring():
    # The ball drops on a tilted spring that kicks it onto the shelf.
    b = LevelBuilder("Showcase_Spring", "Blue")
    b.stage()
    pieces.place(b, "Spring", "Spring", -6.0, FLOOR + 0.3, angle=-30, fields={"springFroce": 160})
    # Hung low: what the ball brings down it keeps along the pad.
    ball = b.ball(-6.0, -3.0)
    b.rope((-6.0, 13.0), ball)
    shelf = 0.0
    b.table("Shelf", 2.6, 8.6, shelf)
    pin_row(b, (4.0, 5.4, 6.8), base=shelf)
    return b, [cut()]


@showcase("Puncher")
def puncher():
    # The ball falls in front of the fist; the next punch sends it into the pins.
    b = LevelBuilder("Showcase_Puncher", "Green")
    b.stage()
    pieces.place(b, "Puncher", "Puncher", -6.0, FLOOR + 1.2)
    b.shelf("Step", -7.2, -4.6, FLOOR + 0.4)
    ball = b.ball(-3.6, 2.0)
    b.rope((-3.6, 13.0), ball)
    pin_row(b, (2.0, 3.2, 4.4))
    return b, [cut()]


@showcase("QAddForceMenu")
def add_force():
    # The ball drops through the zone and is pushed sideways into the pins.
    b = LevelBuilder("Showcase_QAddForceMenu", "Purple")
    b.stage()
    pieces.place(b, "QAddForceMenu", "QAddForceMenu", -5.0, FLOOR + 1.6, fields={"dir": [110, 0, 0]})
    ball = b.ball(-5.0, 2.0)
    b.rope((-5.0, 13.0), ball)
    pin_row(b, (2.0, 3.2, 4.4))
    return b, [cut()]


@showcase("Block")
def block():
    # A frozen block bars the slide; the ball sets it loose and both go on into the pins.
    b = LevelBuilder("Showcase_Block", "Yellow")
    b.stage()
    slide = b.ramp("Slide", (-8.0, FLOOR + 4.0), (-3.0, FLOOR))
    pieces.standing_block(b, -1.6, FLOOR)
    ball = b.ball_over(slide, -6.5)
    b.rope((-6.5, 13.0), ball)
    pin_row(b, (1.2, 2.4, 3.6))
    return b, [cut()]


@showcase("Block_X")
def block_x():
    # The pins are frozen until a ball passes through the Block_X above the slide.
    b = LevelBuilder("Showcase_Block_X", "Blue")
    b.stage()
    slide = b.ramp("Slide", (-8.0, FLOOR + 4.0), (-1.5, FLOOR))
    ball = b.ball(-6.5, 4.0)
    b.rope((-6.5, 13.0), ball)
    for x in (1.2, 2.4, 3.6):
        b.pin(x, FLOOR, frozen=True)
    bodies = [Ref(p, "RigidBody") for p in b.targets.children]
    pieces.place(b, "Block_X", "Block_X", -6.5, 0.6, fields={"allBowlings": bodies})
    del slide
    return b, [cut()]


@showcase("BlueCube")
def blue_cube():
    # A blue cube hangs frozen over the pins; the ball frees it and it drops on them.
    b = LevelBuilder("Showcase_BlueCube", "Green")
    b.stage()
    pieces.place(b, "BlueCube", "BlueCube", 2.0, -1.0)
    ball = b.ball(2.0, 4.0)
    b.rope((2.0, 13.0), ball)
    pin_row(b, (1.4, 2.6))
    return b, [cut()]


@showcase("ChestKey", kind="Boss")
def chest_key():
    # The key hangs in the ball's fall; a boss level's pass credits it.
    b = LevelBuilder("Showcase_ChestKey", "Purple", boss=True)
    b.stage()
    pieces.place(b, "ChestKey", "ChestKey", -5.0, 0.0)
    slide = b.ramp("Slide", (-8.0, FLOOR + 3.0), (-2.0, FLOOR))
    ball = b.ball(-5.0, 4.5)
    b.rope((-5.0, 13.0), ball)
    pin_row(b, (1.0, 2.2, 3.4))
    del slide
    return b, [cut()]


@showcase("LuckyBox")
def lucky_box():
    # The lucky box waits in the ball's fall: the ball takes it and the HUD lights.
    b = LevelBuilder("Showcase_LuckyBox", "Red")
    b.level["isLuckBoxLevel"] = True
    b.stage()
    pieces.place(b, "LuckyBox", "LuckyBox", -5.0, 0.0)
    b.ramp("Slide", (-8.0, FLOOR + 3.0), (-2.0, FLOOR))
    ball = b.ball(-5.0, 4.5)
    b.rope((-5.0, 13.0), ball)
    pin_row(b, (1.0, 2.2, 3.4))
    return b, [cut()]


@showcase("KingTarget")
def king_target():
    # A heavy king pin with the others: the level passes only when it goes down too.
    b = LevelBuilder("Showcase_KingTarget", "Yellow")
    b.stage()
    slide = b.ramp("Slide", (-8.0, FLOOR + 5.0), (-2.0, FLOOR))
    ball = b.ball_over(slide, -6.5)
    b.rope((-6.5, 13.0), ball)
    b.pin(0.4, FLOOR)
    b.pin(1.8, FLOOR, template="Pieces/KingTarget")
    b.pin(3.2, FLOOR)
    return b, [cut()]


@showcase("SpringBox")
def spring_box():
    # A crate with a spring on top: the ball bounces off it onto the shelf.
    b = LevelBuilder("Showcase_SpringBox", "Blue")
    b.stage()
    # Straight up it would bounce the ball for ever: this one kicks it onto the shelf.
    pieces.place(b, "SpringBox", "SpringBox", -6.0, FLOOR + 0.9,
                 child_fields={"Spring#Spring": {"isFixed": True, "isNormal": False, "fixedDir": [0.68, 0.73, 0],
                                                 "springFroce": 148}})
    ball = b.ball(-6.0, 3.0)
    b.rope((-6.0, 13.0), ball)
    shelf = 0.0
    b.table("Shelf", 2.6, 8.6, shelf)
    pin_row(b, (4.0, 5.4, 6.8), base=shelf)
    return b, [cut()]


@showcase("Roller")
def roller():
    # The turning roller catches the falling ball and flings it at the pins.
    b = LevelBuilder("Showcase_Roller", "Green")
    b.stage()
    pieces.place(b, "Roller", "Roller", 3.0, -2.0)
    ball = b.ball(5.0, 5.0)
    b.rope((5.0, 13.0), ball)
    pin_row(b, (-1.0, -2.2, -3.4))
    return b, [cut()]


@showcase("Balloon")
def balloon():
    # A balloon tied to the stage: cut it loose and the wind carries it through the pins.
    b = LevelBuilder("Showcase_Balloon", "Purple")
    b.level["windData"] = {"isWindLevel": True, "windDir": [2.5, 0, 0]}
    b.stage()
    node = pieces.place(b, "Balloon", "Balloon", -6.0, -2.0)
    b.tether((-6.0, FLOOR + 0.5), node)
    shelf = 2.0
    b.table("Shelf", 0.5, 8.0, shelf)
    pin_row(b, (2.2, 3.4, 4.6), base=shelf)
    return b, [(40, -9.0, -4.5, -3.0, -4.5, 10)]


@showcase("Car")
def car():
    # A car waits on a 20 degree slope; the ball lands on it and it rolls into the pins.
    b = LevelBuilder("Showcase_Car", "Red")
    b.stage()
    top, bottom = (-8.4, FLOOR + 3.06), (0.0, FLOOR)
    slope = b.ramp("Slope", top, bottom)
    x = -6.0
    lift = pieces.WHEEL_RADIUS + 0.4 + 0.05
    angle = math.degrees(math.atan2(bottom[1] - top[1], bottom[0] - top[0]))
    # The car stands on its wheels, square to the slope.
    nx, ny = -math.sin(math.radians(angle)), math.cos(math.radians(angle))
    pieces.place(b, "Car", "Car", x + nx * lift, slope(x) + ny * lift, angle=angle)
    ball = b.ball(x, 1.0)
    b.rope((x, 13.0), ball)
    pin_row(b, (2.6, 3.8, 5.0))
    return b, [cut()]


@showcase("WoodBox")
def wood_box():
    # The pins stand on the crate's plank; the ball breaks the crate, the
    # plank swings down about its hinge and the pins go with it.
    b = LevelBuilder("Showcase_WoodBox", "Green")
    b.stage()
    table = 0.0
    b.table("Table", -7.2, -3.0, table)
    box_x = -5.4
    pieces.place(b, "WoodBox", "WoodBox", box_x, table + pieces.WOOD_BOX / 2)
    hinge_x = box_x + pieces.WOOD_BOX / 2 + pieces.PLANK_GAP
    plank_top = table + pieces.WOOD_BOX - 0.15 + 0.14
    pin_row(b, (hinge_x + 1.4, hinge_x + 2.5), base=plank_top)
    ball = b.ball(box_x, 6.0)
    b.rope((box_x, 13.0), ball)
    return b, [cut()]


@showcase("MiniBall")
def mini_ball():
    # A level where touching a mini ball breaks every wood box: the ball
    # knocks the mini ball, and the crate across the level lets its pins fall.
    b = LevelBuilder("Showcase_MiniBall", "Blue")
    b.level["isWoodAllCrashLevel"] = True
    b.stage()
    b.table("Ledge", -8.6, -4.4, -2.0)
    mini = pieces.place(b, "MiniBall", "MiniBall", -5.8, -2.0 + 0.67)
    b.level["minBallMeshRenderers"] = [Ref(mini, "MeshRenderer")]
    b.level["minMeshFilters"] = [Ref(mini, "MeshFilter")]
    ball = b.ball(-5.8, 4.0)
    b.rope((-5.8, 13.0), ball)
    table = 0.0
    b.table("Table", 0.2, 4.4, table)
    box_x = 2.0
    pieces.place(b, "WoodBox", "WoodBox", box_x, table + pieces.WOOD_BOX / 2)
    hinge_x = box_x + pieces.WOOD_BOX / 2 + pieces.PLANK_GAP
    plank_top = table + pieces.WOOD_BOX - 0.15 + 0.14
    pin_row(b, (hinge_x + 1.4, hinge_x + 2.5), base=plank_top)
    return b, [cut()]


@showcase("BlockDy")
def block_dy():
    # A catcher rides a block: the ball frees the block and drops on to the
    # pins, and the catcher falls through the lucky box below it and takes it.
    b = LevelBuilder("Showcase_BlockDy", "Purple")
    b.level["isLuckBoxLevel"] = True
    b.stage()
    pieces.place(b, "Block", "Block", -1.2, 1.0)
    pieces.place(b, "BlockDy", "BlockDy", -0.2, 1.25 + 0.4 + 0.01)
    pieces.place(b, "LuckyBox", "LuckyBox", 0.2, -2.2)
    ball = b.ball(-2.4, 5.0)
    b.rope((-2.4, 13.0), ball)
    pin_row(b, (-4.2, -3.0, -1.8))
    return b, [cut()]


@showcase("Circle")
def circle():
    # The ball drops through a ring; the ring hooks it on a rope from the hook
    # up to its right, and it swings on that rope into the pins on the table.
    # Without the ring it would fall straight to the empty floor.
    b = LevelBuilder("Showcase_Circle", "Yellow")
    b.stage()
    ball = b.ball(-6.0, 7.0)
    b.rope((-6.0, 13.0), ball)
    b.circle((-6.0, 0.0), (-2.0, 4.0), ball)
    table = -4.0
    b.table("Table", -3.0, 3.4, table)
    pin_row(b, (-1.0, 0.3, 1.6), base=table)
    return b, [cut()]


@showcase("RopeOnBox")
def rope_on_box():
    # The ball hangs in a V over the pins; one swipe above it cuts both ropes.
    # The left hook's part is a little longer than its hook is above the box,
    # and it is cut over the box: its end falls onto the box and lies there
    # (the play test of ropes that collide). A longer part, or a cut beyond
    # the box's edge, swings its end on past the box.
    b = LevelBuilder("Showcase_RopeOnBox", "Blue")
    b.stage()
    b.shelf("Box", -8.3, -1.5, 10.3, thickness=1.2)
    b.hang(-0.2, 8.06, (-5.0, 13.0), (7.0, 13.0))
    pin_row(b, (0.2, 1.4, 2.6))
    return b, [cut(y=10.7)]


def swipe_script(path, flags, swipes):
    lines = ["# Passes %s from a fresh store: pincut %s" % (path, flags),
             "# FRAME swipe X1 Y1 X2 Y2 FRAMES (world units on the level's plane)"]
    for frame, x1, y1, x2, y2, frames in swipes:
        lines.append("%d swipe %g %g %g %g %d" % (frame, x1, y1, x2, y2, frames))
    return "\n".join(lines) + "\n"


def walkthrough(name, kind, swipes):
    flag = " --level %s/1" % kind if kind != "Small" else ""
    return swipe_script("Showcase/" + name, "--template Showcase/%s%s --script assets/scripts/Showcase/%s.txt" %
                        (name, flag, name), swipes)


def write(w):
    for name, kind, make in SHOWCASES:
        b, swipes = make()
        b.check_bounds()
        w.json("Showcase/%s.json" % name, template_json(b.root))
        w.text("scripts/Showcase/%s.txt" % name, walkthrough(name, kind, swipes))
