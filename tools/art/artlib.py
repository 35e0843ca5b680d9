"""Shared helpers of the Blender art scripts: palette materials, bevelled low-poly primitives
built into one mesh per part, named points, ambient occlusion baked into vertex colours, and glTF
export into assets/models/.

Coordinates are the model's own: x to the viewer's right when looking at its front, y up, z out of
the front towards the viewer, metres. The front ends up facing +Z in the exported file (Blender's
-Y), the origin at the base centre. Run inside Blender: `blender -b --factory-startup -P make_family.py`.
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import palette  # noqa: E402
import textures  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "models")

# Model space -> Blender space: a proper rotation (x, y, z) -> (x, -z, y).
_B = Matrix(((1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))
_B_INV = _B.inverted()
AO_DISTANCE = 1.2  # metres


def V(x, y, z):
    return Vector((x, -z, y))


def model_matrix(loc=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    """A transform given in model space (Euler degrees XYZ about the model axes), as a Blender matrix."""
    r = Euler([math.radians(a) for a in rot], "XYZ").to_matrix().to_4x4()
    s = Matrix.Diagonal((scale[0], scale[1], scale[2], 1))
    t = Matrix.Translation(Vector(loc))
    return _B @ t @ r @ s @ _B_INV


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 24
    scene.cycles.use_denoising = False
    scene.cycles.seed = 7
    # Occlusion looks this far: corners, contact points and the undersides of things darken, while
    # the middle of a wall inside the shop stays lit (the default 10 m would shade a whole room).
    world = bpy.data.worlds.new("Bake")
    world.light_settings.distance = AO_DISTANCE
    scene.world = world


def material(name):
    m = bpy.data.materials.get(name)
    if m:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    # Exported as single-sided: closed shapes never show their insides, and drawing back faces
    # would double the fill work on a software rasteriser.
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    r, g, b = palette.linear(name)
    bsdf.inputs["Base Color"].default_value = (r, g, b, 1)
    bsdf.inputs["Roughness"].default_value = 0.3 if name in palette.GLOSSY else 0.8
    alpha = palette.TRANSPARENT.get(name)
    if alpha is not None:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    return m


class Part:
    """One mesh under construction: primitives are added into a single bmesh, each face carrying
    the palette material it was made with. `build()` turns it into an object."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.mats = []

    def _mat(self, name):
        if name not in self.mats:
            self.mats.append(name)
        return self.mats.index(name)

    def _merge(self, tmp, mat, matrix, smooth):
        """Copies a finished primitive from its own bmesh into the part, transformed."""
        idx = self._mat(mat)
        tmp.verts.ensure_lookup_table()
        tmp.verts.index_update()
        verts = [self.bm.verts.new(matrix @ v.co) for v in tmp.verts]
        for f in tmp.faces:
            try:
                nf = self.bm.faces.new([verts[v.index] for v in f.verts])
            except ValueError:
                continue
            nf.material_index = idx
            nf.smooth = smooth
        tmp.free()
        return self

    @staticmethod
    def _bevel(tmp, width, segments, edges=None):
        if width <= 0:
            return
        bmesh.ops.bevel(tmp, geom=list(tmp.edges) if edges is None else edges, offset=width, segments=segments,
                        profile=0.5, affect="EDGES", clamp_overlap=True)

    def box(self, size, loc=(0, 0, 0), mat="Oak", bevel=0.015, segments=1, rot=(0, 0, 0), smooth=False):
        """A box of `size` (x, y, z) centred on `loc`."""
        tmp = bmesh.new()
        bmesh.ops.create_cube(tmp, size=1.0)
        # Scale first so the bevel width is in metres.
        bmesh.ops.scale(tmp, vec=Vector((size[0], size[2], size[1])), verts=tmp.verts)
        self._bevel(tmp, min(bevel, min(size) * 0.45), segments)
        return self._merge(tmp, mat, model_matrix(loc, rot), smooth)

    def cylinder(self, radius, height, loc=(0, 0, 0), mat="Steel", segments=12, radius_top=None, bevel=0.01,
                 bevel_segments=1, rot=(0, 0, 0), smooth=True, caps=True):
        """An upright cylinder (or cone) standing on `loc`."""
        tmp = bmesh.new()
        top = radius if radius_top is None else radius_top
        bmesh.ops.create_cone(tmp, cap_ends=caps, cap_tris=False, segments=segments, radius1=radius,
                              radius2=top, depth=height)
        bmesh.ops.translate(tmp, vec=Vector((0, 0, height / 2)), verts=tmp.verts)
        if caps and bevel > 0:
            rim = [e for e in tmp.edges if len(e.link_faces) == 2
                   and (abs(e.link_faces[0].normal.z) > 0.99) != (abs(e.link_faces[1].normal.z) > 0.99)]
            self._bevel(tmp, min(bevel, height * 0.3, min(radius, top if top > 0 else radius) * 0.3),
                        bevel_segments, rim)
        return self._merge(tmp, mat, model_matrix(loc, rot), smooth)

    def sphere(self, radius, loc=(0, 0, 0), mat="Leaf", scale=(1, 1, 1), segments=10, rings=6, rot=(0, 0, 0),
               smooth=True):
        tmp = bmesh.new()
        bmesh.ops.create_uvsphere(tmp, u_segments=segments, v_segments=rings, radius=radius)
        return self._merge(tmp, mat, model_matrix(loc, rot, scale), smooth)

    def ico(self, radius, loc=(0, 0, 0), mat="Leaf", scale=(1, 1, 1), subdiv=1, rot=(0, 0, 0), smooth=False):
        tmp = bmesh.new()
        bmesh.ops.create_icosphere(tmp, subdivisions=subdiv, radius=radius)
        return self._merge(tmp, mat, model_matrix(loc, rot, scale), smooth)

    def grid(self, size, loc=(0, 0, 0), mat="Tile", cells=(1, 1), rot=(0, 0, 0)):
        """A flat rectangle in the x/z plane facing up, split into cells (so baked light has vertices)."""
        tmp = bmesh.new()
        bmesh.ops.create_grid(tmp, x_segments=cells[0], y_segments=cells[1], size=0.5)
        bmesh.ops.scale(tmp, vec=Vector((size[0], size[1], 1)), verts=tmp.verts)
        return self._merge(tmp, mat, model_matrix(loc, rot), False)

    def panel(self, outline, loc=(0, 0, 0), mat="Oak", rot=(0, 0, 0)):
        """A flat convex outline of (x, y) points, counter-clockwise, facing the front (+z) only:
        for things only ever seen from one side (fence pickets seen from inside the world)."""
        tmp = bmesh.new()
        tmp.faces.new([tmp.verts.new(V(x, y, 0)) for x, y in outline])
        return self._merge(tmp, mat, model_matrix(loc, rot), False)

    def prism(self, outline, depth, loc=(0, 0, 0), mat="Oak", rot=(0, 0, 0)):
        """A convex outline of (x, y) points, counter-clockwise, extruded `depth` along z about `loc`."""
        tmp = bmesh.new()
        front = [tmp.verts.new(V(x, y, depth / 2)) for x, y in outline]
        back = [tmp.verts.new(V(x, y, -depth / 2)) for x, y in outline]
        tmp.faces.new(front)
        tmp.faces.new(list(reversed(back)))
        n = len(outline)
        for i in range(n):
            j = (i + 1) % n
            tmp.faces.new([front[j], front[i], back[i], back[j]])
        bmesh.ops.recalc_face_normals(tmp, faces=tmp.faces)
        return self._merge(tmp, mat, model_matrix(loc, rot), False)

    def mesh(self, mesh, matrix, mat, smooth=False):
        """Appends the faces of a Blender mesh (text, curves) transformed by a Blender matrix."""
        tmp = bmesh.new()
        tmp.from_mesh(mesh)
        return self._merge(tmp, mat, matrix, smooth)

    def text(self, value, size, loc=(0, 0, 0), mat="Espresso", depth=0.02, rot=(0, 0, 0), font="bold", align="CENTER",
             resolution=1):
        """Printed or raised letters, facing the front (+z)."""
        curve = bpy.data.curves.new("text", "FONT")
        curve.body = value
        curve.size = size
        # Thin print is a flat front face only; raised letters get sides.
        flat = depth <= 0.006
        curve.extrude = 0 if flat else depth / 2
        curve.resolution_u = resolution
        curve.align_x = align
        curve.align_y = "CENTER"
        path = {"bold": "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"}.get(font)
        if path and os.path.exists(path):
            curve.font = bpy.data.fonts.load(path, check_existing=True)
        if flat:
            curve.fill_mode = "FRONT"
        obj = bpy.data.objects.new("text", curve)
        bpy.context.scene.collection.objects.link(obj)
        deps = bpy.context.evaluated_depsgraph_get()
        mesh = bpy.data.meshes.new_from_object(obj.evaluated_get(deps))
        # Text lies in Blender's x/y plane reading along +x: stand it up to face -y (the model's front).
        stand = Matrix.Rotation(math.radians(90), 4, "X")
        lift = Matrix.Translation(Vector((0, 0, depth / 2 if flat else 0)))
        self.mesh(mesh, model_matrix(loc, rot) @ stand @ lift, mat)
        bpy.data.objects.remove(obj)
        bpy.data.meshes.remove(mesh)
        return self

    def build(self, parent=None, loc=(0, 0, 0), rot=(0, 0, 0)):
        # A part named like its model's root node takes a suffix rather than a Blender ".001".
        name = self.name + "Mesh" if bpy.data.objects.get(self.name) else self.name
        mesh = bpy.data.meshes.new(name)
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=1e-5)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.mats:
            mesh.materials.append(material(m))
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.matrix_world = model_matrix(loc, rot)
        if parent is not None:
            obj.parent = parent
            obj.matrix_parent_inverse = Matrix.Identity(4)
            obj.matrix_basis = model_matrix(loc, rot)
        return obj


