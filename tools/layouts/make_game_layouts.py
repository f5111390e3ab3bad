#!/usr/bin/env python3
"""Writes the screen layouts of a level: assets/layouts/CoreGameScreen.json and WinScreen.json.

The boards hold 9, 16 and 25 cells of the same structure and the tutorial 9 slides; writing them
by hand would repeat the same nodes dozens of times, so this script is their source. Change the
look here and run it again:  python3 tools/layouts/make_game_layouts.py
(`--check` only compares, and exits 1 when a committed layout differs from what this writes.)

Design: portrait 1080 x 1920 design units, one palette around the board's colours (given numbers
6F6F89, typed numbers 007BFF, page dots 70708B / CDCDD7).
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# --- palette -----------------------------------------------------------------------------------
BACKGROUND = "#F4F5FA"
CARD = "#FFFFFF"
SHADOW = "#1A234022"
INK = "#2C2C3E"
TEXT = "#6F6F89"
ACCENT = "#007BFF"
ACCENT_SOFT = "#E3EEFF"
GIVEN_TILE = "#ECEEF5"
EDITABLE_TILE = "#FFFFFF"
EDITABLE_OUTLINE = "#C9D6F2"
CORRECT = "#22A06B"
CORRECT_SOFT = "#DDF5E8"
WRONG = "#E5484D"
WRONG_SOFT = "#FFE3E4"
KEY = "#FFFFFF"
KEY_TEXT = "#3A3A55"
KEY_SHADOW = "#DCE0EA"
OVERLAY = "#14182BA6"
DOT_ACTIVE = "#70708B"
DOT_INACTIVE = "#CDCDD7"

BOARD_TOP = 372
BOARD_SIDE = 960


def node(name, rect=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if rect is not None:
        n["rect"] = rect
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def box(x, y, w, h):
    return {"box": [x, y, w, h]}


def centred(w, h, dx=0, dy=0):
    return {"anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "size": [w, h], "position": [dx, dy]}


STRETCH = {"stretch": 0}


def image(color, radius=0, **extra):
    c = {"type": "Image", "color": color}
    if radius:
        c["radius"] = radius
    c.update(extra)
    return c


def label(text, size, color, weight="SemiBold", alignment="MiddleCenter", **extra):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color, "fontWeight": weight,
         "alignment": alignment, "raycastTarget": False}
    c.update(extra)
    return c


def button(**extra):
    c = {"type": "Button", "transition": "Scale", "pressedScale": 0.94}
    c.update(extra)
    return c


def bar(name, x, y, w, h, rotation, color):
    """A rounded bar centred at (x, y) of its parent, turned by `rotation` degrees."""
    return node(name, {"anchor": [0, 0], "pivot": [0.5, 0.5], "position": [x, y], "size": [w, h],
                       "rotation": rotation},
                [image(color, h / 2, raycastTarget=False)])


def check_mark(side, color):
    """A tick drawn from two bars inside a square of `side`."""
    t = side * 0.14
    return [bar("Short", side * 0.36, side * 0.58, side * 0.36, t, 45, color),
            bar("Long", side * 0.59, side * 0.47, side * 0.62, t, -50, color)]


def cross_mark(side, color):
    t = side * 0.14
    return [bar("A", side / 2, side / 2, side * 0.66, t, 45, color),
            bar("B", side / 2, side / 2, side * 0.66, t, -45, color)]


def badge(name, side, fill, marks):
    """A round badge in the top-right corner of a cell, with a mark in it."""
    return node(name, {"anchor": [1, 0], "pivot": [1, 0], "size": [side, side],
                       "position": [-side * 0.18, side * 0.18]},
                [image(fill, side / 2, raycastTarget=False)], marks)


def ring(name, inset, radius, color, children=None):
    """A rounded fill inset by `inset` into its parent: laid over a fill of another colour it
    draws an outline with two plain fills, which the software renderer draws much faster than
    a stroked shape."""
    return node(name, {"stretch": inset}, [image(color, max(0, radius - inset), raycastTarget=False)],
                children)


def cell(side, font, given_tile=GIVEN_TILE):
    radius = round(side * 0.2)
    badge_side = round(side * 0.3)
    edge = max(5, round(side * 0.028))

    def layer(name, fill, outline, extra):
        # Outlined layers are an outline-coloured fill with the layer's fill inset over it.
        inner = [ring("Fill", edge, radius, fill)] if outline else []
        return node(name, STRETCH,
                    [{"type": "CanvasGroup", "alpha": 0},
                     image(outline or fill, radius, raycastTarget=False)],
                    inner + extra)

    # The grid makes its cells as copies of this one (the template itself is never shown).
    return node(
        "CellTemplate", box(0, 0, side, side),
        [image(given_tile, radius),
         button(pressedScale=0.95),
         {"type": "Cell", "givenTileColor": given_tile,
          "editableTileColor": EDITABLE_TILE, "editableOutlineColor": EDITABLE_OUTLINE,
          "refs": {"button": ".", "label": "Label", "tile": ".#Image", "tileFace": "Face#Image",
                   "bgSelect": "Select#CanvasGroup", "bgCorrect": "Correct#CanvasGroup",
                   "bgWrong": "Wrong#CanvasGroup"}}],
        [ring("Face", 4, radius, EDITABLE_TILE),
         layer("Select", ACCENT_SOFT, ACCENT, []),
         # A correct cell flashes green with a tick; a wrong one stays red-edged with a cross,
         # so the two differ in shape as well as colour.
         layer("Correct", CORRECT_SOFT, None,
               [badge("Mark", badge_side, CORRECT, check_mark(badge_side, "#FFFFFF"))]),
         layer("Wrong", WRONG_SOFT, WRONG,
               [badge("Mark", badge_side, WRONG, cross_mark(badge_side, "#FFFFFF"))]),
         node("Label", STRETCH, [label("", font, TEXT)])], active=False)


# Cell size, gap and number size per board, all inside a 960-unit square card.
BOARDS = {3: (272, 28, 128), 4: (202, 22, 96), 5: (162, 16, 76)}


def grid(size, active=False, given_tile=GIVEN_TILE):
    side, gap, font = BOARDS[size]
    # The grid lays its cells out row by row, centred in the card; the check wave sweeps
    # diagonally from the top-left corner (the grid gives each cell its step).
    return node("Grid%dx%d" % (size, size), STRETCH,
                [{"type": "GridLayoutGroup", "cellSize": [side, side], "spacing": [gap, gap],
                  "columnCount": size, "childAlignment": "MiddleCenter"},
                 {"type": "Grid", "refs": {"cellTemplate": "CellTemplate"}}],
                [cell(side, font, given_tile)], active)


def drop(name, radius, color, offset):
    """A flat shadow: the shape's colour-darkened copy `offset` units lower, drawn first."""
    return node(name, {"stretch": [0, offset, 0, -offset]}, [image(color, radius, raycastTarget=False)])


