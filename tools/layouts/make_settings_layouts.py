#!/usr/bin/env python3
"""Writes the layouts of the settings area (SettingsBackground, SettingsMain, SettingsAbout,
SettingsPrivacy, SettingsAdsPreferences), the question popups (RestartPopup,
DeleteMyDataPopup, DeleteDataFailedPopup) and the main menu (MainMenu), in the game's palette.
Run from anywhere; the files go to assets/layouts/."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "layouts")

BACKGROUND = "#F4F5FA"
INK = "#2C2C3E"
MUTED = "#6F6F89"
SOFT = "#9AA0B4"
ACCENT = "#007BFF"
TILE = "#FFFFFF"
TILE_TEXT = "#3A3A55"
QUIET = "#E9ECF5"
PRESSED = "#D2D6E4"
ROW_PRESSED = "#EEF1F8"
DANGER = "#E5484D"
GOOD = "#22A06B"
DIM = "#0B0E1A8C"
CARD_SHADOW = "#1A23401A"
TITLE = "MAGIC SQUARES"
SQUARE = [2, 7, 6, 9, 5, 1, 4, 3, 8]


def text(name, value, size, weight, color, rect, alignment="MiddleCenter", wrap=False):
    label = {"type": "Label", "text": value, "fontSize": size, "fontWeight": weight,
             "color": color, "alignment": alignment, "raycastTarget": False}
    if wrap:
        label["wrap"] = True
    node = {"name": name, "components": [label]}
    if rect is not None:
        node["rect"] = rect
    return node


def pill_button(name, box, caption, style, size=48):
    """A rounded button: primary (accent), danger (red, for what cannot be undone), secondary
    (outlined) or quiet (grey)."""
    radius = box[3] / 2
    if style == "primary":
        image = {"type": "Image", "color": ACCENT, "radius": radius,
                 "shadowColor": "#007BFF47", "shadowBlur": 18, "shadowOffset": [0, 8]}
        color = "#FFFFFF"
    elif style == "danger":
        image = {"type": "Image", "color": DANGER, "radius": radius,
                 "shadowColor": "#E5484D47", "shadowBlur": 18, "shadowOffset": [0, 8]}
        color = "#FFFFFF"
    elif style == "secondary":
        image = {"type": "Image", "color": TILE, "radius": radius,
                 "outlineColor": ACCENT, "outlineWidth": 4}
        color = ACCENT
    else:
        image = {"type": "Image", "color": QUIET, "radius": radius}
        color = MUTED
    return {"name": name, "rect": {"box": box},
            "components": [image, {"type": "Button", "transition": "ColorTint",
                                   "pressedColor": PRESSED, "refs": {"targetGraphic": "."}}],
            "children": [text("Label", caption, size, "SemiBold", color, None)]}


def round_button(name, box, glyph):
    return {"name": name, "rect": {"box": box},
            "components": [{"type": "Image", "color": TILE, "radius": box[3] / 2,
                            "shadowColor": CARD_SHADOW, "shadowBlur": 20,
                            "shadowOffset": [0, 6]},
                           {"type": "Button", "transition": "ColorTint",
                            "pressedColor": PRESSED, "refs": {"targetGraphic": "."}}],
            "children": [text("Glyph", glyph, 60, "Medium", INK, None)]}


def page_layer(extra_components, refs):
    """The components of a settings page's root: its own layer and its frame."""
    frame = {"type": "SettingsScreen",
             "refs": dict({"mainCanvas": "#Canvas", "graphicRaycaster": "#GraphicRaycaster",
                           "group": "#CanvasGroup"}, **refs)}
    return [{"type": "Canvas"}, {"type": "GraphicRaycaster"},
            {"type": "CanvasGroup", "alpha": 0}, frame] + extra_components


def header(title, back=True, close=True):
    children = [text("Title", title, 64, "Bold", INK, {"box": [180, 108, 720, 112]})]
    if back:
        children.append(round_button("Back", [48, 108, 112, 112], "\u2190"))
    if close:
        children.append(round_button("Close", [920, 108, 112, 112], "\u00d7"))
    return {"name": "Header", "rect": {"box": [0, 0, 1080, 260]}, "children": children}


ROW_HEIGHT = 150