def point(name, loc=(0, 0, 0), parent=None, rot=(0, 0, 0)):
    """A named node: a place code looks up (slot, pan, carry point, spawn)."""
    e = bpy.data.objects.new(name, None)
    e.empty_display_size = 0.1
    bpy.context.scene.collection.objects.link(e)
    if parent is not None:
        e.parent = parent
    e.matrix_basis = model_matrix(loc, rot)
    return e


def root(name):
    """The model's root node at the origin; parts hang under it."""
    return point(name)


def bake_ao(strength=0.55, gradient=0.12, floor=None):
    """Bakes ambient occlusion of the whole scene into each mesh's "Color" attribute, scaled so a
    fully occluded corner keeps (1 - strength) of its colour, times a gentle bottom-to-top gradient.
    `floor` adds a ground plane at that height during the bake (contact shadows under props)."""
    scene = bpy.context.scene
    meshes = [o for o in scene.objects if o.type == "MESH"]
    ground = None
    if floor is not None:
        bpy.ops.mesh.primitive_plane_add(size=40, location=(0, 0, floor))
        ground = bpy.context.active_object
        ground.name = "__ground"
    for o in meshes:
        if not o.data.polygons or o.name.startswith("__"):
            continue
        # Per vertex, not per face corner: Blender 3.4's glTF export reads corner colours by vertex
        # index and scrambles them. Parts never share vertices, so a vertex has one palette colour.
        attr = o.data.color_attributes.new("Color", "BYTE_COLOR", "POINT")
        o.data.color_attributes.active_color = attr
        o.data.attributes.active_color = attr
        bpy.ops.object.select_all(action="DESELECT")
        o.select_set(True)
        bpy.context.view_layer.objects.active = o
        try:
            bpy.ops.object.bake(type="AO", target="VERTEX_COLORS")
        except RuntimeError as err:
            print("bake failed for", o.name, err)
            continue
        # Height gradient over the whole object.
        zs = [(o.matrix_world @ v.co).z for v in o.data.vertices]
        lo, hi = min(zs), max(zs)
        span = max(hi - lo, 1e-4)
        for v in o.data.vertices:
            ao = attr.data[v.index].color[0]
            z = (zs[v.index] - lo) / span
            k = (1 - strength + strength * ao) * (1 - gradient + gradient * z)
            attr.data[v.index].color = (k, k, k, 1)
        o.data.update()
    if ground is not None:
        bpy.data.objects.remove(ground)
    for o in meshes:
        if o.data.polygons and not o.name.startswith("__"):
            palette_colours(o)


