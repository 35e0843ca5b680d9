"""Food and money: bun halves with seeds, the patty in its three states, the cheese slice that
melts over the edge, spinach, the assembled burger, the burger box that closes ("Burger Close"),
cash notes and coins. Round food is smooth shaded and a little oversized so it reads in the hand."""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402


def dome(p, radius, height, loc, mat, segments=14, rings=4):
    """A bun-like dome: a squashed half sphere on a short rounded base."""
    p.sphere(radius, (loc[0], loc[1], loc[2]), mat, scale=(1, height / radius, 1), segments=segments, rings=rings * 2)


def seeds(p, radius, height, y0, count=9, seed=3):
    rnd = random.Random(seed)
    for i in range(count):
        a = rnd.uniform(0, math.tau)
        r = radius * math.sqrt(rnd.uniform(0.05, 0.55))
        x, z = r * math.cos(a), r * math.sin(a)
        y = y0 + height * math.sqrt(max(0.0, 1 - (r / radius) ** 2)) - 0.002
        tilt = math.degrees(math.atan2(r, radius))
        p.sphere(0.008, (x, y, z), "Seed", scale=(1.6, 0.6, 0.9), segments=6, rings=3, rot=(0, math.degrees(a), tilt * 0.5))


def bun_top():
    root = A.root("BunTop")
    p = A.Part("BunTop")
    p.cylinder(0.11, 0.02, (0, 0, 0), "Bun", segments=16, bevel=0.008)
    # Only the top half of the dome shows: the bottom sinks into the rim.
    dome(p, 0.11, 0.065, (0, 0.01, 0), "BunTop")
    seeds(p, 0.11, 0.065, 0.01)
    p.build(parent=root)


def bun_bottom():
    root = A.root("BunBottom")
    p = A.Part("BunBottom")
    p.cylinder(0.105, 0.035, (0, 0, 0), "Bun", segments=16, radius_top=0.11, bevel=0.012)
    p.cylinder(0.1, 0.004, (0, 0.035, 0), "Seed", segments=16, bevel=0)
    p.build(parent=root)


def patty_shape(p, top, bottom, y=0.0):
    p.cylinder(0.1, 0.014, (0, y, 0), bottom, segments=14, bevel=0.006)
    p.cylinder(0.1, 0.014, (0, y + 0.014, 0), top, segments=14, bevel=0.006)
    # A few bumps so it reads as minced meat, not a disc.
    rnd = random.Random(5)
    for i in range(7):
        a = i / 7 * math.tau + rnd.uniform(0, 0.4)
        r = rnd.uniform(0.02, 0.07)
        p.sphere(0.018, (r * math.cos(a), y + 0.028, r * math.sin(a)), top, scale=(1.4, 0.35, 1.2), segments=6,
                 rings=3)


def patty(top, bottom, name):
    def build():
        root = A.root(name)
        p = A.Part(name)
        patty_shape(p, top, bottom)
        p.build(parent=root)
    return build


def cheese_slice(p, y=0.0, size=0.2):
    p.box((size, 0.008, size), (0, y + 0.004, 0), "Cheese", bevel=0.003, rot=(0, 45, 0))
    # Melted corners drooping over the edge.
    for a in (0, 90, 180, 270):
        ang = math.radians(a)
        r = size * 0.6
        p.sphere(0.026, (r * math.cos(ang), y - 0.004, r * math.sin(ang)), "Cheese", scale=(1.1, 0.55, 1.1),
                 segments=8, rings=4, rot=(0, -a, 0))


def cheese():
    root = A.root("Cheese")
    p = A.Part("Cheese")
    cheese_slice(p, 0.015)
    p.build(parent=root)


def spinach_leaves(p, y=0.0, n=5):
    for i in range(n):
        a = i / n * 360
        ang = math.radians(a)
        p.sphere(0.05, (0.045 * math.cos(ang), y + 0.006 * (i % 2), 0.045 * math.sin(ang)),
                 "Leaf" if i % 2 else "LeafDark", scale=(1.5, 0.12, 0.9), segments=8, rings=4, rot=(0, -a, 0),
                 smooth=False)