def row(name, caption, trailing="\u203a", caption_color=INK, control=None, button=True):
    components = [{"type": "Image", "color": TILE, "radius": 28}]
    if button:
        components.append({"type": "Button", "transition": "ColorTint",
                           "pressedColor": ROW_PRESSED, "refs": {"targetGraphic": "."}})
    children = [text("Caption", caption, 46, "SemiBold", caption_color,
                     {"box": [40, 0, 640, ROW_HEIGHT]}, alignment="MiddleLeft")]
    if control is not None:
        children.append(control)
    elif trailing:
        children.append(text("Chevron", trailing, 64, "Regular", SOFT,
                             {"box": [800, 0, 88, ROW_HEIGHT]}))
    return {"name": name, "rect": {"box": [0, 0, 928, ROW_HEIGHT]},
            "components": components, "children": children}


def separator(name):
    return {"name": name, "rect": {"box": [0, 0, 928, 2]},
            "components": [{"type": "Image", "color": "#ECEEF4", "raycastTarget": False}]}


def card(name, top, rows, layout_name="Rows"):
    """A white card whose rows a vertical layout stacks."""
    items = []
    for index, item in enumerate(rows):
        if index:
            items.append(separator(f"Separator{index}"))
        items.append(item)
    height = sum(ROW_HEIGHT if not i["name"].startswith("Separator") else 2 for i in items) + 32
    return {"name": name, "rect": {"box": [60, top, 960, height]},
            "components": [{"type": "Image", "color": TILE, "radius": 44,
                            "shadowColor": CARD_SHADOW, "shadowBlur": 30,
                            "shadowOffset": [0, 10]}],
            "children": [{"name": layout_name, "rect": {"stretch": 16},
                          "components": [{"type": "VerticalLayoutGroup", "spacing": 0,
                                          "controlChildSize": [True, False]}],
                          "children": items}]}


def paragraph(name, value, top, height=160):
    return text(name, value, 40, "Regular", MUTED, {"box": [100, top, 880, height]}, wrap=True)


def switch(name):
    return {"name": name, "rect": {"box": [760, 39, 128, 72]},
            "components": [{"type": "Image", "color": "#CDCDD7", "radius": 36},
                           {"type": "Toggle", "transition": "None", "isOn": True,
                            "stateColors": ["#CDCDD7", ACCENT],
                            "knobOffPosition": [6, 6], "knobOnPosition": [62, 6],
                            "refs": {"targetGraphic": ".", "knob": "Knob"}}],
            "children": [{"name": "Knob", "rect": {"box": [62, 6, 60, 60]},
                          "components": [{"type": "Image", "color": TILE, "radius": 30,
                                          "raycastTarget": False,
                                          "shadowColor": "#1A234040", "shadowBlur": 6,
                                          "shadowOffset": [0, 3]}]}]}


def footer():
    return text("Footer", TITLE, 36, "SemiBold", SOFT, {"box": [0, 1760, 1080, 80]})


def settings_background():
    return {"name": "SettingsBackground",
            "components": page_layer([], {}),
            "children": [{"name": "Fill", "components": [{"type": "Image",
                                                           "color": BACKGROUND}]}]}


def settings_main():
    rows = [row("Sound", "Sound", control=switch("SoundToggle"), button=False),
            row("HowToPlay", "How to play"),
            row("About", "About")]
    return {"name": "SettingsMain",
            "components": page_layer(
                [{"type": "SettingsMainScreen",
                  "refs": {"soundToggle": "Card/Rows/Sound/SoundToggle",
                           "howToPlayButton": "Card/Rows/HowToPlay",
                           "aboutButton": "Card/Rows/About",
                           "layoutGroups": ["Card/Rows"]}}],
                {"backButton": "Header/Back", "closeButton": None}),
            "children": [header("SETTINGS", back=True, close=False),
                         card("Card", 320, rows),
                         magic_square(930, tile=120, gap=16, number_size=58),
                         text("Tagline", "Every row, column and diagonal adds up to 15", 38,
                              "Regular", MUTED, {"box": [120, 1360, 840, 60]}),
                         footer()]}


def settings_about():
    rows = [row("PrivacySettings", "Privacy settings"),
            row("PrivacyPolicy", "Privacy policy", trailing="\u2197"),
            row("TermsOfService", "Terms of service", trailing="\u2197")]
    return {"name": "SettingsAbout",
            "components": page_layer(
                [{"type": "AboutSettingsScreen",
                  "refs": {"privacySettingsButton": "Card/Rows/PrivacySettings",
                           "privacyPolicyButton": "Card/Rows/PrivacyPolicy",
                           "termsOfServicesButton": "Card/Rows/TermsOfService"}}],
                {"backButton": "Header/Back", "closeButton": "Header/Close"}),
            "children": [header("ABOUT"),
                         paragraph("Intro", "Magic Squares is a puzzle of numbers: fill the "
                                   "board so that every row, column and diagonal adds up to "
                                   "the same sum.", 290),
                         card("Card", 480, rows), footer()]}


