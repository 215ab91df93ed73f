"""The screen layer of the game scene: HUD, settings panel, level-complete
screen and the skin store, on a 1080 x 1920 portrait canvas.

Coordinates are canvas units with y up; every piece is anchored to the
screen edge it belongs to, so taller phones keep the HUD at the top.
"""

from contentlib import Asset, Node, Ref, vec
from effects import DEFAULT_UNLOCKED, goods_count
from pictures import icon_sprite

FONT = Asset("Fonts/Text")

TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
CENTRE, BOTTOM, BOTTOM_RIGHT = (0.5, 0.5), (0.5, 0), (1, 0)
# The host's banner at the bottom (150 units) and a margin above it: nothing
# pressable goes lower.
BANNER_CLEAR = 150 + 36

WHITE = (1, 1, 1, 1)
INK = (0.22, 0.27, 0.38, 1)
DIM = (0, 0, 0, 0.62)

PAGE_WIDTH = 900
PAGE_HEIGHT = 900
CELL = 270
CELL_STEP = 290


def sprite(name):
    return Asset("Sprites/" + name)


def rect(anchor=CENTRE, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": vec(*anchor), "anchorMax": vec(*anchor), "pivot": vec(*pivot),
            "size": vec(*size), "anchoredPosition": vec(*pos)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def group(name, anchor=CENTRE, pos=(0, 0), size=(100, 100), children=(), active=True, scale=None, extra=()):
    return Node(name, [rect(anchor, pos, size)] + list(extra), list(children), active=active, scale=scale)


def image(name, anchor=CENTRE, pos=(0, 0), size=(100, 100), pic=None, color=None, hits=False, children=(),
          active=True, scale=None, extra=()):
    img = {"type": "Image"}
    if pic:
        img["sprite"] = sprite(pic) if isinstance(pic, str) else pic
    if color:
        img["color"] = vec(*color)
    img["raycastTarget"] = hits
    return Node(name, [rect(anchor, pos, size), img] + list(extra), list(children), active=active, scale=scale)


def label(name, text, pos=(0, 0), size=(400, 100), font_size=48, color=WHITE, anchor=CENTRE, align="MiddleCenter"):
    return Node(name, [rect(anchor, pos, size),
                       {"type": "Text", "text": text, "fontSize": font_size, "alignment": align, "font": FONT,
                        "color": vec(*color), "wrap": False}])


def button(name, anchor=CENTRE, pos=(0, 0), size=(100, 100), pic=None, children=(), active=True, scale=None,
           color=None, extra=()):
    node = image(name, anchor, pos, size, pic, color=color, hits=True, children=children, active=active, scale=scale)
    node.components.append({"type": "Button"})
    node.components.extend(extra)
    return node


def icon(name, pic, pos=(0, 0), size=(96, 96), color=None, active=True):
    return image(name, CENTRE, pos, size, pic, color=color, active=active)


def wide_button(name, pos, tone, icon_pic, text, size=(520, 150), font_size=56, active=True):
    """A long glossy button with an icon on the left and a label."""
    return button(name, CENTRE, pos, size, "Button/" + tone, active=active, children=[
        icon("Icon", icon_pic, (-size[0] / 2 + 95, 8), (88, 88)),
        label("Text", text, (45, 8), (size[0] - 170, 100), font_size)])


def text_button(name, pos, text, active=True):
    return button(name, CENTRE, pos, (380, 96), "Panel/Pill", active=active,
                  children=[label("Text", text, (0, 0), (360, 90), 42)])


# ---------------------------------------------------------------- HUD

def hud(refs):
    h = Node("HUD", [stretch()])

    # Settings: a gear that turns while its panel is open, over a round button.
    gear_pos = (104, -112)
    h.add(image("OptionBg", TOP_LEFT, (gear_pos[0], gear_pos[1] - 7), (136, 150), "Button/RoundBlue"))
    refs["optionBtn"] = h.add(button("OptionBtn", TOP_LEFT, gear_pos, (116, 116), "Icon/Settings"))
    refs["resetBtn"] = h.add(button("ResetBtn", TOP_LEFT, (264, -119), (136, 150), "Button/RoundBlue",
                                    children=[icon("Icon", "Icon/Restart", (0, 7), (100, 100))]))
    refs["luckBoxICON"] = h.add(image("LuckBoxIcon", TOP_LEFT, (264, -282), (120, 120), "Icon/LuckyBox",
                                      active=False))

    h.add(image("LevelTextBg", TOP, (0, -112), (320, 104), "Panel/Pill"))
    refs["levelText"] = h.add(label("LevelText", "关卡1", (0, -110), (300, 100), 68, anchor=TOP))

    # Progress through the small-small-small-boss cycle.
    info = h.add(image("LevelInfoPoint", TOP, (0, -214), (390, 86), "Panel/Pill"))
    for i in range(4):
        boss = i == 3
        size = (78, 70) if boss else (58, 58)
        unlit, lit = ("Marker/BossUnlit", "Marker/BossLit") if boss else ("Marker/Unlit", "Marker/Lit")
        info.add(image("Point (%d)" % i, CENTRE, (-135 + 90 * i, 0), size, unlit,
                       children=[image("Lit", CENTRE, (0, 0), size, lit)]))
    refs["levelInfoPoint"] = info

    # The two tries of a reward level.
    reward = h.add(image("LevelInfo_RewardPoint", TOP, (0, -214), (230, 86), "Panel/Pill", active=False))
    root = reward.add(group("Root", CENTRE, (0, 0), (230, 86)))
    for i in range(2):
        root.add(image("Point (%d)" % i, CENTRE, (-50 + 100 * i, 0), (70, 70), "Icon/Star", color=(0.2, 0.22, 0.3, 0.55),
                       children=[image("Lit", CENTRE, (0, 0), (70, 70), "Icon/Star")]))
    refs["levelInfo_RewardPoint"] = reward

    refs["storeBtn"] = h.add(button("StoreBtn", TOP_RIGHT, (-104, -290), (136, 150), "Button/RoundYellow", children=[
        icon("Icon", "Icon/Store", (0, 10), (96, 96)),
        image("LabelBg", CENTRE, (0, -96), (150, 60), "Panel/Pill"),
        label("Text", "%d/%d" % (len(DEFAULT_UNLOCKED), goods_count()), (0, -96), (150, 56), 38)]))

    # First level: how to play.
    # The track crosses the first level's rope (world y = 7 is 144 units above the middle).
    refs["Tutorial"] = h.add(group("Tutorial", CENTRE, (0, 144), (900, 700), children=[
        image("Track", CENTRE, (0, 0), (760, 12), "White", color=(1, 1, 1, 0.6)),
        image("TrackStart", CENTRE, (-380, 0), (40, 40), "Icon/Dot"),
        image("TrackEnd", CENTRE, (380, 0), (40, 40), "Icon/Dot"),
        image("Hand", CENTRE, (150, -90), (160, 176), "Icon/Hand"),
        # The hint stands below the hand, right of the rope and above the ball.
        image("HintBg", CENTRE, (140, -300), (700, 110), "Panel/Pill"),
        label("Hint", "划动屏幕 剪断绳子", (140, -300), (680, 100), 54)]))

    # The bottom controls stand clear of the host's banner strip (50 dp on a
    # phone: 150 units of this canvas) with a margin: a press on their visible
    # part must reach them.
    refs["skipBtn_InGame"] = h.add(button("SkipBtn_InGame", BOTTOM_RIGHT, (-190, BANNER_CLEAR + 65), (300, 130),
                                          "Button/Orange",
                                          active=False, children=[
                                              icon("Icon", "Icon/Video", (-78, 6), (80, 80)),
                                              label("Text", "跳过", (40, 6), (160, 90), 54)]))

    # The big restart button pops in after a failed attempt; the small video
    # button beside it is our binding of the fail-skip offer. Both sit at the
    # bottom, below the stage's top, where they hide none of the pieces.
    centre = h.add(button("ResetBtn_Center", BOTTOM, (0, BANNER_CLEAR + 127), (230, 254), "Button/RoundGreen", scale=0,
                          children=[
        icon("Icon", "Icon/Restart", (0, 12), (160, 160))]))
    refs["resetBtn_Center"] = centre
    refs["failSkipBtn"] = centre.add(button("FailSkipBtn", CENTRE, (-200, -20), (120, 132), "Button/RoundOrange",
                                            children=[icon("Icon", "Icon/Video", (0, 6), (76, 76))]))

    # The settings panel: closed at point_0 (inside the gear), open at point_1.
    refs["point_0"] = h.add(group("Point_0", TOP_LEFT, gear_pos, (10, 10)))
    refs["point_1"] = h.add(group("Point_1", TOP_LEFT, (gear_pos[0], -490), (10, 10)))
    panel = h.add(image("OptionRoot", TOP_LEFT, gear_pos, (150, 610), "Panel/Dark", scale=0))
    for name, y, on in (("Audio", 220, "Icon/SoundOn"), ("Shake", 78, "Icon/VibrateOn")):
        panel.add(image(name + "Bg", CENTRE, (0, y - 6), (120, 132), "Button/RoundWhite"))
        refs[name.lower() + "Btn"] = panel.add(button(name + "Btn", CENTRE, (0, y), (112, 112), on))
    # Erasing the save is a plain labelled button, not a close cross; it only
    # asks, on the panel below.
    # The language switch names the language shown; a press takes the other.
    language = button("LanguageBtn", CENTRE, (0, -70), (130, 100), "Button/Grey")
    refs["languageText"] = language.add(label("Text", "中文", (0, 4), (120, 90), 34, color=INK))
    refs["languageBtn"] = panel.add(language)
    refs["deleteAllBtn"] = panel.add(button("DeleteAllBtn", CENTRE, (0, -220), (130, 120), "Button/Grey", children=[
        # Dark ink: the grey button is nearly white, and white text vanished on it.
        label("Text", "清除\n存档", (0, 4), (120, 110), 30, color=INK)]))
    refs["optionRoot"] = panel
    return h


def delete_all_panel(refs):
    """The question before the save is erased: over everything but the toast."""
    p = image("DeleteAllPanel", color=DIM, hits=True, active=False)
    p.components[0] = stretch()
    p.add(image("Window", CENTRE, (0, 0), (800, 560), "Panel/Window"))
    p.add(label("Text", "清除存档？", (0, 140), (700, 110), 64, color=INK))
    refs["deleteAllOkBtn"] = p.add(button("DeleteAllOkBtn", CENTRE, (-170, -110), (300, 140), "Button/Red",
                                          children=[label("Text", "确定", (0, 8), (260, 100), 58)]))
    refs["deleteAllCancelBtn"] = p.add(button("DeleteAllCancelBtn", CENTRE, (170, -110), (300, 140), "Button/Green",
                                              children=[label("Text", "取消", (0, 8), (260, 100), 58)]))
    refs["deleteAllPanel"] = p
    return p


# ---------------------------------------------------------------- level complete

def level_done(refs):
    p = image("LevelDonePANEL", pic=None, color=DIM, hits=True, active=False)
    p.components[0] = stretch()
    p.add(image("Rays", CENTRE, (0, 330), (1100, 1100), "Fx/Rays", color=(1, 0.92, 0.55, 0.35)))
    p.add(image("Window", CENTRE, (0, -20), (880, 1060), "Panel/Window"))
    p.add(image("Ribbon", CENTRE, (0, 520), (720, 160), "Panel/Header",
                children=[label("Text", "恭喜过关", (0, 6), (640, 120), 80)]))
    stars = p.add(group("Stars", CENTRE, (0, 400), (600, 200)))
    for i, (x, y, s) in enumerate(((-170, -20, 120), (0, 10, 160), (170, -20, 120))):
        stars.add(image("Star (%d)" % i, CENTRE, (x, y), (s, s), "Icon/Star"))

    groups = p.add(image("CoinGroups", CENTRE, (0, 240), (420, 130), "Panel/Pill"))
    groups.add(image("Coin", CENTRE, (-105, 0), (104, 104), "Coin"))
    refs["coinStartPos_PassLevel"] = groups.add(group("CoinStartPos_PassLevel", CENTRE, (-105, 0), (10, 10)))
    refs["NextCOINText"] = groups.add(label("NextCOINText", "30", (55, 0), (220, 110), 72))
    refs["coinGroups"] = groups

    keys = p.add(group("KeyPanel", CENTRE, (0, 60), (480, 150), active=False))
    for i in range(3):
        keys.add(image("Key (%d)" % i, CENTRE, (-160 + 160 * i, 0), (140, 140), "Panel/Cell", children=[
            icon("Get", "Icon/Key", (0, 0), (112, 112), active=False),
            icon("NotGet", "Icon/KeyEmpty", (0, 0), (112, 112))]))
    refs["keyPanel"] = keys

    box = p.add(group("PassLevelByLuckBoxUI", CENTRE, (0, -40), (800, 760), active=False))
    box.add(image("Glow", CENTRE, (0, 150), (560, 560), "Fx/Rays", color=(1, 0.85, 0.4, 0.5)))
    box.add(image("Box", CENTRE, (0, 150), (280, 280), "Icon/LuckyBox"))
    box.add(label("Tip", "打开宝箱 获得新皮肤", (0, -20), (700, 80), 46, color=INK))
    refs["OpenByVedioBtn"] = box.add(wide_button("OpenByVedioBtn", (0, -130), "Orange", "Icon/Video", "打开宝箱"))
    refs["NothanksBtn"] = box.add(text_button("NothanksBtn", (0, -290), "不了谢谢"))
    refs["PassLevelByLuckBoxUI"] = box

    refs["vedioBtn"] = p.add(wide_button("VedioBtn", (0, -150), "Green", "Icon/Video", "5倍领取", active=False))
    refs["coinStartPos_Store_Video"] = p.add(group("CoinStartPos_Store_Video", CENTRE, (0, -150), (10, 10)))
    refs["newBallToStoreBtn"] = p.add(wide_button("NewBallToStoreBtn", (0, -150), "Purple", "Icon/Ball", "解锁新球",
                                                  active=False))
    refs["noThanksBtn"] = p.add(text_button("NoThanksBtn", (0, -330), "不了谢谢", active=False))
    refs["nextLevelBtn"] = p.add(button("NextLevelBtn", CENTRE, (0, -330), (480, 150), "Button/Green", children=[
        label("Text", "下一关", (-35, 8), (300, 100), 60),
        icon("Icon", "Icon/Next", (160, 8), (90, 90))]))
    refs["LevelDonePANEL"] = p
    return p


# ---------------------------------------------------------------- store

def goods_cell_template():
    """One cell of the store; each goods' cell is this with its own place and icon."""
    pic = Asset(icon_sprite(0))
    return button("GoodsCell", (0, 0.5), (0, 0), (CELL, CELL), "Panel/Cell", extra=[{"type": "Goods"}], children=[
        image("Highlighting", CENTRE, (0, 0), (CELL + 8, CELL + 8), "Panel/CellSelected", active=False),
        group("UnLocked", CENTRE, (0, 0), (CELL, CELL), children=[image("ICON", CENTRE, (0, 4), (210, 210), pic)]),
        group("Locked", CENTRE, (0, 0), (CELL, CELL), active=False, children=[
            image("ICON", CENTRE, (0, 4), (210, 210), pic, color=(0.16, 0.19, 0.27, 0.85)),
            icon("Lock", "Icon/Lock", (78, -78), (84, 84))])])


def goods_cell(goods_id):
    page, k = goods_id // 9, goods_id % 9
    if goods_id >= 36:
        page, k = 4, goods_id - 36
    row, col = k // 3, k % 3
    x = page * PAGE_WIDTH + PAGE_WIDTH / 2 + (col - 1) * CELL_STEP
    y = (1 - row) * CELL_STEP
    pic = Asset(icon_sprite(goods_id))
    return Node("Goods (%d)" % goods_id, template="UI/GoodsCell", overrides={
        "#RectTransform": {"anchoredPosition": vec(x, y)},
        "UnLocked/ICON#Image": {"sprite": pic},
        "Locked/ICON#Image": {"sprite": pic}})


def footer(name, pic, text, active):
    return group(name, CENTRE, (0, -565), (880, 170), active=active, children=[
        image("Bg", CENTRE, (0, 0), (840, 130), "Panel/Pill"),
        icon("Icon", pic, (-340, 0), (100, 100)),
        label("Text", text, (50, 0), (700, 100), 44)])


def store(refs):
    s = Node("Store", [stretch(), "STOREUI"])
    panel = s.add(image("StorePanel", color=DIM, hits=True, active=False))
    panel.components[0] = stretch()
    refs["storeUI"] = panel
    panel.add(image("Window", CENTRE, (0, -30), (980, 1560), "Panel/Window"))
    panel.add(image("Ribbon", CENTRE, (0, 730), (640, 150), "Panel/Header",
                    children=[label("Text", "皮肤商店", (0, 6), (600, 120), 72)]))
    refs["closeBtn"] = panel.add(button("CloseBtn", CENTRE, (430, 700), (120, 130), "Icon/Close"))

    view = panel.add(image("ScrollView", CENTRE, (0, 170), (PAGE_WIDTH, PAGE_HEIGHT), "White",
                           color=(0.86, 0.91, 0.98, 1), hits=True, extra=[{"type": "RectMask"}, "SCROLLRECT"]))
    content = view.add(Node("Content", [rect((0, 0.5), (0, 0), (5 * PAGE_WIDTH, PAGE_HEIGHT), pivot=(0, 0.5))]))
    for i in range(goods_count()):
        content.add(goods_cell(i))
    refs["goodsParent"] = content
    refs["scrollRect"] = view

    bar = panel.add(image("Scrollbar", CENTRE, (0, -312), (800, 22), "White", color=(0.76, 0.81, 0.9, 1), hits=True))
    handle = bar.add(image("Handle", CENTRE, (0, 0), (0, 0), "White", color=(0.25, 0.55, 0.95, 1)))
    handle.components[0] = stretch()
    bar.components.append({"type": "Scrollbar", "handleRect": Ref(handle, "RectTransform"),
                           "direction": "LeftToRight", "value": 0, "size": 0.2})
    refs["bar"] = bar

    dots = panel.add(group("PagePoinrPanel", CENTRE, (0, -378), (400, 60)))
    for k in range(5):
        dots.add(image("Page (%d)" % k, CENTRE, (-120 + 60 * k, 0), (34, 34), "Icon/Dot", color=(0.68, 0.74, 0.86, 1),
                       children=[image("Dot", CENTRE, (0, 0), (34, 34), "Icon/Dot", color=(0.2, 0.5, 0.95, 1),
                                       active=k == 0)]))
    refs["pagePoinrPanel"] = dots

    coin_mode = panel.add(group("CoinMode", CENTRE, (0, -565), (880, 170)))
    refs["coinUnlockBtn"] = coin_mode.add(button("CoinUnlockBtn", CENTRE, (-215, 0), (400, 150), "Button/Yellow",
                                                 children=[icon("Coin", "Coin", (-112, 8), (86, 86))]))
    refs["coinUnlockNeedCoinText"] = refs["coinUnlockBtn"].add(label("Text", "500", (40, 8), (220, 100), 62))
    refs["videoUnlockBtn"] = coin_mode.add(button("VideoUnlockBtn", CENTRE, (215, 0), (400, 150), "Button/Green",
                                                  children=[icon("Icon", "Icon/Video", (-112, 8), (86, 86)),
                                                            label("Text", "免费", (40, 8), (220, 100), 58)]))
    refs["CoinMode"] = coin_mode
    refs["Gift"] = panel.add(footer("Gift", "Icon/Key", "集齐钥匙 开启宝箱获得", False))
    refs["InBox"] = panel.add(footer("InBox", "Icon/LuckyBox", "关卡中拾取幸运宝箱获得", False))
    return s


# ---------------------------------------------------------------- lucky box, gift, toast

BOX_STEP = 240


def lucky_box(refs):
    """Nine boxes, the key row and the big prize; starts closed."""
    s = image("LuckBoxUI", color=DIM, hits=True, active=False, extra=["LUCKBOXUI"])
    s.components[0] = stretch()
    s.add(image("Window", CENTRE, (0, -40), (940, 1480), "Panel/Window"))
    s.add(image("Ribbon", CENTRE, (0, 690), (640, 150), "Panel/Header",
                children=[label("Text", "幸运宝箱", (0, 6), (600, 120), 72)]))

    prize = s.add(group("BigPrize", CENTRE, (0, 500), (600, 260)))
    prize.add(image("Glow", CENTRE, (0, 0), (300, 300), "Fx/Rays", color=(1, 0.85, 0.4, 0.55)))
    refs["BigGoodsICON"] = prize.add(image("BigGoodsICON", CENTRE, (0, 10), (180, 180), Asset(icon_sprite(27))))
    refs["coinTxt"] = prize.add(label("CoinTxt", "2000", (0, -95), (300, 70), 52, color=INK))

    keys = s.add(group("KeyPanel", CENTRE, (0, 335), (420, 120)))
    for i in range(3):
        keys.add(image("Key (%d)" % i, CENTRE, (-130 + 130 * i, 0), (110, 110), "Panel/Cell", children=[
            icon("NotGet", "Icon/KeyEmpty", (0, 0), (88, 88)),
            icon("Get", "Icon/Key", (0, 0), (88, 88))]))
    refs["luckKeyPanel"] = keys

    boxes = s.add(group("Groups", CENTRE, (0, -95), (3 * BOX_STEP, 3 * BOX_STEP)))
    for i in range(9):
        row, col = i // 3, i % 3
        boxes.add(button("Box (%d)" % i, CENTRE, ((col - 1) * BOX_STEP, (1 - row) * BOX_STEP), (210, 210),
                         "Panel/Cell", extra=[{"type": "BoxItem"}], children=[
                             icon("Close", "Icon/LuckyBox", (0, 0), (170, 170)),
                             group("Open", CENTRE, (0, 0), (220, 220), active=False, children=[
                                 image("Glow", CENTRE, (0, 0), (220, 220), "Fx/Rays", color=(1, 0.85, 0.4, 0.5)),
                                 group("COIN", CENTRE, (0, 0), (220, 220), children=[
                                     icon("Icon", "Coin", (0, 22), (110, 110)),
                                     label("Text", "50", (0, -68), (200, 60), 46, color=INK)]),
                                 group("Goods", CENTRE, (0, 0), (220, 220), active=False, children=[
                                     image("Image", CENTRE, (0, 0), (170, 170), Asset(icon_sprite(27)))])])]))
    refs["groups"] = boxes

    refs["normalStyle"] = s.add(group("NormalStyle", CENTRE, (0, -520), (800, 120), children=[
        label("Tip", "点击宝箱 用钥匙打开", (0, 0), (760, 90), 46, color=INK)]))
    video = s.add(group("VedioGetKeyStyle", CENTRE, (0, -520), (800, 160), active=False))
    refs["wachVideoGet3KeyBtn"] = video.add(wide_button("WachVideoGet3KeyBtn", (0, 0), "Orange", "Icon/Video",
                                                        "3把钥匙", size=(560, 150)))
    refs["VedioGetKeyStyle"] = video
    done = s.add(group("DoneStyle", CENTRE, (0, -520), (800, 160), active=False))
    refs["OkBtn"] = done.add(button("OkBtn", CENTRE, (0, 0), (420, 150), "Button/Green",
                                    children=[label("Text", "确定", (0, 8), (300, 100), 60)]))
    refs["doneStyle"] = done
    refs["NoThanksBtn"] = s.add(text_button("NoThanksBtn", (0, -680), "不了谢谢"))
    refs["luckBoxUI"] = s
    return s


def gift(refs):
    """The background with OK and the opened panel, and over them the closed gift."""
    root = image("GiftRoot", color=DIM, hits=True, active=False)
    root.components[0] = stretch()
    root.add(image("Window", CENTRE, (0, 0), (880, 1300), "Panel/Window"))
    root.add(image("Rays", CENTRE, (0, 150), (900, 900), "Fx/Rays", color=(1, 0.92, 0.55, 0.35)))
    root.add(image("Ribbon", CENTRE, (0, 640), (640, 150), "Panel/Header",
                   children=[label("Text", "礼物", (0, 6), (600, 120), 72)]))
    refs["OKBTN"] = root.add(button("OKBTN", CENTRE, (0, -480), (420, 150), "Button/Green",
                                    children=[label("Text", "确定", (0, 8), (300, 100), 60)]))
    refs["giftRoot"] = root

    opened = root.add(group("Open", CENTRE, (0, 150), (700, 700), active=False))
    refs["OPEN_ICON"] = opened.add(image("OPEN_ICON", CENTRE, (0, 0), (640, 640), "Fx/Rays",
                                         color=(1, 0.85, 0.4, 0.7)))
    got = opened.add(group("ICON", CENTRE, (0, 0), (400, 400)))
    refs["GoodsICON"] = got.add(image("GoodsICON", CENTRE, (0, 0), (300, 300), Asset(icon_sprite(36))))
    opened.add(group("COIN", CENTRE, (0, 0), (400, 400), active=False, children=[
        icon("Icon", "Coin", (0, 30), (200, 200)),
        label("Text", "500", (0, -120), (300, 90), 72, color=INK)]))
    coins = opened.add(group("CoinGroups", CENTRE, (0, 30), (100, 100)))
    for i in range(4):
        coins.add(image("Coin (%d)" % i, CENTRE, (0, 0), (96, 96), "Coin", active=False))
    refs["giftCoinGroups"] = coins
    refs["giftOpen"] = opened

    # The closed gift says what to do with it: a box alone reads as a picture.
    closed = button("GiftUI", CENTRE, (0, 150), (360, 360), "Icon/LuckyBox", active=False, extra=["GIFTUI"],
                    children=[label("Hint", "点击打开", (0, -235), (420, 80), 50, color=INK)])
    refs["giftUI"] = closed
    return root, closed


def toast(refs):
    t = image("Tootip", CENTRE, (0, 300), (640, 120), "Panel/Dark", scale=0, extra=["TOOTIP"])
    refs["msgTxt"] = t.add(label("MsgTxt", "", (0, 0), (600, 100), 50))
    refs["tootip"] = t
    return t


def coin_panel(refs):
    # Hidden at start, as the store's states and Next leave it: it shows with
    # the level-complete and store screens.
    p = image("CoinPanel", TOP_RIGHT, (-205, -112), (330, 100), "Panel/Pill", active=False)
    refs["upCoinIcon"] = p.add(image("UpCoinIcon", CENTRE, (-140, 0), (112, 112), "Coin"))
    refs["upCoinText"] = p.add(label("UpCoinText", "0", (35, 0), (240, 90), 60))
    refs["CoinPanel"] = p
    return p


def canvas():
    refs = {}
    # The canvas sizes its own rect; naming it here keeps the canvas from adding
    # one while the screen wakes, which woke the pieces below before it had a size.
    c = Node("Canvas", [{"type": "RectTransform"},
                        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}])
    c.add(hud(refs))
    c.add(level_done(refs))
    c.add(store(refs))
    c.add(lucky_box(refs))
    for node in gift(refs):
        c.add(node)
    # The coin counter and the flying coins sit over the dimmed panels, the
    # toast over everything.
    c.add(coin_panel(refs))
    c.add(delete_all_panel(refs))
    c.add(toast(refs))

    box = refs["luckBoxUI"]
    box.components[box.components.index("LUCKBOXUI")] = {
        "type": "LuckBoxUI",
        "CoinICON": sprite("Coin"),
        "groups": Ref(refs["groups"]),
        "BigGoodsICON": Ref(refs["BigGoodsICON"]),
        "coinTxt": Ref(refs["coinTxt"]),
        "doneStyle": Ref(refs["doneStyle"]),
        "normalStyle": Ref(refs["normalStyle"]),
        "VedioGetKeyStyle": Ref(refs["VedioGetKeyStyle"]),
        "wachVideoGet3KeyBtn": Ref(refs["wachVideoGet3KeyBtn"]),
        "NoThanksBtn": Ref(refs["NoThanksBtn"]),
        "keyPanel": Ref(refs["luckKeyPanel"]),
        "OkBtn": Ref(refs["OkBtn"]),
    }
    closed = refs["giftUI"]
    closed.components[closed.components.index("GIFTUI")] = {
        "type": "GiftUI",
        "root": Ref(refs["giftRoot"]),
        "Open": Ref(refs["giftOpen"]),
        "GoodsICON": Ref(refs["GoodsICON"]),
        "OKBTN": Ref(refs["OKBTN"]),
        "coinGroups": Ref(refs["giftCoinGroups"]),
        "OPEN_ICON": Ref(refs["OPEN_ICON"]),
    }
    # The closed gift opens when pressed; no code calls StartLottery.
    closed.component("Button")["calls"] = [{"target": Ref(closed), "method": "StartLottery"}]
    t = refs["tootip"]
    t.components[t.components.index("TOOTIP")] = {"type": "Tootip", "msgTxt": Ref(refs["msgTxt"])}

    store_node = c.find("Store")
    store_node.components[1] = {
        "type": "StoreUI",
        "goodsData": Asset("Data/GoodsData"),
        "storeBtn": Ref(refs["storeBtn"]),
        "closeBtn": Ref(refs["closeBtn"]),
        "storeUI": Ref(refs["storeUI"]),
        "pagePoinrPanel": Ref(refs["pagePoinrPanel"]),
        "scrollRect": Ref(refs["scrollRect"]),
        "goodsParent": Ref(refs["goodsParent"]),
        "coinUnlockBtn": Ref(refs["coinUnlockBtn"]),
        "videoUnlockBtn": Ref(refs["videoUnlockBtn"]),
        "coinUnlockNeedCoinText": Ref(refs["coinUnlockNeedCoinText"]),
        "bar": Ref(refs["bar"]),
        "targetPageValues": [0, 0.25, 0.5, 0.75, 1],
        "InBox": Ref(refs["InBox"]),
        "Gift": Ref(refs["Gift"]),
        "CoinMode": Ref(refs["CoinMode"]),
        "dis": 60,
    }
    view = refs["scrollRect"]
    view.components[view.components.index("SCROLLRECT")] = {
        "type": "ScrollRect", "content": Ref(refs["goodsParent"], "RectTransform"), "horizontal": True,
        "vertical": False, "horizontalScrollbar": Ref(refs["bar"])}

    fields = ["Tutorial", "resetBtn", "optionBtn", "levelInfoPoint", "levelInfo_RewardPoint", "levelText", "point_0",
              "point_1", "optionRoot", "audioBtn", "shakeBtn", "nextLevelBtn", "LevelDonePANEL", "upCoinIcon",
              "upCoinText", "coinGroups", "coinStartPos_PassLevel", "coinStartPos_Store_Video", "CoinPanel",
              "resetBtn_Center", "NextCOINText", "vedioBtn", "noThanksBtn", "newBallToStoreBtn", "PassLevelByLuckBoxUI",
              "keyPanel", "OpenByVedioBtn", "NothanksBtn", "luckBoxICON", "skipBtn_InGame", "deleteAllBtn",
              "deleteAllPanel", "deleteAllOkBtn", "deleteAllCancelBtn", "failSkipBtn", "languageBtn", "languageText"]
    manager = {"type": "UIManager"}
    for f in fields:
        manager[f] = Ref(refs[f])
    manager["storeUI"] = Ref(store_node)
    manager["audio_Sp_ON_off"] = [sprite("Icon/SoundOn"), sprite("Icon/SoundOff")]
    manager["shake_Sp_ON_off"] = [sprite("Icon/VibrateOn"), sprite("Icon/VibrateOff")]
    manager["luckBoxUI"] = Ref(refs["luckBoxUI"])
    manager["giftUI"] = Ref(refs["giftUI"])
    manager["tootip"] = Ref(refs["tootip"])
    c.components.append(manager)
    return c