def board_card(name, top, side, given_tile=GIVEN_TILE):
    return node(name, {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [side, side],
                       "position": [0, top]}, [],
                [drop("Shadow", 56, "#E2E5EF", 12), node("Face", STRETCH, [image(CARD, 56)]),
                 grid(3, given_tile=given_tile), grid(4, given_tile=given_tile),
                 grid(5, given_tile=given_tile)])


# --- keyboard ----------------------------------------------------------------------------------
def keyboard():
    keys = []
    width, height, gap = 150, 178, 18
    left = (1080 - 6 * width - 5 * gap) / 2
    layout = [["1", "2", "3", "4", "5", "Clear"], ["6", "7", "8", "9", "0", "OK"]]
    for row, names in enumerate(layout):
        for column, key in enumerate(names):
            x, y = left + column * (width + gap), row * (height + gap)
            if key == "OK":
                fill, text, kind, digit, font, caption = ACCENT, "#FFFFFF", "OK", 0, 58, "OK"
            elif key == "Clear":
                fill, text, kind, digit, font, caption = "#FFF1F1", WRONG, "Clear", 0, 40, "CLEAR"
            else:
                fill, text, kind, digit, font, caption = KEY, KEY_TEXT, "Digit", int(key), 76, key
            # "type" names the component in a layout, so the key's own field is written "keyType".
            # The key's own fill is its shadow, showing as a darker rim under the face.
            keys.append(node(
                "Key" + key, box(x, y, width, height),
                [image(KEY_SHADOW if key != "OK" else "#0062CC", 36),
                 button(),
                 {"type": "KeyboardButton", "keyType": kind, "DigitValue": digit,
                  "refs": {"button": "."}}],
                [node("Face", {"stretch": [0, 0, 0, 8]}, [image(fill, 36, raycastTarget=False)]),
                 node("Caption", {"stretch": [0, 0, 0, 8]}, [label(caption, font, text, "SemiBold")])]))
    return node("Keyboard", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [1080, 2 * height + gap],
                             "position": [0, -96]},
                [{"type": "KeyboardPanel",
                  "refs": {"buttons": ["Key" + k for r in layout for k in r]}}],
                keys)


