"""The people: six customer looks and the shop's owner, all on the shared humanoid rig (rig.py),
each with the clips the game plays: Idle, Walk, Run, Talk, "Take", Wave, Happy, Angry, and the
walker's Turn, Jump, "Land" and "RunLand". Writes assets/models/Customer1..6.glb and Owner.glb.
Run: blender -b --factory-startup -P tools/art/make_characters.py [-- Customer3 ...]"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette  # noqa: E402
import rig  # noqa: E402

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models"))
P = palette.COLORS

# Looks vary by skin, hair (colour and style), clothes and body width.
LOOKS = [
    rig.Look(name="Customer1", skin=P["Skin1"], shirt=P["ShirtTeal"], trousers=P["Denim"], hair=P["Hair2"],
             hair_style="short", width=1.0),
    rig.Look(name="Customer2", skin=P["Skin3"], shirt=P["ShirtOrange"], trousers=P["Trousers"], hair=P["Hair1"],
             hair_style="long", width=0.9),
    rig.Look(name="Customer3", skin=P["Skin2"], shirt=P["ShirtBlue"], trousers=P["Espresso"], hair=P["Hair3"],
             hair_style="cap", width=1.15),
    rig.Look(name="Customer4", skin=P["Skin4"], shirt=P["ShirtPlum"], trousers=P["Denim"], hair=P["Hair1"],
             hair_style="short", width=0.95),
    rig.Look(name="Customer5", skin=P["Skin1"], shirt=P["ShirtGreen"], trousers=P["Trousers"], hair=P["Hair4"],
             hair_style="bald", width=1.2),
    rig.Look(name="Customer6", skin=P["Skin3"], shirt=P["Mustard"], trousers=P["Denim"], hair=P["Hair2"],
             hair_style="long", width=0.88),
    rig.Look(name="Owner", skin=P["Skin2"], shirt=P["Tomato"], trousers=P["Espresso"], hair=P["Hair4"],
             hair_style="short", width=1.1, apron=P["Apron"]),
]


def clip_take(arm):
    """Reaching out with both hands and drawing them back: taking a burger or the change."""
    c = rig.ClipBuilder(arm, "Take", 1.2, loop=False)
    for frame, reach in ((0, 0), (12, 1), (24, 1), (36, 0)):
        for side in ("Left", "Right"):
            c.key(frame, side + "UpperArm", swing=55 * reach)
            c.key(frame, side + "LowerArm", swing=25 + 20 * reach)
        c.key(frame, "Chest", swing=6 * reach)
    return c.finish()


def clip_wave(arm):
    c = rig.ClipBuilder(arm, "Wave", 1.6, loop=False)
    c.key(0, "RightUpperArm")
    c.key(0, "RightLowerArm")
    for i, frame in enumerate(range(8, 48, 8)):
        c.key(frame, "RightUpperArm", swing=150, side=-10)
        c.key(frame, "RightLowerArm", swing=30, side=20 if i % 2 else -20)
    c.key(48, "RightUpperArm")
    c.key(48, "RightLowerArm")
    return c.finish()


def clip_happy(arm):
    """Both arms up and a little hop."""
    c = rig.ClipBuilder(arm, "Happy", 1.2)
    for frame, k in ((0, 0), (9, 1), (18, 0.6), (27, 1), (36, 0)):
        for side in ("Left", "Right"):
            c.key(frame, side + "UpperArm", swing=160 * k)
            c.key(frame, side + "LowerArm", swing=20 * k)
        c.key(frame, "Hips", move=(0, 0, 0.06 * k))
        c.key(frame, "Head", swing=-10 * k)
    return c.finish()


def clip_angry(arm):
    """Fists down, leaning in, shaking the head."""
    c = rig.ClipBuilder(arm, "Angry", 1.6)
    for i in range(9):
        t = i / 8
        frame = round(t * c.frames)
        c.key(frame, "Chest", swing=10)
        c.key(frame, "Head", swing=8, twist=18 * (1 if i % 2 else -1) if 0 < i < 8 else 0)
        for side in ("Left", "Right"):
            c.key(frame, side + "UpperArm", swing=-10)
            c.key(frame, side + "LowerArm", swing=95)
    return c.finish()


def clip_turn(arm):
    """Turning on the spot: a quarter turn with stepping feet (the walker turns the root)."""
    c = rig.ClipBuilder(arm, "Turn", 0.8, loop=False)
    for frame, k in ((0, 0), (8, 1), (16, 0.5), (24, 0)):
        c.key(frame, "Hips", twist=20 * k)
        c.key(frame, "LeftUpperLeg", swing=15 * k)
        c.key(frame, "RightUpperLeg", swing=-10 * k)
        c.key(frame, "LeftLowerLeg", swing=-20 * k)
    return c.finish()


def clip_jump(arm):
    c = rig.ClipBuilder(arm, "Jump", 0.8, loop=False)
    for frame, crouch, up in ((0, 0, 0), (6, 1, 0), (12, 0, 0.35), (18, 0.2, 0.4), (24, 0.3, 0.3)):
        c.key(frame, "Hips", move=(0, 0, up - 0.12 * crouch))
        for side in ("Left", "Right"):
            c.key(frame, side + "UpperLeg", swing=45 * crouch)
            c.key(frame, side + "LowerLeg", swing=-80 * crouch)
            c.key(frame, side + "UpperArm", swing=-30 * crouch + 60 * up)
    return c.finish()


def clip_land(arm, name, seconds, depth):
    """Catching the fall: knees give, arms out, back up."""
    c = rig.ClipBuilder(arm, name, seconds, loop=False)
    last = c.frames
    for frame, k in ((0, 0.3), (round(last * 0.3), 1), (last, 0)):
        c.key(frame, "Hips", move=(0, 0, -depth * k))
        c.key(frame, "Spine", swing=12 * k)
        for side, s in (("Left", 1), ("Right", -1)):
            c.key(frame, side + "UpperLeg", swing=50 * k)
            c.key(frame, side + "LowerLeg", swing=-90 * k)
            c.key(frame, side + "UpperArm", swing=25 * k, side=-15 * k * s)
    return c.finish()


def build(look):
    arm = rig.build_character(look)
    rig.add_standard_clips(arm)
    clip_take(arm)
    clip_wave(arm)
    clip_happy(arm)
    clip_angry(arm)
    clip_turn(arm)
    clip_jump(arm)
    clip_land(arm, "Land", 0.6, 0.18)
    clip_land(arm, "RunLand", 0.45, 0.12)
    path = os.path.join(OUT, look.name + ".glb")
    rig.export_glb(path)
    print("wrote", os.path.relpath(path, os.path.join(OUT, "..", "..")))


if __name__ == "__main__":
    wanted = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for look in LOOKS:
        if not wanted or look.name in wanted:
            build(look)
