"""The shop's furniture and kitchen: counter, till, delivery counter, shelves with their slots, a
food box per ingredient with its printed label, the bin, the grill with its pan, the dispensers,
the burger station with the sauce bottles, and the customers' tables and chairs."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402


def counter():
    root = A.root("Counter")
    p = A.Part("Body")
    w, h, d = 5.0, 1.1, 0.9
    p.box((w, 0.1, d - 0.1), (0, 0.05, -0.02), "Espresso", bevel=0.02)
    p.box((w - 0.04, h - 0.16, d - 0.12), (0, 0.1 + (h - 0.16) / 2, 0), "Oak", bevel=0.025)
    # Front panels with a darker frame, the counter's face towards the customers (+z).
    n = 5
    for i in range(n):
        x = -w / 2 + (i + 0.5) * w / n
        p.box((w / n - 0.16, h - 0.42, 0.04), (x, 0.56, d / 2 - 0.04), "OakDark", bevel=0.015)
        p.box((w / n - 0.26, h - 0.52, 0.04), (x, 0.56, d / 2 - 0.02), "Oak", bevel=0.015)
    p.box((w + 0.14, 0.07, d + 0.12), (0, h - 0.035, 0), "Cream", bevel=0.025)
    p.box((w + 0.16, 0.035, d + 0.14), (0, h - 0.085, 0), "Tomato", bevel=0.012)
    p.build(parent=root)
    A.point("Top", (0, h, 0), root)
    A.point("CustomerSide", (0, 0, d / 2 + 0.6), root)


def till():
    root = A.root("Till")
    p = A.Part("Body")
    p.box((0.5, 0.12, 0.42), (0, 0.06, 0), "Charcoal", bevel=0.02)
    p.box((0.44, 0.06, 0.36), (0, 0.15, 0.02), "SteelDark", bevel=0.015, rot=(8, 0, 0))
    for i in range(3):
        for j in range(3):
            p.box((0.07, 0.025, 0.06), (-0.1 + 0.08 * i, 0.19 + 0.01 * j, 0.1 - 0.08 * j), "Cream" if (i + j) % 4 else
                  "Mint", bevel=0.008, rot=(8, 0, 0))
    p.box((0.08, 0.22, 0.04), (0.16, 0.24, -0.12), "Charcoal", bevel=0.01)
    p.box((0.32, 0.2, 0.04), (0.05, 0.38, -0.16), "Charcoal", bevel=0.015, rot=(-12, 0, 0))
    p.box((0.27, 0.15, 0.01), (0.05, 0.385, -0.135), "Mint", bevel=0.0, rot=(-12, 0, 0))
    p.text("$", 0.09, (0.05, 0.39, -0.125), "Espresso", depth=0.005, rot=(-12, 0, 0))
    p.build(parent=root)
    A.point("CashPoint", (0, 0.3, 0.3), root)


def delivery_counter():
    """The hand-over spot on the counter: a tray mat with a raised rim and a small sign."""
    root = A.root("DeliveryCounter")
    p = A.Part("Tray")
    p.box((0.8, 0.03, 0.6), (0, 0.015, 0), "Mint", bevel=0.012)
    p.box((0.7, 0.02, 0.5), (0, 0.03, 0), "Cream", bevel=0.008)
    p.box((0.04, 0.3, 0.04), (-0.36, 0.15, -0.26), "Espresso", bevel=0.01)
    p.box((0.36, 0.16, 0.03), (-0.24, 0.34, -0.26), "Mint", bevel=0.02)
    p.text("PICK UP", 0.055, (-0.24, 0.34, -0.24), "Cream", depth=0.005)
    p.build(parent=root)
    A.point("Place", (0.05, 0.04, 0.02), root)


def shelves():
    """Three shelves of three slots along 3.2 m, board tops at 0.4, 0.95 and 1.5 m; slots are named
    Slot0.. from the bottom board, left to right seen from the front."""
    root = A.root("Shelves")
    p = A.Part("Frame")
    w, h, d = 3.2, 1.9, 0.8
    for x in (-w / 2, -w / 6, w / 6, w / 2):
        p.box((0.06, h, d), (x, h / 2, 0), "OakDark", bevel=0.012)
    p.box((w, h, 0.03), (0, h / 2, -d / 2 + 0.015), "Oak", bevel=0.008)
    levels = [0.375, 0.925, 1.475]
    for y in levels + [h - 0.03]:
        p.box((w + 0.04, 0.05, d), (0, y, 0), "Oak", bevel=0.012)
        p.box((w + 0.04, 0.06, 0.02), (0, y + 0.005, d / 2 - 0.01), "Tomato", bevel=0.006)
    p.build(parent=root)
    k = 0
    for y in levels:
        for i in range(3):
            A.point(f"Slot{k}", (-w / 2 + (i + 0.5) * w / 3, y + 0.025, 0.02), root)
            k += 1


def label_icon(p, kind, x, y, z):
    """The ingredient's picture on a box label."""
    if kind == "Buns":
        p.cylinder(0.07, 0.04, (x, y - 0.02, z), "BunTop", segments=10, radius_top=0.035, rot=(90, 0, 0), bevel=0)
    elif kind == "Patties":
        p.cylinder(0.07, 0.01, (x, y, z), "PattyDone", segments=10, rot=(90, 0, 0), bevel=0)
    elif kind == "Cheese":
        p.box((0.11, 0.11, 0.01), (x, y, z), "Cheese", rot=(0, 0, 45), bevel=0)
    elif kind == "Spinach":
        p.sphere(0.06, (x, y, z), "Leaf", scale=(0.7, 1.2, 0.15), segments=8, rings=4, smooth=False)
    elif kind == "Ketchup":
        p.box((0.05, 0.12, 0.01), (x, y, z), "Ketchup", bevel=0)
    elif kind == "Mayo":
        p.box((0.05, 0.12, 0.01), (x, y, z), "Mayo", bevel=0)


