"""The pizza corner: its table, the mixer, flour, water and oil, the rolling pin, ladle and sauce
bowl, topping trays with their toppings, the oven, the peel, the dough (blend shape "Flatten" rolls it out;
its "Sauce" layer grows with the blend shape "Spread") and the baked pizza."""

import math
import os
import random
import sys

import bmesh
import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402


def pizza_table():
    root = A.root("PizzaTable")
    p = A.Part("Table")
    w, h, d = 2.4, 1.0, 1.1
    p.box((w, 0.08, d), (0, h - 0.04, 0), "Oak", bevel=0.025)
    p.box((w - 0.1, 0.03, d - 0.1), (0, h + 0.005, 0), "Flour", bevel=0.01)
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        for z in (-d / 2 + 0.1, d / 2 - 0.1):
            p.box((0.08, h - 0.08, 0.08), (x, (h - 0.08) / 2, z), "OakDark", bevel=0.015)
    p.box((w - 0.2, 0.04, d - 0.2), (0, 0.25, 0), "OakDark", bevel=0.012)
    p.box((w, 0.12, 0.04), (0, h - 0.14, d / 2 - 0.02), "Tomato", bevel=0.012)
    p.build(parent=root)
    A.point("DoughPoint", (0, h + 0.02, 0.05), root)
    A.point("MixerPoint", (-0.8, h + 0.02, -0.2), root)


def mixer():
    root = A.root("Mixer")
    p = A.Part("Body")
    p.box((0.36, 0.06, 0.44), (0, 0.03, 0), "Tomato", bevel=0.025)
    p.box((0.14, 0.52, 0.14), (0, 0.3, -0.16), "Tomato", bevel=0.04, segments=3)
    p.box((0.2, 0.14, 0.42), (0, 0.58, -0.02), "Tomato", bevel=0.05, segments=3)
    p.cylinder(0.03, 0.03, (0.1, 0.54, -0.18), "Cream", segments=8, rot=(0, 0, 90), bevel=0.005)
    p.cylinder(0.02, 0.1, (0, 0.42, 0.1), "Steel", segments=8, bevel=0)
    p.build(parent=root)
    bowl = A.Part("Bowl")
    bowl.cylinder(0.1, 0.2, (0, 0.06, 0.1), "Steel", segments=16, radius_top=0.16, bevel=0.01)
    bowl.cylinder(0.15, 0.01, (0, 0.25, 0.1), "SteelDark", segments=16, bevel=0)
    bowl.build(parent=root)
    A.point("BowlPoint", (0, 0.2, 0.1), root)


def flour():
    root = A.root("Flour")
    p = A.Part("Bag")
    p.box((0.26, 0.36, 0.16), (0, 0.18, 0), "Flour", bevel=0.04, segments=3)
    p.box((0.2, 0.06, 0.12), (0, 0.39, 0), "Flour", bevel=0.02, rot=(0, 0, 6))
    p.box((0.2, 0.14, 0.01), (0, 0.2, 0.082), "Mustard", bevel=0.0)
    p.text("FLOUR", 0.045, (0, 0.2, 0.088), "Espresso", depth=0.003)
    p.build(parent=root)
    A.point("Spout", (0, 0.42, 0), root)


def water():
    root = A.root("Water")
    p = A.Part("Jug")
    p.cylinder(0.09, 0.26, (0, 0, 0), "Glass", segments=14, bevel=0.02)
    p.cylinder(0.09, 0.04, (0, 0.26, 0), "Sky", segments=14, radius_top=0.05, bevel=0)
    p.cylinder(0.05, 0.03, (0, 0.3, 0), "Sky", segments=10, bevel=0.005)
    p.cylinder(0.085, 0.14, (0, 0.02, 0), "Sky", segments=14, bevel=0.01)
    p.build(parent=root)
    A.point("Spout", (0, 0.33, 0), root)


def oil():
    root = A.root("Oil")
    p = A.Part("Bottle")
    p.cylinder(0.055, 0.24, (0, 0, 0), "Mustard", segments=12, bevel=0.015)
    p.cylinder(0.055, 0.06, (0, 0.24, 0), "Mustard", segments=12, radius_top=0.02, bevel=0)
    p.cylinder(0.022, 0.05, (0, 0.3, 0), "Leaf", segments=8, bevel=0.005)
    p.cylinder(0.057, 0.08, (0, 0.08, 0), "Cream", segments=12, bevel=0, caps=False)
    p.build(parent=root)
    A.point("Spout", (0, 0.35, 0), root)