# --- popups ------------------------------------------------------------------------------------
def overlay():
    return node("Overlay", STRETCH, [{"type": "InputBlocker", "color": OVERLAY}])


def popup_card(height, children):
    return node("Card", centred(940, height),
                [image(CARD, 56, shadowColor="#0000003A", shadowBlur=60, shadowOffset=[0, 20])],
                children)


def close_button(name="Close"):
    return node(name, {"anchor": [1, 0], "pivot": [1, 0], "size": [120, 120],
                       "position": [-28, 28]},
                [image("#F1F2F8", 60), button()],
                [bar("A", 60, 60, 52, 9, 45, TEXT), bar("B", 60, 60, 52, 9, -45, TEXT)])


def pill_button(name, y, caption, fill=ACCENT, text="#FFFFFF", width=760, height=148):
    return node(name, {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [width, height],
                       "position": [0, y]},
                [image(fill, height / 2), button()],
                [node("Caption", STRETCH, [label(caption, 46, text, "Bold")])])


def row_button(name, y, caption):
    """A settings row: a caption on the left and a chevron on the right."""
    return node(name, {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [820, 132], "position": [0, y]},
                [image("#F4F5FA", 40), button(pressedScale=0.97)],
                [node("Caption", {"stretch": [44, 0, 100, 0]},
                      [label(caption, 44, INK, "Medium", "MiddleLeft")]),
                 node("Chevron", {"anchor": [1, 0.5], "pivot": [0.5, 0.5], "size": [40, 40],
                                  "position": [-60, 0]}, [],
                      [bar("Up", 20, 10, 30, 8, 45, TEXT), bar("Down", 20, 30, 30, 8, -45, TEXT)])])


def back_button(name):
    return node(name, {"anchor": [0, 0], "pivot": [0, 0], "size": [120, 120], "position": [28, 28]},
                [image("#F1F2F8", 60), button()],
                [bar("Up", 52, 46, 40, 9, -45, TEXT), bar("Down", 52, 74, 40, 9, 45, TEXT)])


def page(name, title, children, active=False):
    return node(name, STRETCH, [], [
        node("Title", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [640, 120], "position": [0, 28]},
             [label(title, 52, INK, "Bold")])] + children, active)


def text_block(name, y, height, text, size=38, color=TEXT, weight="Regular"):
    return node(name, {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [800, height], "position": [0, y]},
                [label(text, size, color, weight, "UpperCenter", wrap=True)])


