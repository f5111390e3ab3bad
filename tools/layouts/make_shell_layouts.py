#!/usr/bin/env python3
"""Writes the shell's screen layouts: FirstScene (entry point, scene context, main camera and
preloader), MainCanvas and LoadingCanvas. Run from anywhere; the files go to assets/layouts/."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "layouts")

BACKGROUND = "#F4F5FA"
INK = "#2C2C3E"
MUTED = "#6F6F89"
ACCENT = "#007BFF"
TILE = "#FFFFFF"
TILE_TEXT = "#3A3A55"
TITLE = "MAGIC SQUARES"

# The 3x3 magic square every row, column and diagonal of which adds up to 15.
SQUARE = [2, 7, 6, 9, 5, 1, 4, 3, 8]


def wave_square(name, tile, gap, font_size, top):
    """A 3x3 square of number tiles whose opacity runs through them in a slow wave."""
    side = tile * 3 + gap * 2
    tiles = []
    refs = []
    # The wave runs along the square's diagonals, as the eye reads a magic square.
    order = [0, 1, 3, 2, 4, 6, 5, 7, 8]
    for index, number in enumerate(SQUARE):
        row, column = divmod(index, 3)
        tiles.append({
            "name": f"Tile{index}",
            "rect": {"box": [column * (tile + gap), row * (tile + gap), tile, tile]},
            "components": [
                {"type": "Image", "color": TILE, "radius": tile * 0.18,
                 "shadowColor": "#2C2C3E1F", "shadowBlur": 18, "shadowOffset": [0, 6]},
            ],
            "children": [{
                "name": "Number",
                "components": [{"type": "Label", "text": str(number), "fontSize": font_size,
                                "fontWeight": "Bold", "color": TILE_TEXT}],
            }],
        })
    for position in order:
        refs.append(f"Tile{position}/Number")
    return {
        "name": name,
        "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [side, side], "position": [0, top]},
        "components": [{"type": "WaveAnimation", "period": 2.4, "step": 0.1, "minAlpha": 0.3,
                        "refs": {"cells": refs}}],
        "children": tiles,
    }


def label(name, text, size, weight, color, rect):
    return {"name": name, "rect": rect,
            "components": [{"type": "Label", "text": text, "fontSize": size, "fontWeight": weight,
                            "color": color, "wrap": True}]}


def first_scene():
    preloader = {
        "name": "Preloader",
        "components": [
            {"type": "Canvas", "sortingOrder": 100},
            {"type": "GraphicRaycaster"},
            {"type": "CanvasGroup"},
            {"type": "Preloader", "hideTime": 0.5,
             "refs": {"canvasGroup": "#CanvasGroup", "loadingIndicator": "Indicator",
                      "failurePanel": "Failure", "failureMessage": "Failure/Message",
                      "retryButton": "Failure/Retry"}},
        ],
        "children": [
            {"name": "Background", "components": [{"type": "Image", "color": BACKGROUND}]},
            label("Title", TITLE, 104, "Bold", INK,
                  {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [1000, 140], "position": [0, 560]}),
            label("Subtitle", "Every row, column and diagonal adds up", 40, "Medium", MUTED,
                  {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [960, 64], "position": [0, 712]}),
            {"name": "Indicator", "children": [wave_square("Square", 120, 20, 60, 880)]},
            {"name": "Failure", "active": False, "children": [
                label("Message", "", 44, "Medium", INK,
                      {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [900, 180],
                       "position": [0, 900]}),
                {"name": "Retry",
                 "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [420, 128],
                          "position": [0, 1140]},
                 "components": [
                     {"type": "Image", "color": ACCENT, "radius": 64,
                      "shadowColor": "#007BFF40", "shadowBlur": 24, "shadowOffset": [0, 8]},
                     {"type": "Button", "transition": "Scale", "refs": {"targetGraphic": "."}},
                 ],
                 "children": [label("Text", "RETRY", 52, "Bold", "#FFFFFF", {"stretch": 0})]},
            ]},
        ],
    }
    return {
        "name": "FirstScene",
        "children": [
            {"name": "MainCamera",
             "components": [{"type": "Camera", "backgroundColor": BACKGROUND},
                            {"type": "CameraConstantWidth", "targetAspectRatio": 0.5625,
                             "refs": {"camera": "#Camera"}}]},
            {"name": "SceneContext",
             "components": [
                 {"type": "ProjectInstaller"},
                 {"type": "PreloaderInstaller", "refs": {"preloader": "/Preloader"}},
                 {"type": "MainCameraInstaller", "refs": {"mainCamera": "/MainCamera"}},
                 {"type": "SceneContext",
                  "assetInstallers": ["HttpServiceInstaller", "AuthorizedHttpServiceInstaller",
                                      "ServicesInstaller", "ApplovinAdsServiceInstaller"],
                  "refs": {"installers": ["#ProjectInstaller", "#PreloaderInstaller",
                                          "#MainCameraInstaller"]}},
             ]},
            {"name": "EntryPoint",
             "components": [{"type": "ApplicationEntryPoint", "reservedMemory": 10,
                             "refs": {"sceneApplicationContext": "/SceneContext",
                                      "preloader": "/Preloader"}}]},
            preloader,
        ],
    }


def main_canvas():
    return {
        "name": "MainCanvas",
        "components": [
            {"type": "Canvas"},
            {"type": "GraphicRaycaster"},
            {"type": "MainCanvas",
             "refs": {"canvas": "#Canvas", "childContainer": "Container",
                      "foregroundChildContainer": "Foreground", "popupContainer": "Popups",
                      "tutorialContainer": "Tutorial", "loadingContainer": "Loading"}},
        ],
        "children": [{"name": name} for name in
                     ["Container", "Foreground", "Popups", "Tutorial", "Loading"]],
    }


def loading_canvas():
    return {
        "name": "LoadingCanvas",
        "components": [
            {"type": "Canvas"},
            {"type": "GraphicRaycaster"},
            {"type": "CanvasGroup"},
            {"type": "LoadingScreen", "showTime": 0.3, "hideTime": 0.3, "isHiddenByDefault": True,
             "refs": {"canvas": "#Canvas", "raycaster": "#GraphicRaycaster",
                      "group": "#CanvasGroup", "content": "Content"}},
        ],
        "children": [
            {"name": "Content", "children": [
                {"name": "Background", "components": [{"type": "Image", "color": BACKGROUND}]},
                # The preloader's title and square in the same places, so that at start-up,
                # when the preloader fades out over this cover, the two blend without a jump.
                label("Title", TITLE, 104, "Bold", INK,
                      {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [1000, 140],
                       "position": [0, 560]}),
                label("Subtitle", "Every row, column and diagonal adds up", 40, "Medium", MUTED,
                      {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [960, 64],
                       "position": [0, 712]}),
                wave_square("Square", 120, 20, 60, 880),
            ]},
        ],
    }


def write(name, layout):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(layout, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("FirstScene", first_scene())
    write("MainCanvas", main_canvas())
    write("LoadingCanvas", loading_canvas())
