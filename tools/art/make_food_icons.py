"""Icons rendered from the food models: the burger and the pizza as the menus and the HUD show
them, written to assets/textures/Icons/Burger.png and Pizza.png (256x256, transparent, with the
Espresso outline the drawn icons have). Builds each model as its family script does, bakes its
light, renders it with Cycles from above at three quarters and outlines it with ImageMagick.
Run: blender -b --factory-startup -P tools/art/make_food_icons.py [-- Burger]"""

import math
import os
import subprocess
import sys
import tempfile

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402
import make_food  # noqa: E402
import make_pizza  # noqa: E402
import palette  # noqa: E402

OUT = os.path.join(A.ROOT, "assets", "textures", "Icons")
SIZE = 256
ICONS = [("Burger", make_food.burger, (20, 28)), ("Pizza", make_pizza.pizza, (10, 50))]


def colour_by_vertex():
    """The game's colouring in Cycles: each material's base colour times the baked vertex colours."""
    for m in bpy.data.materials:
        nodes, links = m.node_tree.nodes, m.node_tree.links
        bsdf = nodes["Principled BSDF"]
        attr = nodes.new("ShaderNodeVertexColor")
        attr.layer_name = "Color"
        mix = nodes.new("ShaderNodeMixRGB")
        mix.blend_type = "MULTIPLY"
        mix.inputs[0].default_value = 1
        tex = next((n for n in nodes if n.type == "TEX_IMAGE"), None)
        if tex is not None:
            links.new(tex.outputs["Color"], mix.inputs[1])
        else:
            mix.inputs[1].default_value = bsdf.inputs["Base Color"].default_value
        links.new(attr.outputs["Color"], mix.inputs[2])
        links.new(mix.outputs[0], bsdf.inputs["Base Color"])


def render(path, view):
    scene = bpy.context.scene
    colour_by_vertex()
    cam, radius = A.aim_camera(scene, view, 6)
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = radius * 1.5
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3.2
    sun.rotation_euler = (math.radians(35), 0, math.radians(25))
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = tuple(palette.linear("Cream")) + (1,)
    bg.inputs[1].default_value = 0.7
    scene.world = world
    scene.render.film_transparent = True
    scene.render.resolution_x = scene.render.resolution_y = SIZE * 2
    scene.render.image_settings.color_mode = "RGBA"
    scene.cycles.samples = 48
    scene.view_settings.view_transform = "Standard"
    raw = os.path.join(tempfile.mkdtemp(), "raw.png")
    scene.render.filepath = raw
    bpy.ops.render.render(write_still=True)
    # Down to size, then an Espresso rim: the alpha grown by a few pixels, behind the picture.
    line = palette.hex_of("Espresso")
    subprocess.run([
        "convert", raw, "-resize", f"{SIZE - 12}x{SIZE - 12}", "-gravity", "center", "-background", "none",
        "-extent", f"{SIZE}x{SIZE}",
        "(", "+clone", "-alpha", "extract", "-morphology", "Dilate", "Disk:5", "-background", line,
        "-alpha", "shape", ")", "+swap", "-compose", "over", "-composite",
        "-depth", "8", "-define", "png:exclude-chunks=date,time", "-strip", path], check=True)
    print("wrote", os.path.relpath(path, A.ROOT))


def main():
    wanted = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    os.makedirs(OUT, exist_ok=True)
    for name, build, view in ICONS:
        if wanted and name not in wanted:
            continue
        A.reset()
        build()
        A.bake_ao(floor=0.0)
        A.drop_helpers()
        render(os.path.join(OUT, name + ".png"), view)


if __name__ == "__main__":
    main()