def settings_popup():
    ads_text_android = ("Ads help keep Magic Squares free. With personalised ads on, ad partners "
                        "may use your device's advertising ID to show ads that suit you. You can "
                        "reset the ID or opt out in Settings > Google > Ads.")
    ads_text_ios = ("Ads help keep Magic Squares free. You can allow or refuse tracking in "
                    "Settings > Privacy > Tracking.")
    pages = [
        page("Main", "SETTINGS", [
            node("Logo", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [260, 260], "position": [0, 170]},
                 [image(ACCENT_SOFT, 64)],
                 [node("Text", STRETCH, [label("15", 120, ACCENT, "Bold")])]),
            text_block("Tagline", 462, 120, "Fill the square so every row, column and diagonal "
                       "adds up to the same sum.", 36),
            row_button("AboutButton", 616, "About"),
            pill_button("DoneButton", 820, "BACK TO GAME"),
        ], active=True),
        page("About", "ABOUT", [
            back_button("Back"),
            text_block("Text", 180, 200, "Magic Squares\nA calm number puzzle by Quendle.", 40, INK, "Medium"),
            row_button("PrivacySettingsButton", 420, "Privacy settings"),
            row_button("PrivacyPolicyButton", 572, "Privacy policy"),
            row_button("TermsButton", 724, "Terms of service"),
        ]),
        page("PrivacySettings", "PRIVACY", [
            back_button("Back"),
            text_block("Text", 180, 200, "Choose how your data is used.", 40),
            row_button("AdsPreferencesButton", 420, "Ads preferences"),
            row_button("DeleteMyDataButton", 572, "Delete my data"),
        ]),
        page("AdsPreferences", "ADS", [
            back_button("Back"),
            node("Status", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [820, 132], "position": [0, 180]},
                 [image("#F4F5FA", 40)],
                 [node("Caption", {"stretch": [44, 0, 300, 0]},
                       [label("Personalised ads", 42, INK, "Medium", "MiddleLeft")]),
                  node("AdsOn", {"anchor": [1, 0.5], "pivot": [1, 0.5], "size": [200, 84], "position": [-30, 0]},
                       [image(CORRECT_SOFT, 42)], [node("Text", STRETCH, [label("ON", 40, CORRECT, "Bold")])]),
                  node("AdsOff", {"anchor": [1, 0.5], "pivot": [1, 0.5], "size": [200, 84], "position": [-30, 0]},
                       [image("#ECEEF5", 42)], [node("Text", STRETCH, [label("OFF", 40, TEXT, "Bold")])])]),
            text_block("LabelAdsAndroid", 360, 440, ads_text_android, 36),
            text_block("LabelAdsIos", 360, 440, ads_text_ios, 36),
        ]),
        page("DeleteMyData", "DELETE DATA", [
            back_button("Back"),
            text_block("Text", 190, 300, "This resets your progress: you start again from level 1 "
                       "and the tutorials show again. This cannot be undone.", 40),
            pill_button("ConfirmButton", 560, "DELETE MY DATA", WRONG),
        ]),
    ]
    refs = {
        "main": "Card/Main", "about": "Card/About", "privacySettings": "Card/PrivacySettings",
        "adsPreferences": "Card/AdsPreferences", "deleteMyData": "Card/DeleteMyData",
        "labelAdsAndroid": "Card/AdsPreferences/LabelAdsAndroid",
        "labelAdsIos": "Card/AdsPreferences/LabelAdsIos",
        "adsOn": "Card/AdsPreferences/Status/AdsOn", "adsOff": "Card/AdsPreferences/Status/AdsOff",
        "closeSettingsButtons": ["Card/Close#Button", "Card/Main/DoneButton#Button"],
        "aboutButton": "Card/Main/AboutButton#Button",
        "gotoMainButton": "Card/About/Back#Button",
        "privacySettingsButton": "Card/About/PrivacySettingsButton#Button",
        "privacyPolicyButton": "Card/About/PrivacyPolicyButton#Button",
        "termsOfServiceButton": "Card/About/TermsButton#Button",
        "gotoAboutButton": "Card/PrivacySettings/Back#Button",
        "adsPreferencesButton": "Card/PrivacySettings/AdsPreferencesButton#Button",
        "deleteMyDataButton": "Card/PrivacySettings/DeleteMyDataButton#Button",
        "gotoPrivacySettingsFromAdsPreferencesButton": "Card/AdsPreferences/Back#Button",
        "gotoPrivacySettingsFromDeleteMyDataButton": "Card/DeleteMyData/Back#Button",
        "processDeleteDataButton": "Card/DeleteMyData/ConfirmButton#Button",
    }
    return node("SettingsPopup", STRETCH, [{"type": "SettingsPopup", "refs": refs}],
                [overlay(), popup_card(1060, pages + [close_button()])], active=False)


SLIDES = {3: 2, 4: 6, 5: 1}


