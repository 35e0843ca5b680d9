"""The shop: the building's shell with its sign, windows, awning and trims; the tiled floor; the
light ceiling with its lamps; a glass door leaf that swings on its hinge (origin)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402

# The building's footprint: 12 m wide (x), 10 m deep (z), walls 3.2 m high, the front at z = +5.
W, D, H, T = 12.0, 10.0, 3.2, 0.2
DOOR_W, DOOR_H = 3.0, 2.5
WIN_X, WIN_W, WIN_Y0, WIN_Y1 = 3.65, 2.7, 0.9, 2.3


def wall_run(p, x0, x1, z, y0, y1, thick, inner, outer):
    """A straight piece of wall along x at depth z: outer skin towards +z, inner skin towards -z."""
    w, cx = x1 - x0, (x0 + x1) / 2
    p.box((w, y1 - y0, thick / 2), (cx, (y0 + y1) / 2, z + thick / 4), outer, bevel=0.0)
    p.box((w, y1 - y0, thick / 2), (cx, (y0 + y1) / 2, z - thick / 4), inner, bevel=0.0)


def shell():
    root = A.root("ShopBuilding")
    fz = D / 2
    # Each wall is a part of its own: a part's bounds decide when it is drawn, and a front wall drawn
    # before what is behind it saves the software rasteriser the hidden pixels.
    p = A.Part("FrontWall")
    # Piers around the windows and doorway, a band above, sills below.
    xs = [-W / 2, -WIN_X - WIN_W / 2, -WIN_X + WIN_W / 2, -DOOR_W / 2, DOOR_W / 2, WIN_X - WIN_W / 2,
          WIN_X + WIN_W / 2, W / 2]
    for a, b in ((xs[0], xs[1]), (xs[2], xs[3]), (xs[4], xs[5]), (xs[6], xs[7])):
        wall_run(p, a, b, fz, 0, H, T, "Wall", "WallOutside")
    for a, b in ((xs[1], xs[2]), (xs[5], xs[6])):
        wall_run(p, a, b, fz, 0, WIN_Y0, T, "Wall", "WallOutside")
        wall_run(p, a, b, fz, WIN_Y1, H, T, "Wall", "WallOutside")
    wall_run(p, xs[3], xs[4], fz, DOOR_H, H, T, "Wall", "WallOutside")
    # A brick-red plinth outside, and the door frame.
    p.box((W + T + 0.06, 0.35, 0.06), (0, 0.175, fz + T / 2 + 0.02), "Roof", bevel=0.01)
    for sx in (-1, 1):
        p.box((0.12, DOOR_H + 0.1, T + 0.08), (sx * (DOOR_W / 2 + 0.02), (DOOR_H + 0.1) / 2, fz), "Espresso",
              bevel=0.015)
    p.box((DOOR_W + 0.2, 0.12, T + 0.08), (0, DOOR_H + 0.04, fz), "Espresso", bevel=0.015)
    p.build(parent=root)

    back = A.Part("BackWall")
    wall_run(back, -W / 2, W / 2, -fz, 0, H, T, "WallOutside", "Wall")
    back.box((W + T + 0.06, 0.35, 0.06), (0, 0.175, -fz - T / 2 - 0.02), "Roof", bevel=0.01)
    back.build(parent=root)
    for sx, name in ((-1, "LeftWall"), (1, "RightWall")):
        side = A.Part(name)
        side.box((T / 2, H, D), (sx * (W / 2 + T / 4), H / 2, 0), "WallOutside", bevel=0.0)
        side.box((T / 2, H, D - T), (sx * (W / 2 - T / 4), H / 2, 0), "Wall", bevel=0.0)
        side.box((0.06, 0.35, D + T), (sx * (W / 2 + T / 2 + 0.02), 0.175, 0), "Roof", bevel=0.01)
        side.build(parent=root)

    # Inside: an oak skirting, a Tomato dado rail and an oak cornice, the trims that tie the room together.
    p = A.Part("Trims")
    for z, w in ((-fz + T / 2 + 0.02, W - T), (fz - T / 2 - 0.02, W - T)):
        p.box((w, 0.14, 0.04), (0, 0.07, z), "OakDark", bevel=0.0)
    for sx in (-1, 1):
        p.box((0.04, 0.14, D - T), (sx * (W / 2 - T / 2 - 0.02), 0.07, 0), "OakDark", bevel=0.0)
    for z, w in ((-fz + T / 2 + 0.015, W - T), (fz - T / 2 - 0.015, W - T)):
        p.box((w, 0.06, 0.03), (0, 1.05, z), "Tomato", bevel=0.0)
        p.box((w, 0.1, 0.06), (0, H - 0.05, z), "Oak", bevel=0.01)
    for sx in (-1, 1):
        p.box((0.03, 0.06, D - T), (sx * (W / 2 - T / 2 - 0.015), 1.05, 0), "Tomato", bevel=0.0)
        p.box((0.06, 0.1, D - T), (sx * (W / 2 - T / 2 - 0.03), H - 0.05, 0), "Oak", bevel=0.01)
    p.build(parent=root)

    # Roof slab with a parapet.
    r = A.Part("Roof")
    r.box((W + 0.6, 0.25, D + 0.6), (0, H + 0.125, 0), "RoofBlue", bevel=0.03)
    r.box((W + 0.7, 0.3, 0.2), (0, H + 0.4, D / 2 + 0.25), "Cream", bevel=0.03)
    r.box((W + 0.7, 0.3, 0.2), (0, H + 0.4, -D / 2 - 0.25), "Cream", bevel=0.03)
    for sx in (-1, 1):
        r.box((0.2, 0.3, D + 0.7), (sx * (W / 2 + 0.25), H + 0.4, 0), "Cream", bevel=0.03)
    r.build(parent=root)

    # Windows: frames, sills and glass panes with a mullion.
    g = A.Part("WindowFrames")
    glass = A.Part("Glass")
    for cx in (-WIN_X, WIN_X):
        h = WIN_Y1 - WIN_Y0
        for sx in (-1, 1):
            g.box((0.08, h, T + 0.06), (cx + sx * (WIN_W / 2 - 0.04), (WIN_Y0 + WIN_Y1) / 2, fz), "Espresso",
                  bevel=0.012)
        g.box((WIN_W, 0.08, T + 0.06), (cx, WIN_Y1 - 0.04, fz), "Espresso", bevel=0.012)
        g.box((WIN_W + 0.2, 0.08, T + 0.24), (cx, WIN_Y0 - 0.02, fz + 0.06), "Cream", bevel=0.02)
        g.box((0.06, h, 0.08), (cx, (WIN_Y0 + WIN_Y1) / 2, fz), "Espresso", bevel=0.01)
        glass.box((WIN_W - 0.1, h - 0.1, 0.02), (cx, (WIN_Y0 + WIN_Y1) / 2, fz), "Glass", bevel=0.0)
        # A painted burger sticker on the glass, facing the street.
        g.cylinder(0.22, 0.01, (cx - 0.7, 1.75, fz + 0.015), "Mustard", segments=16, rot=(90, 0, 0), bevel=0)
        g.cylinder(0.23, 0.012, (cx - 0.7, 1.64, fz + 0.015), "PattyDone", segments=16, rot=(90, 0, 0), bevel=0)
    g.build(parent=root)
    glass.build(parent=root)

    # Striped awning above the windows and the door, sloping out over the pavement.
    a = A.Part("Awning")
    stripes = 16
    sw = (W + 0.4) / stripes
    for i in range(stripes):
        x = -W / 2 - 0.2 + sw * (i + 0.5)
        a.box((sw, 0.05, 1.3), (x, 2.78, fz + 0.7), "Tomato" if i % 2 == 0 else "Cream", bevel=0.0,
              rot=(18, 0, 0))
        a.box((sw, 0.22, 0.04), (x, 2.5, fz + 1.32), "Tomato" if i % 2 == 0 else "Cream", bevel=0.0)
    a.box((W + 0.5, 0.06, 0.08), (0, 2.98, fz + 0.1), "Espresso", bevel=0.01)
    a.build(parent=root)

    # The sign: a board above the awning with raised letters and a burger emblem.
    s = A.Part("Sign")
    s.box((6.2, 0.95, 0.16), (0, 3.85, fz + 0.42), "Tomato", bevel=0.05, segments=3)
    s.box((6.4, 1.1, 0.1), (0, 3.85, fz + 0.32), "Espresso", bevel=0.04)
    s.text("Burger Corner", 0.58, (0.45, 3.86, fz + 0.505), "Cream", depth=0.004, resolution=2)
    # Emblem: a little burger at the left end.
    ex = -2.45
    s.cylinder(0.3, 0.16, (ex, 3.9, fz + 0.5), "BunTop", segments=14, radius_top=0.16, rot=(0, 0, 0), bevel=0.03)
    s.cylinder(0.32, 0.08, (ex, 3.8, fz + 0.5), "PattyDone", segments=14, bevel=0.02)
    s.cylinder(0.33, 0.03, (ex, 3.87, fz + 0.5), "Cheese", segments=14, bevel=0.0)
    s.cylinder(0.29, 0.1, (ex, 3.68, fz + 0.5), "Bun", segments=14, bevel=0.03)
    s.build(parent=root)
    # Points for code: the doorway and the doors' hinges.
    A.point("Doorway", (0, 0, fz), root)
    A.point("HingeLeft", (-DOOR_W / 2, 0, fz), root)
    A.point("HingeRight", (DOOR_W / 2, 0, fz), root)
    A.point("SignPoint", (0, 3.85, fz + 0.55), root)


def floor():
    A.helpers(shell)
    root = A.root("ShopFloor")
    p = A.Part("Tiles")
    n, m, size = 24, 20, 0.5
    # Grout lines under the gaps between the tiles; the tiles stand apart by a few millimetres so
    # no two share a vertex (vertex colours carry each tile's colour). Strips, not one sheet under
    # the whole floor: a software rasteriser would shade the sheet under every tile as well.
    line = 0.016
    for i in range(n + 1):
        p.grid((line, D + line), (-W / 2 + size * i, -0.002, 0), "Espresso", cells=(1, 4))
    for j in range(m + 1):
        p.grid((W + line, line), (0, -0.002, -D / 2 + size * j), "Espresso", cells=(4, 1))
    for i in range(n):
        for j in range(m):
            x = -W / 2 + size * (i + 0.5)
            z = -D / 2 + size * (j + 0.5)
            p.grid((size - 0.008, size - 0.008), (x, 0.0, z), "Tile" if (i + j) % 2 == 0 else "TileDark")
    # Door mat at the entrance.
    p.box((2.6, 0.02, 1.1), (0, 0.01, D / 2 - 0.8), "Espresso", bevel=0.0)
    p.box((2.3, 0.022, 0.8), (0, 0.012, D / 2 - 0.8), "Tomato", bevel=0.005)
    p.build(parent=root)


def ceiling():
    A.helpers(shell)
    root = A.root("ShopCeiling")
    p = A.Part("Panels")
    # Seen from below: the visible face is the bottom; panels make a soft grid of light and trim.
    p.box((W, 0.04, D), (0, H - 0.02, 0), "Ceiling", bevel=0.0)
    for i in range(1, 6):
        p.box((0.05, 0.03, D), (-W / 2 + i * W / 6, H - 0.05, 0), "Wall", bevel=0.005)
    for j in range(1, 5):
        p.box((W, 0.03, 0.05), (0, H - 0.05, -D / 2 + j * D / 5), "Wall", bevel=0.005)
    lamps = A.Part("Lamps")
    for k, (x, z) in enumerate([(-3.5, -2.5), (0, -2.5), (3.5, -2.5), (-3.5, 2.5), (0, 2.5), (3.5, 2.5)]):
        lamps.cylinder(0.04, 0.5, (x, H - 0.5, z), "Espresso", segments=6, bevel=0)
        lamps.cylinder(0.34, 0.22, (x, H - 0.72, z), "Tomato", segments=14, radius_top=0.1, bevel=0.02)
        lamps.cylinder(0.2, 0.06, (x, H - 0.76, z), "LampGlow", segments=12, bevel=0.01)
        A.point(f"Lamp{k}", (x, H - 0.8, z), root)
    p.build(parent=root)
    lamps.build(parent=root)


def door():
    """One leaf of the glass doors, hinged on its left edge at the origin, 1.5 m wide."""
    root = A.root("GlassDoor")
    f = A.Part("Frame")
    w, h = 1.48, 2.42
    f.box((0.08, h, 0.07), (0.04, h / 2, 0), "Espresso", bevel=0.015)
    f.box((0.08, h, 0.07), (w - 0.04, h / 2, 0), "Espresso", bevel=0.015)
    f.box((w, 0.08, 0.07), (w / 2, h - 0.04, 0), "Espresso", bevel=0.015)
    f.box((w, 0.22, 0.07), (w / 2, 0.11, 0), "Espresso", bevel=0.015)
    # Push bars on both faces.
    for z in (-0.09, 0.09):
        f.cylinder(0.022, 0.9, (w - 0.22, 0.65, z), "Steel", segments=8, bevel=0)
        f.box((0.05, 0.05, 0.12), (w - 0.22, 0.7, z / 2), "Steel", bevel=0.01)
        f.box((0.05, 0.05, 0.12), (w - 0.22, 1.5, z / 2), "Steel", bevel=0.01)
    f.text("OPEN", 0.14, (w / 2, 1.75, 0.04), "Mint", depth=0.01)
    f.build(parent=root)
    g = A.Part("Glass")
    g.box((w - 0.12, h - 0.32, 0.02), (w / 2, 0.22 + (h - 0.32) / 2, 0), "Glass", bevel=0)
    g.build(parent=root)
    A.point("Handle", (w - 0.22, 1.1, 0), root)


if __name__ == "__main__":
    A.run([
        ("ShopBuilding", shell, {"floor": 0.0, "strength": 0.5}),
        ("ShopFloor", floor, {"floor": None, "strength": 0.3}),
        ("ShopCeiling", ceiling, {"floor": None, "strength": 0.4}),
        ("GlassDoor", door, {"floor": None, "strength": 0.3}),
    ])