def palette_colours(o):
    """Moves each face's palette colour into its vertex colours (times the baked light) and leaves
    one white "Palette" material for all opaque faces: a part is then one draw, not one per colour.
    See-through materials (glass) keep their own material and colour."""
    mesh = o.data
    attr = mesh.color_attributes.get("Color")
    if attr is None:
        attr = mesh.color_attributes.new("Color", "BYTE_COLOR", "CORNER")
        for d in attr.data:
            d.color = (1, 1, 1, 1)
        mesh.color_attributes.active_color = attr
    old = [m.name for m in mesh.materials]
    keep = ["Palette"] + [n for n in old if n in palette.TRANSPARENT]
    slots = []
    owner, tint = {}, {}
    for poly in mesh.polygons:
        name = old[poly.material_index] if poly.material_index < len(old) else "Palette"
        if name in palette.TRANSPARENT:
            slots.append(keep.index(name))
            continue
        tint[name] = palette.linear(name) if name in palette.COLORS else (1, 1, 1)
        for vi in poly.vertices:
            owner[vi] = name
        pattern = palette.PATTERN.get(name)
        slot_name = "Palette" + pattern if pattern else "Palette"
        if slot_name not in keep:
            keep.append(slot_name)
        slots.append(keep.index(slot_name))
    for vi, name in owner.items():
        c = attr.data[vi].color
        r, g, b = tint[name]
        attr.data[vi].color = (c[0] * r, c[1] * g, c[2] * b, 1)
    if 0 not in slots and len(keep) > 1:
        # Only see-through faces: no palette slot.
        keep.pop(0)
        slots = [i - 1 for i in slots]
    if any(n.startswith("Palette") and n != "Palette" for n in keep):
        project_uvs(o, [keep[s] for s in slots])
    mesh.materials.clear()
    for n in keep:
        mesh.materials.append(palette_material(n[len("Palette"):]) if n.startswith("Palette") else material(n))
    # Clearing the slots resets the faces' indices: set them once the slots exist again.
    for poly, slot in zip(mesh.polygons, slots):
        poly.material_index = slot
    # Python edits reach the exporter (which reads the evaluated mesh) only after an update.
    mesh.update()