def tutorial_popup():
    viewport = 820
    contents = []
    refs = {"description": "Card/Description#Label",
            "points": ["Card/Dots/Dot%d" % i for i in range(6)],
            "closeButtons": ["Card/GotIt#Button", "Card/Close#Button"]}
    for size, count in SLIDES.items():
        slides = [node("Slide%d" % s, box(s * viewport, 0, viewport, viewport), [
            {"type": "TutorialSlidePicture", "size": size, "slide": s, "captionHeight": 96}])
            for s in range(count)]
        name = "Content%dx%d" % (size, size)
        contents.append(node(name, {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [viewport, viewport],
                                    "position": [0, 170]},
                             [image("#FFFFFF00"), {"type": "RectMask"},
                              {"type": "ScrollRect", "horizontal": True, "vertical": False,
                               "movementType": "Elastic", "refs": {"content": "Slides"}},
                              {"type": "TutorialScroller",
                               "refs": {"scrollRect": ".", "scrollBlocker": "Blocker#InputBlocker"}}],
                             [node("Slides", box(0, 0, viewport * count, viewport), [], slides),
                              node("Blocker", STRETCH, [{"type": "InputBlocker", "raycastTarget": False}])],
                             active=size == 3))
        refs["content%dx%d" % (size, size)] = "Card/" + name
        refs["scroller%dx%d" % (size, size)] = "Card/%s#TutorialScroller" % name
    dots = [node("Dot%d" % i, box(i * 52, 0, 28, 28),
                 [image(DOT_INACTIVE, 14, raycastTarget=False),
                  {"type": "TutorialPoint", "refs": {"image": "."}}]) for i in range(6)]
    card = popup_card(1600, [
        node("Title", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [640, 120], "position": [0, 36]},
             [label("HOW TO PLAY", 52, INK, "Bold")])] + contents + [
        node("Description", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [820, 240], "position": [0, 1010]},
             [label("", 40, INK, "Medium", "UpperCenter", wrap=True)]),
        # Six dots 52 apart; the layout centres the row of the 4x4's six, and shorter rows start
        # at the same place (their later dots are hidden).
        node("Dots", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [5 * 52 + 28, 28], "position": [0, 1286]},
             [], dots),
        pill_button("GotIt", 1384, "GOT IT", width=600, height=140),
        close_button(),
    ])
    return node("TutorialPopup", STRETCH, [{"type": "TutorialPopup", "refs": refs}],
                [overlay(), card], active=False)


def round_icon_button(name, anchor_x, x, children):
    return node(name, {"anchor": [anchor_x, 0], "pivot": [anchor_x, 0], "size": [128, 128], "position": [x, 72]},
                [image(KEY_SHADOW, 64), button()],
                [node("Face", {"stretch": [0, 0, 0, 8]}, [image(CARD, 64, raycastTarget=False)])] + children)


def core_game_screen():
    info = round_icon_button("InfoButton", 0, 48, [node("Text", STRETCH, [label("?", 64, ACCENT, "Bold")])])
    menu = round_icon_button("SettingsButton", 1, -48, [
        bar("Top", 64, 44, 56, 10, 0, ACCENT), bar("Middle", 64, 64, 56, 10, 0, ACCENT),
        bar("Bottom", 64, 84, 56, 10, 0, ACCENT)])
    reminder = node("Reminder", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [560, 84], "position": [0, 228]},
                    [image(ACCENT_SOFT, 42)],
                    [node("Text", STRETCH, [label("GROUP SUM IS 15", 38, ACCENT, "Bold")])])
    cheat = node("CheatButton", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [300, 64], "position": [0, -16]},
                 [image("#00000000", 32, outlineColor=DOT_INACTIVE, outlineWidth=3), button(),
                  {"type": "CheatCompleteNumbersButton"}],
                 [node("Caption", STRETCH, [label("DEBUG: SOLVE", 28, TEXT, "SemiBold")])])
    refs = {"titleText": "Title#Label", "reminderText": "Reminder/Text#Label",
            "infoButton": "InfoButton#Button", "settingsButton": "SettingsButton#Button",
            "grid3x3": "Board/Grid3x3#Grid", "grid4x4": "Board/Grid4x4#Grid",
            "grid5x5": "Board/Grid5x5#Grid", "keyboardPanel": "Keyboard#KeyboardPanel",
            "blocker": "Blocker", "tutorialPopup": "TutorialPopup#TutorialPopup",
            "settingsPopup": "SettingsPopup#SettingsPopup", "cheatButton": "CheatButton#Button"}
    return node("CoreGameScreen", STRETCH,
                [image(BACKGROUND), {"type": "CoreGameScreen", "refs": refs}],
                [node("Title", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [640, 128], "position": [0, 72]},
                      [label("LEVEL 1", 76, INK, "Bold")]),
                 info, menu, reminder,
                 board_card("Board", BOARD_TOP, BOARD_SIDE),
                 keyboard(), cheat,
                 node("Blocker", STRETCH, [{"type": "InputBlocker"}], active=False),
                 tutorial_popup(), settings_popup()])


