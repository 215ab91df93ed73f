"""The developer's level panel that `pincut --debug` puts on the game canvas:
a kind list, a level number field, a jump button and an unlock-all button.

It is its own template so that the game scene stays the same with or without
the panel; the program instantiates it under the scene's canvas.
"""

from contentlib import Asset, Node, Ref, template_json

FONT = Asset("Fonts/Text")
WHITE = (1, 1, 1, 1)
INK = (0.22, 0.27, 0.38, 1)
FIELD = (1, 1, 1, 0.92)
SHADE = (0, 0, 0, 0.55)
GO = (0.30, 0.69, 0.31, 1)
UNLOCK = (0.98, 0.62, 0.13, 1)

# Just below the HUD's top rows: the kind list opens downwards, so the panel
# must not sit on the bottom edge.
PANEL_POS = (20, -330)
PANEL_SIZE = (700, 110)
CONTROL_H = 90


def rect(pos, size, anchor=(0, 1), pivot=(0, 1)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "size": list(size), "anchoredPosition": list(pos)}


def fill(color, hits):
    return {"type": "Image", "color": list(color), "raycastTarget": hits}


def label(name, text, size, color=INK, font_size=40):
    return Node(name, [rect((0, 0), size, (0.5, 0.5), (0.5, 0.5)),
                       {"type": "Text", "text": text, "fontSize": font_size, "alignment": "MiddleCenter",
                        "font": FONT, "color": list(color), "wrap": False}])


def control(name, x, width, color, extra, children):
    return Node(name, [rect((x, -10), (width, CONTROL_H)), fill(color, True)] + extra, children)


def panel():
    root = Node("DebugPanel", [rect(PANEL_POS, PANEL_SIZE), fill(SHADE, True)])

    kind = root.add(control("Dropdown", 10, 220, FIELD, [], [label("Label", "Small", (200, 80))]))
    kind.components.append({"type": "Dropdown", "options": [{"text": "Small"}, {"text": "Boss"}, {"text": "Reward"}],
                            "captionText": Ref(kind.find("Label"), "Text"), "itemHeight": 80})

    number = root.add(control("InputField", 240, 180, FIELD, [],
                              [label("Text", "", (160, 80)), label("Placeholder", "No.", (160, 80), (0.6, 0.6, 0.6, 1))]))
    number.components.append({"type": "InputField", "textComponent": Ref(number.find("Text"), "Text"),
                              "placeholder": Ref(number.find("Placeholder"), "Text"), "characterLimit": 6})

    skip = root.add(control("SkipBtn", 430, 120, GO, [{"type": "Button"}], [label("Text", "Go", (110, 80), WHITE)]))

    # The panel forwards this call to the scene's game manager.
    root.add(control("LockAllBtn", 560, 130, UNLOCK,
                     [{"type": "Button", "calls": [{"target": Ref(root), "method": "TestLockAll"}]}],
                     [label("Text", "All", (120, 80), WHITE)]))

    root.components.append({"type": "TestUI", "SkipBtn": Ref(skip, "Button"), "dropdown": Ref(kind, "Dropdown"),
                            "inputField": Ref(number, "InputField"), "selectModeType": "Small"})
    return root


def write(w):
    w.json("UI/DebugPanel.json", template_json(panel()))