def project_uvs(o, face_materials):
    """UVs for the detail textures: each face's position in metres (world space, so neighbouring
    parts line up) projected along its main axis, times its pattern's density."""
    mesh = o.data
    uv = mesh.uv_layers.get("UVMap") or mesh.uv_layers.new(name="UVMap")
    m = o.matrix_world
    rot = m.to_3x3()
    for poly, mat in zip(mesh.polygons, face_materials):
        pattern = mat[len("Palette"):] if mat.startswith("Palette") else ""
        k = textures.density(pattern) if pattern else 1.0
        n = rot @ poly.normal
        ax, ay, az = abs(n.x), abs(n.y), abs(n.z)
        for li in poly.loop_indices:
            p = m @ mesh.vertices[mesh.loops[li].vertex_index].co
            if az >= ax and az >= ay:  # floors, tops: grain along x
                u, v = p.x, p.y
            elif ax >= ay:  # side faces: grain along the depth
                u, v = p.y, p.z
            else:  # fronts and backs: grain along x
                u, v = p.x, p.z
            uv.data[li].uv = (u * k, v * k)


def detail_image(pattern):
    """The pattern's picture as a Blender image (generated, so the exporter writes it as a PNG)."""
    img = bpy.data.images.get("Detail" + pattern)
    if img:
        return img
    import numpy as np
    grey = textures.make(pattern)[::-1]  # Blender's rows run bottom-up
    img = bpy.data.images.new("Detail" + pattern, textures.SIZE, textures.SIZE, alpha=False)
    px = np.ones((textures.SIZE, textures.SIZE, 4), dtype=np.float32)
    # The picture is display values: Blender wants linear floats in a generated sRGB image.
    lin = np.where(grey <= 0.04045, grey / 12.92, ((grey + 0.055) / 1.055) ** 2.4)
    px[:, :, 0] = px[:, :, 1] = px[:, :, 2] = lin
    img.pixels.foreach_set(px.ravel())
    img.update()
    return img


def palette_material(pattern=""):
    """The white material whose faces take their colour from the vertex colours; with a pattern
    (textures.py) it also carries that detail texture, repeating."""
    name = "Palette" + pattern
    m = bpy.data.materials.get(name)
    if m:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (1, 1, 1, 1)
    bsdf.inputs["Roughness"].default_value = 0.8
    if pattern:
        tex = m.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = detail_image(pattern)
        tex.interpolation = "Linear"
        tex.extension = "REPEAT"
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return m