def home_button():
    """The win screen's small home control: a house (a roof of two bars over a body)."""
    return round_icon_button("Home", 0, 48, [
        bar("RoofLeft", 49, 49, 44, 10, -42, ACCENT), bar("RoofRight", 79, 49, 44, 10, 42, ACCENT),
        node("Body", box(42, 56, 44, 34), [image(ACCENT, 6, raycastTarget=False)],
             [node("Door", box(16, 14, 12, 20), [image(CARD, 4, raycastTarget=False)])])])


def win_screen():
    card_side = 860
    refs = {"grid3x3": "Board/Grid3x3#Grid", "grid4x4": "Board/Grid4x4#Grid",
            "grid5x5": "Board/Grid5x5#Grid", "nextLevelButton": "NextLevel#Button",
            "labelNextLevelButton": "NextLevel/Caption#Label", "rectTransformRays": "Rays",
            "mainMenuButton": "Home#Button"}
    # The solved board: every number given, on tiles tinted with the check's success colour.
    board = board_card("Board", 560, BOARD_SIDE, given_tile="#E4F5EC")
    board["rect"]["scale"] = card_side / BOARD_SIDE
    return node("WinScreen", STRETCH,
                [image("#DCEBFF"), {"type": "WinGameScreen", "refs": refs}],
                # One generated sunburst picture, turned as a whole (see RaysPicture).
                [node("Rays", {"anchor": [0.5, 0], "pivot": [0.5, 0.5], "size": [1900, 1900],
                               "position": [0, 560 + card_side / 2]},
                      [image("#FFFFFF", 0, raycastTarget=False),
                       {"type": "RaysPicture", "rayCount": 14, "color": "#FFFFFFB3", "resolution": 384}]),
                 node("Glow", {"anchor": [0.5, 0], "pivot": [0.5, 0.5], "size": [1000, 1000],
                               "position": [0, 560 + card_side / 2]},
                      [image("#FFFFFF66", 500, raycastTarget=False)]),
                 node("Title", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [900, 140], "position": [0, 210]},
                      [label("WELL DONE!", 104, INK, "Bold")]),
                 node("Subtitle", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [900, 80], "position": [0, 350]},
                      [label("Every line adds up.", 44, TEXT, "Medium")]),
                 board, home_button(),
                 node("NextLevel", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [760, 172], "position": [0, -150]},
                      [image("#0062CC", 86), button()],
                      [node("Face", {"stretch": [0, 0, 0, 10]}, [image(ACCENT, 86, raycastTarget=False)]),
                       node("Caption", {"stretch": [0, 0, 0, 10]}, [label("NEXT LEVEL 2", 56, "#FFFFFF", "Bold")])])])


def write(name, tree, check):
    path = os.path.join(ROOT, "assets", "layouts", name + ".json")
    text = json.dumps(tree, indent=1) + "\n"
    if check:
        with open(path, encoding="utf-8") as current:
            if current.read() != text:
                print(os.path.relpath(path, ROOT), "differs from tools/layouts/make_game_layouts.py")
                return False
        return True
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    print("wrote", os.path.relpath(path, ROOT))
    return True


if __name__ == "__main__":
    check = "--check" in sys.argv[1:]
    ok = write("CoreGameScreen", core_game_screen(), check)
    ok = write("WinScreen", win_screen(), check) and ok
    sys.exit(0 if ok else 1)