BOXES = [("Buns", "Mustard"), ("Patties", "PattyRaw"), ("Cheese", "Cheese"), ("Spinach", "Leaf"),
         ("Ketchup", "Ketchup"), ("Mayo", "Mayo")]


def food_box(kind, accent):
    def build():
        root = A.root("Box" + kind)
        p = A.Part("Box")
        w, h, d = 0.5, 0.36, 0.4
        p.box((w, h, d), (0, h / 2, 0), "Cardboard", bevel=0.015)
        p.box((w + 0.004, 0.04, 0.06), (0, h - 0.01, 0), "Paper", bevel=0.005)
        for z in (1, -1):
            # The label on both long faces: accent band, cream card, name and picture.
            p.box((w - 0.08, h - 0.12, 0.01), (0, h / 2 - 0.01, z * (d / 2 + 0.003)), accent, bevel=0.0)
            p.box((w - 0.12, h - 0.2, 0.01), (0, h / 2 - 0.01, z * (d / 2 + 0.006)), "Cream", bevel=0.0)
            p.text(kind.upper(), 0.055, (0.04 * z, h / 2 - 0.01, z * (d / 2 + 0.012)), "Espresso", depth=0.004,
                   rot=(0, 0 if z > 0 else 180, 0))
            label_icon(p, kind, -0.15 * z, h / 2 - 0.01, z * (d / 2 + 0.013))
        p.build(parent=root)
        A.point("Carry", (0, h / 2, 0), root)
    return build


def crate(kind, accent):
    """An open crate for the delivery: the items stand inside it, the label shows the kind."""
    def build():
        root = A.root("Crate" + kind)
        p = A.Part("Crate")
        w, h, d, t = 0.55, 0.26, 0.4, 0.03
        p.box((w, 0.04, d), (0, 0.02, 0), "OakDark", bevel=0.008)
        for z in (-1, 1):
            p.box((w, h, t), (0, 0.04 + h / 2, z * (d / 2 - t / 2)), "Oak", bevel=0.008)
        for x in (-1, 1):
            p.box((t, h, d - 2 * t), (x * (w / 2 - t / 2), 0.04 + h / 2, 0), "Oak", bevel=0.008)
        for z in (1, -1):
            p.box((0.32, 0.11, 0.006), (0, 0.17, z * (d / 2 + 0.004)), accent, bevel=0.0)
            p.box((0.28, 0.08, 0.006), (0, 0.17, z * (d / 2 + 0.008)), "Cream", bevel=0.0)
            p.text(kind.upper(), 0.042, (0.02 * z, 0.17, z * (d / 2 + 0.012)), "Espresso", depth=0.004,
                   rot=(0, 0 if z > 0 else 180, 0))
        p.build(parent=root)
    return build