def rolling_pin():
    root = A.root("RollingPin")
    p = A.Part("Pin")
    p.cylinder(0.04, 0.36, (-0.18, 0.04, 0), "Oak", segments=12, rot=(0, 0, -90), bevel=0.01)
    for sx in (-1, 1):
        p.cylinder(0.016, 0.1, (sx * 0.18 + (0 if sx > 0 else -0.1), 0.04, 0), "OakDark", segments=8,
                   rot=(0, 0, -90), bevel=0.004)
        p.sphere(0.022, (sx * 0.29, 0.04, 0), "OakDark", segments=8, rings=4)
    p.build(parent=root)


def pizza_peel():
    """The wooden peel that carries the finished pizza: a round-cornered blade on a long handle
    running towards -z (the player's hand), the blade's centre at the origin."""
    root = A.root("PizzaPeel")
    p = A.Part("Peel")
    p.cylinder(0.19, 0.012, (0, 0, 0), "Oak", segments=20, bevel=0.004)
    p.box((0.12, 0.012, 0.1), (0, 0.006, -0.2), "Oak", bevel=0.004)
    p.cylinder(0.016, 0.42, (0, 0.01, -0.25), "OakDark", segments=8, rot=(-90, 0, 0), bevel=0.004)
    p.build(parent=root)


def ladle():
    root = A.root("Ladle")
    p = A.Part("Ladle")
    p.sphere(0.05, (0, 0.03, 0), "Steel", scale=(1, 0.6, 1), segments=12, rings=6)
    p.cylinder(0.008, 0.3, (0.0, 0.05, -0.02), "Steel", segments=6, rot=(-70, 0, 0), bevel=0)
    p.box((0.03, 0.015, 0.08), (0, 0.15, -0.31), "Tomato", bevel=0.006, rot=(-20, 0, 0))
    p.build(parent=root)


def sauce_bowl():
    root = A.root("SauceBowl")
    p = A.Part("Bowl")
    p.cylinder(0.08, 0.08, (0, 0, 0), "Cream", segments=16, radius_top=0.12, bevel=0.01)
    # Just above the rim's cap, so the sauce shows from above.
    p.cylinder(0.112, 0.01, (0, 0.076, 0), "Sauce", segments=16, bevel=0)
    p.build(parent=root)


TOPPINGS = ["Pepperoni", "Olive", "Mushroom", "Tomato"]


def topping_shape(p, kind, loc):
    x, y, z = loc
    if kind == "Pepperoni":
        p.cylinder(0.028, 0.008, (x, y, z), "Pepperoni", segments=10, bevel=0.002)
    elif kind == "Olive":
        p.cylinder(0.014, 0.01, (x, y, z), "Olive", segments=8, bevel=0.003)
    elif kind == "Mushroom":
        p.sphere(0.022, (x, y + 0.004, z), "Mushroom", scale=(1.1, 0.35, 0.8), segments=8, rings=4)
    else:
        p.cylinder(0.03, 0.008, (x, y, z), "Tomato", segments=10, bevel=0.002)


def topping(kind, name):
    def build():
        root = A.root(name)
        p = A.Part(name + "Mesh")
        topping_shape(p, kind, (0, 0, 0))
        p.build(parent=root)
    return build


def topping_tray():
    root = A.root("ToppingTray")
    p = A.Part("Tray")
    p.box((0.9, 0.04, 0.3), (0, 0.02, 0), "Steel", bevel=0.01)
    rnd = random.Random(11)
    for i, kind in enumerate(TOPPINGS):
        x = -0.33 + i * 0.22
        p.box((0.2, 0.05, 0.26), (x, 0.045, 0), "SteelDark", bevel=0.01)
        for j in range(3):
            topping_shape(p, kind, (x + rnd.uniform(-0.06, 0.06), 0.075, rnd.uniform(-0.08, 0.08)))
        A.point(f"Tray{kind}", (x, 0.08, 0), root)
    p.build(parent=root)