def spinach():
    root = A.root("Spinach")
    p = A.Part("Spinach")
    spinach_leaves(p, 0.01)
    p.build(parent=root)


def burger():
    root = A.root("Burger")
    p = A.Part("Burger")
    p.cylinder(0.105, 0.035, (0, 0, 0), "Bun", segments=16, radius_top=0.11, bevel=0.012)
    patty_shape(p, "PattyDone", "PattyDone", 0.035)
    cheese_slice(p, 0.075)
    spinach_leaves(p, 0.085)
    p.cylinder(0.11, 0.02, (0, 0.095, 0), "Bun", segments=16, bevel=0.008)
    dome(p, 0.11, 0.065, (0, 0.105, 0), "BunTop")
    seeds(p, 0.11, 0.065, 0.105)
    p.build(parent=root)


def burger_box():
    """A clam-shell box: the base and a lid hinged at the back (the "Lid" node). The clip "Burger
    Close" swings the lid shut; "Burger Open" swings it back."""
    root = A.root("BurgerBox")
    w, h, d = 0.26, 0.08, 0.26
    base = A.Part("Base")
    base.box((w, h, d), (0, h / 2, 0), "Mustard", bevel=0.012)
    base.box((w - 0.02, 0.01, d - 0.02), (0, h + 0.001, 0), "Cardboard", bevel=0.0)
    base.build(parent=root)
    lid_node = A.point("Lid", (0, h, -d / 2), root)
    lid = A.Part("LidShell")
    lid.box((w, 0.07, d), (0, 0.035, d / 2), "Mustard", bevel=0.012)
    lid.box((w * 0.7, 0.012, d * 0.5), (0, 0.071, d / 2), "Tomato", bevel=0.004)
    lid.text("BC", 0.06, (0, 0.078, d / 2), "Cream", depth=0.004, rot=(-90, 0, 0))
    lid.build(parent=lid_node)
    # Open: the lid tipped back past upright; closed: lying on the base.
    opened, closed = (math.radians(-110), 0, 0), (0, 0, 0)
    # Rotations are about Blender's x axis, which is the model's x (the hinge line).
    A.action(lid_node, "Burger Close", [(1, opened), (18, closed)])
    A.action(lid_node, "Burger Open", [(1, closed), (18, opened)])
    lid_node.rotation_euler = opened
    A.point("Inside", (0, 0.01, 0), root)


def cash():
    root = A.root("Cash")
    p = A.Part("Notes")
    for i in range(3):
        p.box((0.16, 0.006, 0.08), (0.004 * i, 0.003 + 0.006 * i, 0.003 * i), "Cash", bevel=0.001, rot=(0, 6 * i, 0))
    p.box((0.04, 0.007, 0.082), (0.01, 0.016, 0.006), "Cream", bevel=0.001, rot=(0, 12, 0))
    p.cylinder(0.02, 0.002, (0.06, 0.02, 0.006), "CashDark", segments=10, bevel=0)
    p.text("$", 0.03, (-0.04, 0.02, 0.006), "CashDark", depth=0.002, rot=(-90, 0, 0))
    p.build(parent=root)


def coin():
    root = A.root("Coin")
    p = A.Part("Coin")
    p.cylinder(0.025, 0.006, (0, 0, 0), "Coin", segments=16, bevel=0.002, smooth=True)
    p.cylinder(0.019, 0.0015, (0, 0.006, 0), "Mustard", segments=16, bevel=0)
    p.text("$", 0.022, (0, 0.0075, 0), "OakDark", depth=0.002, rot=(-90, 0, 0))
    p.build(parent=root)


MODELS = [
    ("BunTop", bun_top), ("BunBottom", bun_bottom),
    ("PattyRaw", patty("PattyRaw", "PattyRaw", "PattyRaw")),
    ("PattyHalf", patty("PattyRaw", "PattyHalf", "PattyHalf")),
    ("PattyDone", patty("PattyDone", "PattyDone", "PattyDone")),
    ("Cheese", cheese), ("Spinach", spinach), ("Burger", burger), ("BurgerBox", burger_box),
    ("Cash", cash), ("Coin", coin),
]

if __name__ == "__main__":
    A.run(MODELS)