def bin_():
    root = A.root("Bin")
    p = A.Part("Body")
    p.cylinder(0.28, 0.78, (0, 0, 0), "LeafDark", segments=16, radius_top=0.31, bevel=0.02)
    p.cylinder(0.33, 0.05, (0, 0.78, 0), "Leaf", segments=16, bevel=0.015)
    p.cylinder(0.3, 0.1, (0, 0.83, 0), "Leaf", segments=16, radius_top=0.2, bevel=0.02)
    p.box((0.14, 0.05, 0.04), (0, 0.95, 0), "Cream", bevel=0.015)
    p.box((0.1, 0.04, 0.06), (0, 0.05, 0.3), "Espresso", bevel=0.01)
    # A recycling-style arrow mark in cream.
    for a in (0, 120, 240):
        p.box((0.09, 0.025, 0.01), (0, 0.42, 0.3), "Cream", rot=(0, 0, a), bevel=0)
    p.build(parent=root)
    A.point("Mouth", (0, 0.95, 0), root)


def grill():
    root = A.root("Grill")
    p = A.Part("Body")
    w, h, d = 2.2, 1.0, 1.0
    p.box((w, h - 0.1, d), (0, (h - 0.1) / 2 + 0.1, 0), "Steel", bevel=0.025)
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        for z in (-d / 2 + 0.1, d / 2 - 0.1):
            p.cylinder(0.04, 0.1, (x, 0, z), "Charcoal", segments=8, bevel=0)
    p.box((w - 0.1, 0.06, d - 0.1), (0, h + 0.03, -0.03), "Charcoal", bevel=0.012)
    p.box((w - 0.2, 0.02, d - 0.3), (0, h + 0.065, -0.05), "SteelDark", bevel=0.005)
    p.box((w, 0.22, 0.04), (0, h - 0.12, d / 2 + 0.01), "SteelDark", bevel=0.01)
    for i in range(4):
        x = -0.75 + i * 0.5
        p.cylinder(0.045, 0.05, (x, h - 0.12, d / 2 + 0.03), "Tomato", segments=10, rot=(90, 0, 0), bevel=0.01)
    p.box((w - 0.3, 0.35, 0.03), (0, 0.45, d / 2 + 0.005), "SteelDark", bevel=0.012)
    p.box((0.5, 0.05, 0.05), (0, 0.55, d / 2 + 0.04), "Steel", bevel=0.015)
    p.box((w, 0.25, 0.05), (0, h + 0.18, -d / 2 + 0.02), "Steel", bevel=0.015)
    p.build(parent=root)
    # The pan: a round frying pan on the plate, its own node so code can find it.
    pan = A.Part("Pan")
    pan.cylinder(0.26, 0.06, (0, 0, 0), "Charcoal", segments=18, radius_top=0.29, bevel=0.012)
    pan.cylinder(0.24, 0.005, (0, 0.012, 0), "SteelDark", segments=18, bevel=0)
    pan.box((0.42, 0.035, 0.06), (0.46, 0.045, 0), "Espresso", bevel=0.015)
    pan_obj = pan.build(parent=root, loc=(0.45, h + 0.075, -0.05))
    A.point("PanPoint", (0, 0.02, 0), pan_obj)
    for i, x in enumerate((-0.7, -0.2)):
        A.point(f"PattyPoint{i}", (x, h + 0.075, -0.05), root)


def dispenser(kind, accent, item):
    def build():
        root = A.root("Dispenser" + kind)
        p = A.Part("Body")
        w, h, d = 0.5, 0.7, 0.5
        p.box((w, 0.1, d), (0, 0.05, 0), "SteelDark", bevel=0.02)
        p.box((w, h - 0.1, d), (0, 0.1 + (h - 0.1) / 2, 0), "Steel", bevel=0.03, segments=3)
        p.box((w + 0.02, 0.12, d + 0.02), (0, h - 0.04, 0), accent, bevel=0.03)
        p.box((0.34, 0.34, 0.02), (0, 0.38, d / 2 + 0.005), "Glass", bevel=0.01)
        # What is inside, seen through the window.
        for i in range(4):
            if item == "patty":
                p.cylinder(0.13, 0.04, (0, 0.24 + 0.07 * i, 0.1), "PattyRaw", segments=10, bevel=0.01)
            elif item == "cheese":
                p.box((0.24, 0.012, 0.24), (0, 0.24 + 0.07 * i, 0.1), "Cheese", bevel=0.003)
            else:
                p.sphere(0.1, (0.02 * (i % 2), 0.26 + 0.07 * i, 0.1), "Leaf", scale=(1.2, 0.3, 0.8), segments=8,
                         rings=4, smooth=False)
        p.box((0.3, 0.06, 0.12), (0, 0.14, d / 2 + 0.04), accent, bevel=0.02)
        p.cylinder(0.045, 0.03, (0.16, h - 0.2, d / 2), accent, segments=10, rot=(90, 0, 0), bevel=0.008)
        p.build(parent=root)
        A.point("Spawn", (0, 0.2, d / 2 + 0.1), root)
    return build