def settings_privacy():
    rows = [row("AdsPreferences", "Ads preferences"),
            row("DeleteData", "Delete my data", caption_color=DANGER)]
    return {"name": "SettingsPrivacy",
            "components": page_layer(
                [{"type": "PrivacySettingsScreen",
                  "refs": {"deleteDataButton": "Card/Rows/DeleteData",
                           "adsPreferencesButton": "Card/Rows/AdsPreferences"}}],
                {"backButton": "Header/Back", "closeButton": "Header/Close"}),
            "children": [header("PRIVACY"),
                         paragraph("Intro", "Choose how ads are shown to you, or remove "
                                   "everything the game keeps on this device.", 290),
                         card("Card", 480, rows), footer()]}


def settings_ads_preferences():
    status = {"name": "Status", "rect": {"box": [60, 320, 960, 230]},
              "components": [{"type": "Image", "color": TILE, "radius": 44,
                              "shadowColor": CARD_SHADOW, "shadowBlur": 30,
                              "shadowOffset": [0, 10]}],
              "children": [
                  text("Caption", "Personalized ads", 46, "SemiBold", INK,
                       {"box": [56, 36, 848, 70]}, alignment="MiddleLeft"),
                  text("Enabled", "Personalized ads are enabled", 40, "Medium", GOOD,
                       {"box": [56, 116, 848, 70]}, alignment="MiddleLeft"),
                  text("Disabled", "Personalized ads are disabled", 40, "Medium", MUTED,
                       {"box": [56, 116, 848, 70]}, alignment="MiddleLeft")]}
    instruction = {"name": "Instruction", "rect": {"box": [60, 600, 960, 300]},
                   "components": [{"type": "Image", "color": TILE, "radius": 44,
                                   "shadowColor": CARD_SHADOW, "shadowBlur": 30,
                                   "shadowOffset": [0, 10]}],
                   "children": [text("Text", "", 40, "Regular", MUTED,
                                     {"box": [56, 40, 848, 220]}, alignment="MiddleLeft",
                                     wrap=True)]}
    return {"name": "SettingsAdsPreferences",
            "components": page_layer(
                [{"type": "AdsPreferencesScreen",
                  "refs": {"_personalizationEnabledText": "Status/Enabled",
                           "_personalizationDisabledText": "Status/Disabled",
                           "_instructionBlockText": "Instruction/Text"}}],
                {"backButton": "Header/Back", "closeButton": "Header/Close"}),
            "children": [header("ADS PREFERENCES"), status, instruction, footer()]}


def popup(key, title, description, yes, no, yes_style="primary", closable=True):
    """A question popup; without `closable`, no close button: yes and no are the only ways on."""
    refs = {"mainCanvas": "#Canvas", "graphicRaycaster": "#GraphicRaycaster",
            "canvasGroup": "#CanvasGroup", "closeButton": "Panel/Close",
            "yesButton": "Panel/Yes", "noButton": "Panel/No",
            "descriptionText": "Panel/Description"}
    close = [{"name": "Close", "rect": {"box": [790, 30, 90, 90]},
              "components": [{"type": "Image", "color": "#F1F2F8", "radius": 45},
                             {"type": "Button", "transition": "ColorTint",
                              "pressedColor": PRESSED, "refs": {"targetGraphic": "."}}],
              "children": [text("Glyph", "\u00d7", 60, "Medium", MUTED, None)]}]
    if not closable:
        del refs["closeButton"]
        close = []
    return {"name": key,
            "components": [
                {"type": "Canvas"}, {"type": "GraphicRaycaster"},
                {"type": "CanvasGroup", "alpha": 0},
                {"type": "GenericPopup", "showTime": 0.3, "hideTime": 0.2, "refs": refs}],
            "children": [
                {"name": "Dim", "components": [{"type": "Image", "color": DIM}]},
                {"name": "Panel", "rect": {"anchor": [0.5, 0.5], "size": [900, 820]},
                 "components": [{"type": "Image", "color": TILE, "radius": 56,
                                 "shadowColor": "#1A234040", "shadowBlur": 36,
                                 "shadowOffset": [0, 14]}],
                 "children": [
                     text("Title", title, 60, "Bold", INK, {"box": [100, 90, 700, 90]}),
                     text("Description", description, 42, "Regular", MUTED,
                          {"box": [80, 210, 740, 230]}, wrap=True),
                     pill_button("Yes", [80, 480, 740, 130], yes, yes_style),
                     pill_button("No", [80, 640, 740, 120], no, "quiet")] + close}]}