def oven():
    root = A.root("Oven")
    p = A.Part("Body")
    w, h, d = 1.1, 1.8, 1.1
    p.box((w, 0.5, d), (0, 0.25, 0), "Charcoal", bevel=0.02)
    p.box((w, h - 0.5, d), (0, 0.5 + (h - 0.5) / 2, 0), "Roof", bevel=0.04, segments=3)
    # Brick courses on the dome front.
    for i in range(5):
        p.box((w + 0.01, 0.02, d + 0.01), (0, 0.7 + i * 0.22, 0), "OakDark", bevel=0.0)
    p.box((0.7, 0.48, 0.04), (0, 1.0, d / 2), "Espresso", bevel=0.02)
    p.box((0.6, 0.38, 0.02), (0, 1.0, d / 2 + 0.015), "Mustard", bevel=0.01)
    p.box((0.5, 0.04, 0.06), (0, 1.3, d / 2 + 0.05), "Steel", bevel=0.015)
    p.cylinder(0.12, 0.5, (0.3, h, -0.25), "SteelDark", segments=10, bevel=0.01)
    p.cylinder(0.045, 0.04, (-0.42, 0.35, d / 2), "Steel", segments=10, rot=(90, 0, 0), bevel=0.008)
    p.cylinder(0.045, 0.04, (-0.28, 0.35, d / 2), "Steel", segments=10, rot=(90, 0, 0), bevel=0.008)
    p.build(parent=root)
    A.point("BakePoint", (0, 0.9, 0), root)
    A.point("Door", (0, 1.0, d / 2 + 0.05), root)


def add_shape_key(obj, name, move):
    """Adds a blend shape whose vertices are `move(co) -> co` of the basis (Blender space)."""
    if not obj.data.shape_keys:
        obj.shape_key_add(name="Basis", from_mix=False)
    key = obj.shape_key_add(name=name, from_mix=False)
    for i, v in enumerate(obj.data.vertices):
        key.data[i].co = move(v.co.copy())
    return key


def dough():
    """A ball of dough that flattens into a round base; its sauce layer spreads from the middle."""
    root = A.root("Dough")
    p = A.Part("Dough")
    p.sphere(0.09, (0, 0.06, 0), "Dough", scale=(1, 0.65, 1), segments=16, rings=8)
    ball = p.build(parent=root)

    def flatten(co):
        # Blender z is up. Flatten to 1.5 cm thick, widen to 16 cm radius.
        r = math.hypot(co.x, co.y)
        k = 0.16 / 0.09
        co.x *= k
        co.y *= k
        co.z = 0.006 + (co.z - 0.06) * (0.012 / 0.06) + 0.008 * (r / 0.09)
        return co
    add_shape_key(ball, "Flatten", flatten)

    s = A.Part("Sauce")
    s.cylinder(0.145, 0.004, (0, 0, 0), "Sauce", segments=18, bevel=0)
    sauce = s.build(parent=root, loc=(0, 0.026, 0))

    def shrink(co):
        co.x *= 0.05
        co.y *= 0.05
        return co
    # The basis is the spread layer; "Spread" at 0 would be full, so the key stores the small dab and
    # the game drives it from 1 (dab) to 0 (spread). Simpler for code: store the dab as basis.
    for v in sauce.data.vertices:
        v.co = shrink(v.co.copy())

    def grow(co):
        co.x *= 20
        co.y *= 20
        return co
    add_shape_key(sauce, "Spread", grow)
    A.point("ToppingCentre", (0, 0.03, 0), root)


def pizza():
    root = A.root("Pizza")
    p = A.Part("Pizza")
    p.cylinder(0.165, 0.025, (0, 0, 0), "BunTop", segments=20, bevel=0.01)
    p.cylinder(0.145, 0.004, (0, 0.025, 0), "Sauce", segments=20, bevel=0)
    p.cylinder(0.14, 0.003, (0, 0.029, 0), "Cheese", segments=20, bevel=0)
    rnd = random.Random(2)
    for i in range(14):
        a = rnd.uniform(0, math.tau)
        r = 0.11 * math.sqrt(rnd.uniform(0, 1))
        topping_shape(p, TOPPINGS[i % 3], (r * math.cos(a), 0.032, r * math.sin(a)))
    p.build(parent=root)


MODELS = [
    ("PizzaTable", pizza_table), ("Mixer", mixer), ("Flour", flour), ("Water", water), ("Oil", oil),
    ("RollingPin", rolling_pin), ("Ladle", ladle), ("SauceBowl", sauce_bowl), ("ToppingTray", topping_tray),
    *[(k, topping(k, k)) for k in TOPPINGS if k != "Tomato"], ("TomatoSlice", topping("Tomato", "TomatoSlice")),
    ("Oven", oven), ("Dough", dough), ("Pizza", pizza), ("PizzaPeel", pizza_peel),
]

if __name__ == "__main__":
    A.run(MODELS)
