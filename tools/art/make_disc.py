"""The morphing test disc: a round slab of dough-coloured clay with two shape keys, "Flat" (spread
thin and wide) and "Dome" (the middle raised), and a clip "Spread" that flattens it and back.
Run: blender -b --factory-startup -P tools/art/make_disc.py"""

import math
import os
import sys

import bpy
import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models", "MorphDisc.glb")

rig.reset_scene()
RINGS, SEGMENTS = 4, 24
RADIUS, THICK = 0.15, 0.04

bm = bmesh.new()
# Concentric rings on top and bottom, so the shapes can move the middle and the rim apart.
top, bottom = [], []
centre_top = bm.verts.new((0, 0, THICK))
centre_bottom = bm.verts.new((0, 0, 0))
for r in range(1, RINGS + 1):
    rt, rb = [], []
    for s in range(SEGMENTS):
        a = 2 * math.pi * s / SEGMENTS
        rr = RADIUS * r / RINGS
        rt.append(bm.verts.new((rr * math.cos(a), rr * math.sin(a), THICK)))
        rb.append(bm.verts.new((rr * math.cos(a), rr * math.sin(a), 0)))
    top.append(rt)
    bottom.append(rb)
for s in range(SEGMENTS):
    n = (s + 1) % SEGMENTS
    bm.faces.new((centre_top, top[0][s], top[0][n]))
    bm.faces.new((centre_bottom, bottom[0][n], bottom[0][s]))
    for r in range(RINGS - 1):
        bm.faces.new((top[r][s], top[r + 1][s], top[r + 1][n], top[r][n]))
        bm.faces.new((bottom[r][s], bottom[r][n], bottom[r + 1][n], bottom[r + 1][s]))
    bm.faces.new((top[-1][s], bottom[-1][s], bottom[-1][n], top[-1][n]))
bmesh.ops.recalc_face_normals(bm, faces=bm.faces[:])
mesh = bpy.data.meshes.new("Disc")
bm.to_mesh(mesh)
bm.free()
disc = bpy.data.objects.new("Disc", mesh)
bpy.context.scene.collection.objects.link(disc)
for p in mesh.polygons:
    p.use_smooth = True

mat = bpy.data.materials.new("Dough")
mat.use_nodes = True
mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.88, 0.69, 0.39, 1)
mesh.materials.append(mat)

disc.shape_key_add(name="Basis")
flat = disc.shape_key_add(name="Flat")
dome = disc.shape_key_add(name="Dome")
for i, v in enumerate(mesh.vertices):
    x, y, z = v.co
    d = math.hypot(x, y) / RADIUS
    # Flat: twice as wide, a quarter as thick.
    flat.data[i].co = (x * 2.0, y * 2.0, z * 0.25)
    # Dome: the middle of the top rises, the rim stays.
    dome.data[i].co = (x, y, z + (0.05 * (1 - d * d) if z > 0 else 0))

# The clip keys the shape weights: flat in one second, back in the next.
key = mesh.shape_keys
key.animation_data_create()
action = bpy.data.actions.new("Spread")
key.animation_data.action = action
for frame, value in ((0, 0.0), (30, 1.0), (60, 0.0)):
    flat.value = value
    flat.keyframe_insert("value", frame=frame)
    dome.value = 0.0
    dome.keyframe_insert("value", frame=frame)
track = key.animation_data.nla_tracks.new()
track.name = "Spread"
track.strips.new("Spread", 0, action)
key.animation_data.action = None
flat.value = 0.0

rig.export_glb(os.path.abspath(OUT))
print("wrote", os.path.abspath(OUT))
