"""The shared humanoid rig of every character: bones with the standard humanoid names, a low-poly
body skinned to them in any look, and the clip set (Idle, Walk, Run, Talk).

Used from Blender scripts (`blender -b --factory-startup -P make_humanoid.py`). Character scripts
build a look with `Look(...)`, call `build_character(look)`, add clips with `add_standard_clips`
(or their own through `ClipBuilder`) and `export_glb`.

Axes: Blender is z-up; the character stands on z = 0 facing -y (Blender's front view), which the
glTF export turns into +z forward, the way the game's models face. Its left hand is on +x.
Rotations given to the clip helpers are in the rig's rest axes: x to the character's left, y to its
back, z up; a positive `swing` moves a limb forward.
"""

import math
from dataclasses import dataclass, field

import bpy
import bmesh
from mathutils import Matrix, Quaternion, Vector

FPS = 30


def srgb(hex_colour):
    """'#rrggbb' to an (r, g, b, 1) tuple in 0..1 (display colour, as vertex colours hold it)."""
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, 1.0)


@dataclass
class Look:
    """What varies between characters on the one rig."""
    name: str = "Humanoid"
    skin: str = "#E0AC85"
    shirt: str = "#5CC8A8"
    trousers: str = "#3B4A6B"
    shoes: str = "#3B2A2F"
    hair: str = "#3B2A2F"
    eyes: str = "#2A1E20"
    width: float = 1.0        # body width factor (0.85 slim .. 1.25 broad)
    hair_style: str = "short"  # "short", "long", "bald", "cap"
    apron: str = ""           # a colour for an apron, or "" for none
    extras: list = field(default_factory=list)  # callables (look, add_part) adding parts


# Joint heights and offsets in metres for a 1.7 m character.
HIPS_Z = 0.93
BONES = [
    # name, parent, head, tail
    ("Hips", None, (0, 0, HIPS_Z), (0, 0, 1.02)),
    ("Spine", "Hips", (0, 0, 1.02), (0, 0, 1.16)),
    ("Chest", "Spine", (0, 0, 1.16), (0, 0, 1.38)),
    ("Neck", "Chest", (0, 0, 1.38), (0, 0, 1.47)),
    ("Head", "Neck", (0, 0, 1.47), (0, 0, 1.70)),
    ("LeftShoulder", "Chest", (0.04, 0, 1.36), (0.17, 0, 1.36)),
    ("LeftUpperArm", "LeftShoulder", (0.19, 0, 1.35), (0.20, 0.005, 1.09)),
    ("LeftLowerArm", "LeftUpperArm", (0.20, 0.005, 1.09), (0.205, 0, 0.85)),
    ("LeftHand", "LeftLowerArm", (0.205, 0, 0.85), (0.205, 0, 0.75)),
    ("RightShoulder", "Chest", (-0.04, 0, 1.36), (-0.17, 0, 1.36)),
    ("RightUpperArm", "RightShoulder", (-0.19, 0, 1.35), (-0.20, 0.005, 1.09)),
    ("RightLowerArm", "RightUpperArm", (-0.20, 0.005, 1.09), (-0.205, 0, 0.85)),
    ("RightHand", "RightLowerArm", (-0.205, 0, 0.85), (-0.205, 0, 0.75)),
    ("LeftUpperLeg", "Hips", (0.09, 0, 0.90), (0.09, -0.005, 0.50)),
    ("LeftLowerLeg", "LeftUpperLeg", (0.09, -0.005, 0.50), (0.09, 0, 0.09)),
    ("LeftFoot", "LeftLowerLeg", (0.09, 0, 0.09), (0.09, -0.12, 0.03)),
    ("LeftToes", "LeftFoot", (0.09, -0.12, 0.03), (0.09, -0.18, 0.03)),
    ("RightUpperLeg", "Hips", (-0.09, 0, 0.90), (-0.09, -0.005, 0.50)),
    ("RightLowerLeg", "RightUpperLeg", (-0.09, -0.005, 0.50), (-0.09, 0, 0.09)),
    ("RightFoot", "RightLowerLeg", (-0.09, 0, 0.09), (-0.09, -0.12, 0.03)),
    ("RightToes", "RightFoot", (-0.09, -0.12, 0.03), (-0.09, -0.18, 0.03)),
]


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS


