#!/usr/bin/env python3
"""Draws the interface icons into assets/textures/Icons/*.png with ImageMagick: coin with $, sound on
and off, lock, pause, play, star, clock. Filled palette shapes with an Espresso outline, drawn at
4x and scaled down for clean edges. The UI shows them as sprites named "Icons/<Name>". Also the game's
own icon, assets/textures/icon.png."""

import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "textures", "Icons")
S = 512  # drawing size; written at 128
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
C = palette.hex_of
LINE = 22


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / n
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def speaker(extra):
    body = "polygon 96,200 176,200 280,110 280,402 176,312 96,312"
    return [("Mustard", "Espresso", body)] + extra


ICONS = {
    "Coin": [("Mustard", "Espresso", "circle 256,256 256,40"),
             ("Coin", "OakDark", "circle 256,256 256,92"),
             ("text", "OakDark", "$")],
    "SoundOn": speaker([("none", "Espresso", "arc 250,170 390,342 -60,60"),
                        ("none", "Espresso", "arc 230,110 460,402 -60,60")]),
    "SoundOff": speaker([("none", "Tomato", "line 330,190 450,322"), ("none", "Tomato", "line 450,190 330,322")]),
    "Lock": [("none", "Espresso", "roundrectangle 156,70 356,300 100,100"),
             ("Mustard", "Espresso", "roundrectangle 96,210 416,460 48,48"),
             ("Espresso", "Espresso", "circle 256,320 256,346"),
             ("Espresso", "Espresso", "rectangle 244,330 268,400")],
    "Pause": [("Cream", "Espresso", "roundrectangle 130,90 220,422 30,30"),
              ("Cream", "Espresso", "roundrectangle 292,90 382,422 30,30")],
    "Play": [("Mint", "Espresso", "polygon 150,80 150,432 430,256")],
    "Star": [("Mustard", "Espresso", "polygon " + star_points(256, 270, 230, 100))],
    "Clock": [("Cream", "Espresso", "circle 256,256 256,40"),
              ("none", "Espresso", "line 256,256 256,120"),
              ("none", "Tomato", "line 256,256 350,300"),
              ("Espresso", "Espresso", "circle 256,256 256,276")],
}


def draw(name, shapes):
    args = ["convert", "-size", f"{S}x{S}", "xc:none", "-strokewidth", str(LINE), "-stroke", "none"]
    for fill, stroke, shape in shapes:
        if fill == "text":
            args += ["-font", FONT, "-pointsize", "300", "-fill", C(stroke), "-stroke", "none", "-gravity", "center",
                     "-annotate", "+0+10", shape, "-gravity", "NorthWest"]
            continue
        args += ["-fill", "none" if fill == "none" else C(fill), "-stroke", C(stroke), "-draw", shape]
    path = os.path.join(OUT, name + ".png")
    args += ["-resize", "128x128", "-depth", "8", "+repage", "-define", "png:exclude-chunks=date,time", "-strip", path]
    subprocess.run(args, check=True)
    print("wrote", os.path.relpath(path, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")))


# The game's own icon (texture "icon", shown by the app-open screen): a burger on a rounded tile.
APP_ICON = [("Tomato", "Espresso", "roundrectangle 24,24 488,488 110,110"),
            ("BunTop", "Espresso", "ellipse 256,236 170,110 180,360"),
            ("PattyDone", "Espresso", "roundrectangle 92,262 420,318 28,28"),
            ("Cheese", "Espresso", "polygon 100,250 412,250 380,284 300,268 220,288 140,266"),
            ("Bun", "Espresso", "roundrectangle 100,318 412,384 32,32"),
            ("Cream", "none", "ellipse 200,170 18,10 0,360"),
            ("Cream", "none", "ellipse 270,150 18,10 0,360"),
            ("Cream", "none", "ellipse 320,190 18,10 0,360")]


def app_icon():
    args = ["convert", "-size", f"{S}x{S}", "xc:none", "-strokewidth", str(LINE)]
    for fill, stroke, shape in APP_ICON:
        args += ["-fill", C(fill), "-stroke", "none" if stroke == "none" else C(stroke), "-draw", shape]
    path = os.path.join(OUT, "..", "icon.png")
    args += ["-resize", "256x256", "-depth", "8", "+repage", "-define", "png:exclude-chunks=date,time", "-strip", path]
    subprocess.run(args, check=True)
    print("wrote", os.path.relpath(path, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in ICONS.items():
        draw(name, shapes)
    app_icon()


if __name__ == "__main__":
    main()
