"""The street around the shop: a road piece, a pavement piece with its kerb, the grass ground,
two neighbouring houses with windows, a tree, a street lamp, parked cars in three colours, a fence
piece that bounds the playable area and the delivery pallet where boxes arrive."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402


# Street pieces are long: a piece is one draw, and a software rasteriser pays for every draw.
LENGTH = 80.0


def road():
    """The two-lane road along x, 80 m long and 7 m wide, with dashed centre markings."""
    root = A.root("Road")
    p = A.Part("Asphalt")
    p.grid((LENGTH, 7), (0, 0, 0), "Asphalt", cells=(16, 2))
    for i in range(int(LENGTH / 5)):
        p.grid((1.6, 0.16), (-LENGTH / 2 + 2.5 + 5 * i, 0.005, 0), "Cream")
    p.grid((LENGTH, 0.1), (0, 0.005, 3.2), "Fence")
    p.grid((LENGTH, 0.1), (0, 0.005, -3.2), "Fence")
    p.build(parent=root)


def pavement():
    """The pavement along x, 80 m long and 3.2 m deep, in slabs, with a kerb on its front (+z) edge."""
    root = A.root("Pavement")
    p = A.Part("Slabs")
    p.box((LENGTH, 0.1, 3.1), (0, 0.05, 0), "Kerb", bevel=0.0)
    n = int(LENGTH / 1.0)
    for i in range(n):
        for j in range(3):
            if (i + j) % 3 == 0:
                continue  # the darker slabs are the body showing through
            p.grid((0.96, 0.96), (-LENGTH / 2 + 0.5 + i, 0.101, -1.05 + j * 1.0), "Pavement")
    p.box((LENGTH, 0.16, 0.18), (0, 0.06, 1.55), "Kerb", bevel=0.0)
    p.build(parent=root)


# The shop's footprint (x, z), which stands on the ground: no grass is made under its floor.
SHOP_HOLE = (6.0, 5.0)


def ground():
    """The grass around everything, 80 m square, with a few tufts. It is made of pieces, each a part
    of its own, so the pieces out of view or only seen through the shop's windows can be left out,
    and none lies under the shop's floor, where it could never be seen. The cells follow the 10 m
    lines and the edges of the footprint, and every piece shares the vertices along its edges with
    its neighbours."""
    root = A.root("Ground")
    hx, hz = SHOP_HOLE
    half = LENGTH / 2
    xs = sorted(set([-half + 10 * i for i in range(int(LENGTH / 10) + 1)] + [-hx, hx]))
    zs = sorted(set([-half + 10 * i for i in range(int(LENGTH / 10) + 1)] + [-hz, hz]))

    def region(x, z):
        """Which piece a point of the ground belongs to: nine 30/20/30 m blocks, the middle one as four
        strips around the footprint."""
        col = 0 if x < -10 else (2 if x > 10 else 1)
        row = 0 if z < -10 else (2 if z > 10 else 1)
        if (col, row) != (1, 1):
            return f"Grass{row}{col}"
        if z < -hz:
            return "GrassFront"
        if z > hz:
            return "GrassBack"
        return "GrassLeft" if x < 0 else "GrassRight"

    parts = {}
    for i in range(len(xs) - 1):
        for j in range(len(zs) - 1):
            cx, cz = (xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2
            if abs(cx) < hx and abs(cz) < hz:
                continue  # under the shop
            name = region(cx, cz)
            part = parts.setdefault(name, A.Part(name))
            part.grid((xs[i + 1] - xs[i], zs[j + 1] - zs[j]), (cx, 0, cz), "Grass")
    for i in range(24):
        a = i * 2.4
        r = 4 + (i * 37 % 300) / 10
        x, z = r * math.cos(a), r * math.sin(a)
        if abs(x) < hx - 0.2 and abs(z) < hz - 0.2:
            continue  # under the shop's floor
        parts[region(x, z)].ico(0.18, (x, 0.03, z), "LeafDark", scale=(1.4, 0.5, 1.2))
    for name in sorted(parts):
        parts[name].build(parent=root)


def house(wall, roof, door):
    def build():
        root = A.root("House")
        p = A.Part("Body")
        w, h, d = 8.0, 5.6, 8.0
        p.box((w, h, d), (0, h / 2, 0), wall, bevel=0.04)
        p.box((w + 0.1, 0.4, d + 0.1), (0, 0.2, 0), "Kerb", bevel=0.02)
        # A pitched roof: two slabs meeting at the ridge.
        for sx in (-1, 1):
            p.box((w / 2 / math.cos(math.radians(30)) + 0.4, 0.2, d + 0.5), (sx * w / 4, h + 1.15, 0), roof,
                  bevel=0.03, rot=(0, 0, -sx * 30))
        # Gable ends under the roof's slope.
        rise = (w / 2) * math.tan(math.radians(30))
        p.prism([(-w / 2, 0), (w / 2, 0), (0, rise)], d - 0.02, (0, h, 0), wall)
        p.build(parent=root)
        win = A.Part("Windows")
        # Two floors of windows on the front and the sides.
        for face in range(3):
            for fl, y in enumerate((1.5, 4.0)):
                for k, x in enumerate((-2.4, 0.0, 2.4)):
                    if face == 0 and fl == 0 and k == 1:
                        continue
                    rot = (0, (0, 90, -90)[face], 0)
                    if face == 0:
                        loc = (x, y, d / 2 + 0.02)
                    else:
                        sx = 1 if face == 1 else -1
                        loc = (sx * (w / 2 + 0.02), y, x)
                    win.box((1.2, 1.3, 0.06), loc, "Cream", bevel=0.0, rot=rot)
                    inner = (loc[0], loc[1] + 0.03, loc[2]) if face == 0 else loc
                    win.box((1.0, 1.05, 0.08), inner, "Sky", bevel=0.0, rot=rot)
                    win.box((1.4, 0.08, 0.18), (loc[0], y - 0.68, loc[2]), "Kerb", bevel=0.0, rot=rot)
        win.box((1.3, 2.3, 0.1), (0, 1.15, d / 2 + 0.03), door, bevel=0.03)
        win.box((0.1, 0.1, 0.1), (0.45, 1.1, d / 2 + 0.1), "Mustard", bevel=0.02)
        win.box((1.7, 0.12, 0.8), (0, 2.45, d / 2 + 0.4), roof, bevel=0.02)
        win.box((1.8, 0.16, 0.6), (0, 0.08, d / 2 + 0.3), "Kerb", bevel=0.02)
        win.cylinder(0.3, 0.5, (1.4, 0, d / 2 + 0.4), "Tomato", segments=10, radius_top=0.35, bevel=0.02)
        win.ico(0.38, (1.4, 0.65, d / 2 + 0.4), "Leaf", scale=(1, 0.8, 1))
        win.build(parent=root)
        A.point("Door", (0, 0, d / 2 + 0.6), root)
    return build


def tree():
    root = A.root("Tree")
    p = A.Part("Tree")
    p.cylinder(0.14, 1.8, (0, 0, 0), "Bark", segments=8, radius_top=0.1, bevel=0)
    p.ico(1.0, (0, 2.4, 0), "Leaf", scale=(1, 0.95, 1), subdiv=1)
    p.ico(0.7, (0.55, 2.0, 0.3), "LeafDark", subdiv=1)
    p.ico(0.65, (-0.5, 2.1, -0.35), "Leaf", subdiv=1)
    p.ico(0.55, (0.1, 3.1, 0.1), "Leaf", subdiv=1)
    p.build(parent=root)


def lamp():
    root = A.root("StreetLamp")
    p = A.Part("Lamp")
    p.cylinder(0.16, 0.3, (0, 0, 0), "Espresso", segments=10, radius_top=0.1, bevel=0.02)
    p.cylinder(0.06, 3.6, (0, 0.3, 0), "Espresso", segments=8, bevel=0)
    p.box((0.08, 0.08, 0.7), (0, 3.85, 0.3), "Espresso", bevel=0.02)
    p.cylinder(0.24, 0.26, (0, 3.62, 0.62), "Espresso", segments=10, radius_top=0.1, bevel=0.02)
    p.cylinder(0.16, 0.08, (0, 3.56, 0.62), "LampGlow", segments=10, bevel=0.01)
    p.build(parent=root)
    A.point("Light", (0, 3.5, 0.62), root)


def car(color):
    def build():
        root = A.root("Car")
        p = A.Part("Body")
        # Along x (4 m long), front towards +x.
        p.box((3.9, 0.7, 1.7), (0, 0.65, 0), color, bevel=0.12, segments=3)
        p.box((2.2, 0.62, 1.55), (-0.2, 1.28, 0), color, bevel=0.14, segments=3)
        p.box((2.0, 0.5, 1.58), (-0.2, 1.28, 0), "Sky", bevel=0.1)
        p.box((0.2, 0.55, 1.6), (-0.15, 1.28, 0), color, bevel=0.04)
        for x in (-1.3, 1.25):
            for z in (-0.8, 0.8):
                p.cylinder(0.34, 0.26, (x, 0.34, z - 0.13), "Tyre", segments=10, rot=(90, 0, 0), bevel=0.04)
                p.cylinder(0.17, 0.27, (x, 0.34, z - 0.135), "Steel", segments=8, rot=(90, 0, 0), bevel=0.0)
        for z in (-0.55, 0.55):
            p.box((0.06, 0.16, 0.3), (1.96, 0.78, z), "LampGlow", bevel=0.03)
            p.box((0.06, 0.14, 0.3), (-1.96, 0.78, z), "Tomato", bevel=0.03)
        p.box((0.12, 0.18, 1.75), (1.98, 0.42, 0), "Charcoal", bevel=0.04)
        p.box((0.12, 0.18, 1.75), (-1.98, 0.42, 0), "Charcoal", bevel=0.04)
        p.build(parent=root)
    return build


def fence():
    """8 m of picket fence along x; fences bound the playable area."""
    root = A.root("Fence")
    p = A.Part("Fence")
    length = 8.0
    for i in range(int(length / 0.32)):
        x = -length / 2 + 0.16 + i * 0.32
        p.panel([(-0.05, 0), (0.05, 0), (0.05, 0.9), (0, 0.98), (-0.05, 0.9)], (x, 0, 0.02), "Fence")
    for y in (0.25, 0.7):
        p.box((length, 0.08, 0.035), (0, y, -0.035), "Kerb", bevel=0.0)
    for k in range(5):
        p.box((0.12, 1.1, 0.12), (-length / 2 + k * 2, 0.55, -0.02), "Kerb", bevel=0.0)
    p.build(parent=root)


def pallet():
    """The delivery point: a wooden pallet with a striped mat, where the boxes of the day arrive."""
    root = A.root("DeliveryPallet")
    p = A.Part("Pallet")
    for x in (-0.5, 0, 0.5):
        p.box((0.12, 0.1, 1.2), (x, 0.05, 0), "OakDark", bevel=0.01)
    for z in (-0.5, -0.25, 0, 0.25, 0.5):
        p.box((1.2, 0.03, 0.18), (0, 0.115, z), "Oak", bevel=0.006, segments=1)
    for i in range(6):
        p.box((0.3, 0.01, 1.6), (-1.1 + i * 0.44, 0.005, 0), "Mustard" if i % 2 == 0 else "Espresso", bevel=0)
    p.build(parent=root)
    for k, (x, z) in enumerate([(-0.28, -0.25), (0.28, -0.25), (-0.28, 0.25), (0.28, 0.25)]):
        A.point(f"Drop{k}", (x, 0.13, z), root)


MODELS = [
    ("Road", road, {"floor": None, "strength": 0.2}), ("Pavement", pavement), ("Ground", ground, {"floor": None}),
    ("HouseBlue", house("HouseBlue", "RoofBlue", "Tomato")),
    ("HouseYellow", house("HouseYellow", "Roof", "Mint")),
    ("HousePink", house("HousePink", "RoofBlue", "Espresso")),
    ("Tree", tree), ("StreetLamp", lamp),
    ("CarRed", car("CarRed")), ("CarBlue", car("CarBlue")), ("CarMint", car("CarMint")),
    ("Fence", fence), ("DeliveryPallet", pallet),
]

if __name__ == "__main__":
    A.run(MODELS)