def action(obj, name, keys, path="rotation_euler", index=None):
    """Keyframes `path` of `obj` at (frame, value) pairs into an action called `name`."""
    obj.animation_data_create()
    act = bpy.data.actions.new(name)
    obj.animation_data.action = act
    for frame, value in keys:
        setattr(obj, path, value)
        obj.keyframe_insert(path, frame=frame, index=-1 if index is None else index)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "BEZIER"
    # Stash the action on an NLA track so the exporter writes it as its own clip by name.
    track = obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, int(keys[0][0]), act)
    obj.animation_data.action = None
    return act


def helpers(build):
    """Runs `build` for objects that only shade the bake (walls around a floor) and are not exported."""
    before = set(bpy.context.scene.objects)
    build()
    for o in bpy.context.scene.objects:
        if o not in before:
            o.name = "__" + o.name


def drop_helpers():
    for o in list(bpy.context.scene.objects):
        if o.name.startswith("__"):
            bpy.data.objects.remove(o)


def export(name):
    drop_helpers()
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".glb")
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=False, export_colors=True, export_apply=True,
        export_animations=True, export_morph=True, export_yup=True, export_cameras=False, export_lights=False,
        export_extras=False, export_nla_strips=True, export_force_sampling=False, export_materials="EXPORT")
    tris = sum(sum(len(p.vertices) - 2 for p in o.data.polygons) for o in bpy.context.scene.objects
               if o.type == "MESH")
    print(f"wrote assets/models/{name}.glb ({tris} triangles)")
    return tris


def aim_camera(scene, view, distance):
    """Adds the scene's camera looking at the middle of its meshes from `view` (yaw and pitch in
    degrees), `distance` times their bounding radius away. Returns the camera and that radius."""
    objs = [o for o in scene.objects if o.type == "MESH"]
    pts = [o.matrix_world @ Vector(c) for o in objs for c in o.bound_box]
    lo = Vector((min(p.x for p in pts), min(p.y for p in pts), min(p.z for p in pts)))
    hi = Vector((max(p.x for p in pts), max(p.y for p in pts), max(p.z for p in pts)))
    centre, radius = (lo + hi) / 2, max((hi - lo).length / 2, 0.05)
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    scene.collection.objects.link(cam)
    yaw, pitch = math.radians(view[0]), math.radians(view[1])
    d = radius * distance
    cam.location = centre + Vector((math.sin(yaw) * math.cos(pitch) * d, -math.cos(yaw) * math.cos(pitch) * d,
                                    math.sin(pitch) * d))
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    return cam, radius


def preview(path, view=(35, 30)):
    """Renders the model as the game would colour it (palette colour times baked light) into a PNG:
    the check on a model while the game cannot show it yet. Set ART_PREVIEW=folder to get one per model."""
    scene = bpy.context.scene
    for m in bpy.data.materials:
        nodes, links = m.node_tree.nodes, m.node_tree.links
        bsdf = nodes["Principled BSDF"]
        attr = nodes.new("ShaderNodeVertexColor")
        attr.layer_name = "Color"
        mix = nodes.new("ShaderNodeMixRGB")
        mix.blend_type = "MULTIPLY"
        mix.inputs[0].default_value = 1
        mix.inputs[1].default_value = bsdf.inputs["Base Color"].default_value
        links.new(attr.outputs["Color"], mix.inputs[2])
        links.new(mix.outputs[0], bsdf.inputs["Base Color"])
    cam, _ = aim_camera(scene, view, 2.6)
    cam.data.lens = 40
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3.0
    sun.rotation_euler = (math.radians(40), 0, math.radians(30))
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.55, 0.62, 0.7, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 0.6
    scene.world = world
    scene.render.resolution_x, scene.render.resolution_y = 480, 360
    scene.cycles.samples = 16
    scene.view_settings.view_transform = "Standard"
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def model(name, build, ao=True, floor=0.0, strength=0.55, view=(35, 30)):
    """Builds one model from an empty scene, bakes its light and writes assets/models/<name>.glb."""
    reset()
    build()
    if ao:
        bake_ao(strength=strength, floor=floor)
    tris = export(name)
    shots = os.environ.get("ART_PREVIEW")
    if shots:
        os.makedirs(shots, exist_ok=True)
        preview(os.path.join(shots, name + ".png"), view)
    return tris


def run(models):
    """Entry point of a family script: builds every (name, build) pair, or only those named after `--`."""
    wanted = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for entry in models:
        name, build = entry[0], entry[1]
        options = entry[2] if len(entry) > 2 else {}
        if wanted and name not in wanted:
            continue
        model(name, build, **options)