def magic_square(top, tile=190, gap=24, number_size=92):
    side = tile * 3 + gap * 2
    tiles = []
    for index, number in enumerate(SQUARE):
        row_index, column = divmod(index, 3)
        accent = index == 4
        tiles.append({"name": f"Tile{index}",
                      "rect": {"box": [column * (tile + gap), row_index * (tile + gap), tile,
                                       tile]},
                      "components": [{"type": "Image", "color": ACCENT if accent else TILE,
                                      "radius": tile * 0.18, "raycastTarget": False,
                                      "shadowColor": "#2C2C3E1F", "shadowBlur": 18,
                                      "shadowOffset": [0, 6]}],
                      "children": [text("Number", str(number), number_size, "Bold",
                                        "#FFFFFF" if accent else TILE_TEXT, None)]})
    return {"name": "Square", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0],
                                        "size": [side, side], "position": [0, top]},
            "children": tiles}


def group(name, children):
    """A button group with a drawing layer and an input receiver of its own."""
    return {"name": name, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
            "children": children}


def main_menu():
    start = group("StartGroup", [pill_button("Start", [140, 1290, 800, 170], "PLAY", "primary",
                                             size=60)])
    resume = group("ContinueGroup", [
        pill_button("Continue", [140, 1230, 800, 170], "CONTINUE", "primary", size=56),
        pill_button("Restart", [140, 1430, 800, 130], "RESTART LEVEL", "secondary", size=46)])
    refs = {"_startPlayerContainer._canvas": "StartGroup#Canvas",
            "_startPlayerContainer._raycaster": "StartGroup#GraphicRaycaster",
            "_continuePlayerContainer._canvas": "ContinueGroup#Canvas",
            "_continuePlayerContainer._raycaster": "ContinueGroup#GraphicRaycaster",
            "startButton": "StartGroup/Start", "continueButton": "ContinueGroup/Continue",
            "restartButton": "ContinueGroup/Restart", "settingsButton": "Settings",
            "startButtonText": "StartGroup/Start/Label",
            "continueButtonText": "ContinueGroup/Continue/Label"}
    return {"name": "MainMenu",
            "components": [{"type": "MenuCanvas", "refs": refs}],
            "children": [
                {"name": "Background", "components": [{"type": "Image", "color": BACKGROUND}]},
                text("Title", TITLE, 88, "Bold", INK, {"box": [0, 220, 1080, 120]}),
                text("Subtitle", "Every row, column and diagonal adds up to the same sum", 38,
                     "Regular", MUTED, {"box": [120, 340, 840, 110]}, wrap=True),
                magic_square(500),
                start, resume,
                pill_button("Settings", [340, 1640, 400, 110], "SETTINGS", "quiet", size=42)]}


LAYOUTS = {
    "SettingsBackground": settings_background,
    "SettingsMain": settings_main,
    "SettingsAbout": settings_about,
    "SettingsPrivacy": settings_privacy,
    "SettingsAdsPreferences": settings_ads_preferences,
    "RestartPopup": lambda: popup("RestartPopup", "Restart level?",
                                  "Are you sure you want to restart the level?", "RESTART",
                                  "CANCEL"),
    "DeleteMyDataPopup": lambda: popup(
        "DeleteMyDataPopup", "Delete my data?",
        "All your progress and settings on this device will be deleted. This cannot be undone.",
        "DELETE", "CANCEL", yes_style="danger"),
    # Shown when a deletion of the player's data failed; the description is localised.
    "DeleteDataFailedPopup": lambda: popup(
        "DeleteDataFailedPopup", "Not deleted",
        "Your data could not be deleted. Nothing was changed.", "TRY AGAIN", "MAIN MENU",
        closable=False),
    "MainMenu": main_menu,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for key, make in LAYOUTS.items():
        with open(os.path.join(OUT, key + ".json"), "w", encoding="utf-8") as out:
            json.dump(make(), out, indent=1, ensure_ascii=False)
            out.write("\n")


if __name__ == "__main__":
    main()