def build_armature(name="Armature"):
    """The rig, in rest pose, as an armature object with the humanoid bone names."""
    data = bpy.data.armatures.new(name)
    arm = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for bone_name, parent, head, tail in BONES:
        b = data.edit_bones.new(bone_name)
        b.head = head
        b.tail = tail
        b.roll = 0
        if parent:
            b.parent = data.edit_bones[parent]
            b.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return arm


class _Parts:
    """Collects the body's primitives into one mesh, each part coloured and bound to one bone."""

    def __init__(self):
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self.colours = []  # one per vertex, in creation order (parts share no vertices)
        self.groups = []

    def group(self, bone):
        if bone not in self.groups:
            self.groups.append(bone)
        return self.groups.index(bone)

    def add(self, kind, bone, colour, centre, size, rotation=(0, 0, 0), segments=8, bevel=0.0):
        """A box, cylinder (along z), sphere or cone at `centre` with `size` (x, y, z extents)."""
        tmp = bmesh.new()
        if kind == "box":
            bmesh.ops.create_cube(tmp, size=1.0)
        elif kind == "cylinder":
            bmesh.ops.create_cone(tmp, cap_ends=True, segments=segments, radius1=0.5, radius2=0.5, depth=1.0)
        elif kind == "cone":
            bmesh.ops.create_cone(tmp, cap_ends=True, segments=segments, radius1=0.5, radius2=0.3, depth=1.0)
        elif kind == "sphere":
            bmesh.ops.create_uvsphere(tmp, u_segments=segments, v_segments=max(4, segments // 2 + 1), radius=0.5)
        else:
            raise ValueError(kind)
        bmesh.ops.scale(tmp, vec=Vector(size), verts=tmp.verts[:])
        if bevel > 0 and kind == "box":
            # Bevelled at its real size, so the rounding is the same on every side.
            bmesh.ops.bevel(tmp, geom=tmp.edges[:], offset=min(bevel, 0.45 * min(size)), segments=2,
                            affect="EDGES", clamp_overlap=True)
        bmesh.ops.recalc_face_normals(tmp, faces=tmp.faces[:])
        m = Matrix.Translation(Vector(centre)) @ _euler(rotation).to_matrix().to_4x4()
        bmesh.ops.transform(tmp, matrix=m, verts=tmp.verts[:])
        g = self.group(bone)
        rgba = srgb(colour)
        vmap = {}
        for v in tmp.verts:
            nv = self.bm.verts.new(v.co)
            nv[self.deform][g] = 1.0
            vmap[v] = nv
            self.colours.append(rgba)
        for f in tmp.faces:
            nf = self.bm.faces.new([vmap[v] for v in f.verts])
            nf.smooth = kind == "sphere"
        tmp.free()

    @staticmethod
    def _linear(c):
        def f(x):
            return x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4
        return (f(c[0]), f(c[1]), f(c[2]), c[3])

    def build(self, name):
        mesh = bpy.data.meshes.new(name)
        self.bm.normal_update()
        self.bm.to_mesh(mesh)
        self.bm.free()
        # Colours per vertex (the glTF exporter of Blender 3.4 keeps point colours, not corner ones).
        attr = mesh.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
        for i, c in enumerate(self.colours):
            attr.data[i].color = self._linear(c)
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for bone in self.groups:
            obj.vertex_groups.new(name=bone)
        # Plain white material: the vertex colours carry the look.
        mat = bpy.data.materials.new(name + "Material")
        mat.use_nodes = True
        bsdf = mat.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = (1, 1, 1, 1)
        bsdf.inputs["Roughness"].default_value = 0.8
        colour = mat.node_tree.nodes.new("ShaderNodeVertexColor")
        colour.layer_name = "Col"
        mat.node_tree.links.new(colour.outputs["Color"], bsdf.inputs["Base Color"])
        mesh.materials.append(mat)
        return obj


def _euler(deg):
    from mathutils import Euler
    return Euler([math.radians(a) for a in deg], "XYZ")


def build_body(look, arm):
    """The low-poly body of a look, skinned rigidly part by part (every joint is a separate part, so
    nothing stretches), parented to `arm`."""
    p = _Parts()
    w = look.width
    # Legs and feet.
    for side, x in (("Left", 0.09), ("Right", -0.09)):
        p.add("cylinder", side + "UpperLeg", look.trousers, (x * w, 0, 0.70), (0.13 * w, 0.14, 0.42), segments=8)
        p.add("sphere", side + "LowerLeg", look.trousers, (x * w, 0, 0.50), (0.11 * w, 0.12, 0.11), segments=8)
        p.add("cylinder", side + "LowerLeg", look.trousers, (x * w, 0, 0.29), (0.10 * w, 0.11, 0.42), segments=8)
        p.add("box", side + "Foot", look.shoes, (x * w, -0.04, 0.045), (0.11, 0.22, 0.09), bevel=0.02)
        p.add("box", side + "Toes", look.shoes, (x * w, -0.16, 0.035), (0.105, 0.07, 0.07), bevel=0.015)
    # Trunk.
    p.add("box", "Hips", look.trousers, (0, 0, 0.97), (0.34 * w, 0.21 * w, 0.18), bevel=0.03)
    p.add("box", "Spine", look.shirt, (0, 0, 1.10), (0.33 * w, 0.21 * w, 0.18), bevel=0.03)
    p.add("box", "Chest", look.shirt, (0, 0, 1.28), (0.38 * w, 0.23 * w, 0.24), bevel=0.04)
    if look.apron:
        p.add("box", "Spine", look.apron, (0, -0.108 * w, 1.03), (0.30 * w, 0.012, 0.30), bevel=0.004)
        p.add("box", "Chest", look.apron, (0, -0.118 * w, 1.26), (0.24 * w, 0.012, 0.18), bevel=0.004)
    p.add("cylinder", "Neck", look.skin, (0, 0, 1.43), (0.09, 0.09, 0.10), segments=8)
    # Head: head height about 1/5.5 of the body.
    p.add("box", "Head", look.skin, (0, 0, 1.59), (0.22, 0.23, 0.27), bevel=0.06)
    p.add("box", "Head", look.skin, (0, -0.12, 1.575), (0.04, 0.04, 0.05), bevel=0.012)  # nose
    for x in (0.05, -0.05):
        p.add("sphere", "Head", look.eyes, (x, -0.113, 1.615), (0.035, 0.02, 0.04), segments=8)
    if look.hair_style == "short":
        p.add("box", "Head", look.hair, (0, 0.012, 1.70), (0.235, 0.245, 0.08), bevel=0.03)
        p.add("box", "Head", look.hair, (0, 0.10, 1.62), (0.235, 0.05, 0.18), bevel=0.02)
    elif look.hair_style == "long":
        p.add("box", "Head", look.hair, (0, 0.012, 1.70), (0.24, 0.25, 0.09), bevel=0.03)
        p.add("box", "Head", look.hair, (0, 0.10, 1.53), (0.25, 0.07, 0.34), bevel=0.03)
    elif look.hair_style == "cap":
        p.add("cylinder", "Head", look.hair, (0, 0.0, 1.72), (0.25, 0.26, 0.07), segments=12)
        p.add("box", "Head", look.hair, (0, -0.16, 1.695), (0.20, 0.12, 0.02), bevel=0.005)
    # Arms and hands.
    for side, s in (("Left", 1), ("Right", -1)):
        p.add("sphere", side + "UpperArm", look.shirt, (s * 0.20 * w, 0, 1.34), (0.12, 0.12, 0.12), segments=8)
        p.add("cylinder", side + "UpperArm", look.shirt, (s * 0.20 * w, 0.0, 1.21), (0.095, 0.095, 0.27))
        p.add("cylinder", side + "LowerArm", look.skin, (s * 0.205 * w, 0.0, 0.97), (0.075, 0.075, 0.25))
        p.add("box", side + "Hand", look.skin, (s * 0.205 * w, 0.0, 0.80), (0.06, 0.09, 0.11), bevel=0.02)
    for extra in look.extras:
        extra(look, p.add)
    # Arms sit where the shoulder bones are: move the arm bones' parts with the width.
    body = p.build(look.name + "Body")
    body.parent = arm
    mod = body.modifiers.new("Armature", "ARMATURE")
    mod.object = arm
    return body


def build_character(look):
    """A fresh scene with the rig and the body of `look`; returns the armature object."""
    reset_scene()
    arm = build_armature("Armature")
    if look.width != 1.0:
        # Wider bodies carry their shoulders and hips out with them.
        bpy.context.view_layer.objects.active = arm
        bpy.ops.object.mode_set(mode="EDIT")
        for b in arm.data.edit_bones:
            if any(k in b.name for k in ("Arm", "Hand", "Leg", "Foot", "Toes", "Shoulder")):
                b.head.x *= look.width
                b.tail.x *= look.width
        bpy.ops.object.mode_set(mode="OBJECT")
    build_body(look, arm)
    return arm


class ClipBuilder:
    """Keys one action on the rig. Rotations are (swing, side, twist) degrees in rest axes: swing
    about x (positive: forward for limbs, forward bend for the trunk and head), side about y, twist
    about z; `move` offsets a bone (the hips) in metres in rest axes (x left, y back, z up)."""

    def __init__(self, arm, name, seconds, loop=True):
        self.arm = arm
        self.name = name
        self.frames = max(1, round(seconds * FPS))
        self.loop = loop
        self.action = bpy.data.actions.new(name)
        arm.animation_data_create()
        arm.animation_data.action = self.action
        self.keys = {}  # (bone, frame) -> (rotation, offset)

    def _rest_rotation(self, bone):
        return self.arm.data.bones[bone].matrix_local.to_quaternion()

    def key(self, frame, bone, swing=0.0, side=0.0, twist=0.0, move=(0, 0, 0)):
        self.keys[(bone, frame)] = ((swing, side, twist), move)

    def key_cycle(self, bone, phases, swing=0.0, side=0.0, twist=0.0, move=(0, 0, 0), offset=0.0):
        """Keys a smooth loop: value(t) = amplitude * sin(2 pi (t + offset)) at `phases` samples."""
        for i in range(phases + 1):
            t = i / phases
            k = math.sin(2 * math.pi * (t + offset))
            frame = round(t * self.frames)
            self.key(frame, bone, swing * k, side * k, twist * k, tuple(m * k for m in move))

    def finish(self):
        """Writes the keys; every keyed bone gets its rest rotation where it has no key."""
        arm = self.arm
        for (bone, frame), ((swing, side, twist), move) in sorted(self.keys.items(), key=lambda kv: kv[0][1]):
            pb = arm.pose.bones[bone]
            rest = self._rest_rotation(bone)
            # Forward is -y: a forward swing of a limb hanging down turns it about -x.
            delta = (Quaternion((0, 0, 1), math.radians(twist)) @ Quaternion((0, 1, 0), math.radians(side)) @
                     Quaternion((1, 0, 0), math.radians(-swing)))
            pb.rotation_quaternion = rest.inverted() @ delta @ rest
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=bone)
            if any(move):
                pb.location = rest.inverted() @ Vector(move)
                pb.keyframe_insert("location", frame=frame, group=bone)
        for fc in self.action.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = "BEZIER"
        track = arm.animation_data.nla_tracks.new()
        track.name = self.name
        strip = track.strips.new(self.name, 0, self.action)
        strip.name = self.name
        arm.animation_data.action = None
        # Rest pose again before the next clip is keyed.
        for pb in arm.pose.bones:
            pb.rotation_quaternion = (1, 0, 0, 0)
            pb.location = (0, 0, 0)
        return self.action


def clip_idle(arm):
    c = ClipBuilder(arm, "Idle", 3.0)
    c.key_cycle("Chest", 6, swing=1.5)
    c.key_cycle("Spine", 6, swing=0.8)
    c.key_cycle("Head", 6, swing=-2.0, side=1.5, offset=0.25)
    for side, s in (("Left", 1), ("Right", -1)):
        c.key_cycle(side + "UpperArm", 6, swing=2.0, side=-3.0 * s, offset=0.1)
        c.key_cycle(side + "LowerArm", 6, swing=3.0, offset=0.1)
    c.key_cycle("Hips", 6, move=(0, 0, 0.006))
    return c.finish()


def _locomotion(arm, name, seconds, speed, leg, knee, arm_swing, elbow, bob, lean):
    """A walk or run cycle that travels `speed` m/s forward (root motion on the hips)."""
    c = ClipBuilder(arm, name, seconds)
    steps = 8
    travel = speed * seconds
    for i in range(steps + 1):
        t = i / steps
        frame = round(t * c.frames)
        ph = 2 * math.pi * t
        # Left leg forward at the start; the right one half a cycle later.
        c.key(frame, "Hips", twist=4 * math.sin(ph), move=(0, -travel * t, -bob * abs(math.cos(ph))))
        c.key(frame, "Spine", swing=lean, twist=-3 * math.sin(ph))
        c.key(frame, "Chest", twist=-5 * math.sin(ph))
        c.key(frame, "Head", swing=-lean * 0.6, twist=4 * math.sin(ph))
        for side, sgn in (("Left", 1), ("Right", -1)):
            swing = leg * math.sin(ph) * sgn
            # The knee bends most while the leg swings through (moving forward).
            through = max(0.0, math.cos(ph) * sgn)
            c.key(frame, side + "UpperLeg", swing=swing)
            c.key(frame, side + "LowerLeg", swing=-(knee * through + 6))
            c.key(frame, side + "Foot", swing=-swing * 0.3)
            c.key(frame, side + "UpperArm", swing=-arm_swing * math.sin(ph) * sgn)
            c.key(frame, side + "LowerArm", swing=elbow + 0.4 * elbow * math.sin(ph) * -sgn)
    return c.finish()


def clip_walk(arm):
    return _locomotion(arm, "Walk", 1.0, speed=1.4, leg=26, knee=40, arm_swing=22, elbow=15, bob=0.03, lean=3)


def clip_run(arm):
    return _locomotion(arm, "Run", 0.66, speed=3.6, leg=42, knee=85, arm_swing=40, elbow=70, bob=0.06, lean=12)


def clip_talk(arm):
    c = ClipBuilder(arm, "Talk", 2.0)
    c.key_cycle("Head", 8, swing=6, offset=0.0)
    c.key_cycle("Neck", 8, side=3, offset=0.3)
    c.key_cycle("Chest", 8, twist=4, offset=0.1)
    # The right hand gestures, the left rests; both forearms raised a little.
    c.key_cycle("RightUpperArm", 8, swing=12, side=6, offset=0.2)
    for i in range(9):
        t = i / 8
        frame = round(t * c.frames)
        k = math.sin(2 * math.pi * (t + 0.2))
        c.key(frame, "RightLowerArm", swing=55 + 20 * k, twist=-15 * k)
        c.key(frame, "LeftLowerArm", swing=20 + 4 * k)
        c.key(frame, "RightHand", side=10 * k)
    c.key_cycle("Hips", 8, move=(0, 0, 0.004))
    return c.finish()


def add_standard_clips(arm):
    """Idle, Walk, Run, Talk."""
    return [clip_idle(arm), clip_walk(arm), clip_run(arm), clip_talk(arm)]


def export_glb(path):
    """Writes the scene as .glb: meshes, vertex colours, skins, one animation per NLA track."""
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.export_scene.gltf(
        filepath=str(path),
        export_format="GLB",
        export_yup=True,
        export_apply=False,
        export_colors=True,
        export_skins=True,
        export_morph=True,
        export_animations=True,
        export_nla_strips=True,
        export_force_sampling=True,
        export_frame_step=2,
        export_def_bones=False,
        export_current_frame=False,
        export_extras=False,
    )