def burger_station():
    root = A.root("BurgerStation")
    p = A.Part("Body")
    w, h, d = 2.6, 1.0, 1.0
    p.box((w, h - 0.05, d), (0, (h - 0.05) / 2, 0), "Steel", bevel=0.025)
    p.box((w + 0.06, 0.05, d + 0.06), (0, h - 0.025, 0), "SteelDark", bevel=0.015)
    for x in (-0.65, 0.65):
        p.box((1.2, 0.7, 0.03), (x, 0.45, d / 2 + 0.005), "SteelDark", bevel=0.012)
        p.box((0.3, 0.04, 0.04), (x, 0.7, d / 2 + 0.04), "Steel", bevel=0.012)
    p.box((1.2, 0.04, 0.6), (0, h + 0.02, 0), "Oak", bevel=0.012)
    p.build(parent=root)
    A.point("Board", (0, h + 0.04, 0), root)
    A.point("KetchupPoint", (1.0, h, 0.1), root)
    A.point("MayoPoint", (1.18, h, 0.1), root)


def bottle(kind, color, cap):
    def build():
        root = A.root(kind + "Bottle")
        p = A.Part("Bottle")
        p.cylinder(0.065, 0.26, (0, 0, 0), color, segments=12, bevel=0.02)
        p.cylinder(0.065, 0.06, (0, 0.26, 0), color, segments=12, radius_top=0.035, bevel=0)
        p.cylinder(0.035, 0.04, (0, 0.32, 0), cap, segments=10, bevel=0.008)
        p.cylinder(0.012, 0.05, (0, 0.36, 0), cap, segments=6, radius_top=0.004, bevel=0)
        p.cylinder(0.067, 0.09, (0, 0.08, 0), "Cream", segments=12, bevel=0, caps=False)
        p.build(parent=root)
        A.point("Nozzle", (0, 0.41, 0), root)
    return build


def table():
    root = A.root("Table")
    p = A.Part("Table")
    p.cylinder(0.6, 0.05, (0, 0.74, 0), "Cream", segments=20, bevel=0.02)
    p.cylinder(0.62, 0.03, (0, 0.72, 0), "Tomato", segments=20, bevel=0.01)
    p.cylinder(0.05, 0.7, (0, 0.03, 0), "Espresso", segments=8, bevel=0)
    p.cylinder(0.3, 0.04, (0, 0, 0), "Espresso", segments=14, radius_top=0.26, bevel=0.01)
    p.build(parent=root)


def chair():
    root = A.root("Chair")
    p = A.Part("Chair")
    p.cylinder(0.2, 0.08, (0, 0.44, 0), "Tomato", segments=14, bevel=0.03)
    p.cylinder(0.03, 0.44, (0, 0.0, 0), "Espresso", segments=6, bevel=0)
    p.cylinder(0.18, 0.03, (0, 0, 0), "Espresso", segments=12, bevel=0.01)
    p.box((0.34, 0.3, 0.05), (0, 0.75, -0.17), "Tomato", bevel=0.03, rot=(-8, 0, 0))
    p.box((0.04, 0.3, 0.04), (0, 0.57, -0.17), "Espresso", bevel=0.01)
    p.build(parent=root)


MODELS = [
    ("Counter", counter), ("Till", till), ("DeliveryCounter", delivery_counter), ("Shelves", shelves),
    *[("Box" + k, food_box(k, c)) for k, c in BOXES],
    *[("Crate" + k, crate(k, c)) for k, c in BOXES],
    ("Bin", bin_), ("Grill", grill),
    ("DispenserPatty", dispenser("Patty", "Tomato", "patty")),
    ("DispenserCheese", dispenser("Cheese", "Mustard", "cheese")),
    ("DispenserSpinach", dispenser("Spinach", "Leaf", "spinach")),
    ("BurgerStation", burger_station),
    ("KetchupBottle", bottle("Ketchup", "Ketchup", "Mustard")),
    ("MayoBottle", bottle("Mayo", "Mayo", "Tomato")),
    ("Table", table), ("Chair", chair),
]

if __name__ == "__main__":
    A.run(MODELS)
