#!/usr/bin/env python3
"""Offscreen screenshots of the gameplay scene from fixed viewpoints, for looking at the art:
    tools/art/shots.py OUT_DIR [WxH] [view ...]
Copies assets/ to a temporary folder, places the player at each view with the HUD and the day's
script switched off, renders with build/release/burgercorner and prints the flat-block measure.
A developer's tool, not part of the game."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
GAME = os.path.join(ROOT, "build", "release", "burgercorner")

# name: (player position, yaw degrees, camera pitch degrees)
VIEWS = {
    "street": ((0.0, 0.1, -13.5), 0, -4),
    "counter": ((0.6, 0.1, 0.2), 180, 12),
    "kitchen": ((-2.0, 0.1, 1.2), 0, 14),
    "dispensers": ((-3.2, 0.1, 1.5), -90, 18),
    "pizza": ((3.2, 0.1, 2.0), 10, 24),
    "shelves": ((3.0, 0.1, 0.5), 90, 8),
    "door": ((0.0, 0.1, 2.5), 180, 2),
    "till": ((1.6, 0.1, 0.4), 180, 8),
    "people": ((0.0, 0.1, 0.6), 180, 4),
}
# Extra models a view places first: (model, position, yaw).
EXTRAS = {
    "till": [("Customer3", (1.8, 0.1, -2.4), 0)],
    "people": [(f"Customer{k + 1}", (-3.0 + k * 1.0, 0.1, -3.0), 0) for k in range(6)] + [("Owner", (3.6, 0.1, -3.0), 0)],
}


def read_scene(path):
    with open(path) as f:
        lines = [ln for ln in f if not ln.lstrip().startswith("//")]
    return json.loads("".join(lines))


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    return None


def main(argv):
    out = os.path.abspath(argv[0])
    size = argv[1] if len(argv) > 1 and "x" in argv[1] else "1280x720"
    views = [v for v in argv[1:] if v in VIEWS] or list(VIEWS)
    os.makedirs(out, exist_ok=True)
    tmp = tempfile.mkdtemp()
    try:
        assets = os.path.join(tmp, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        scene_path = os.path.join(assets, "scenes", "GamePlay.scene")
        for view in views:
            pos, yaw, pitch = VIEWS[view]
            scene = read_scene(os.path.join(ROOT, "assets", "scenes", "GamePlay.scene"))
            objs = scene["objects"]
            for name in ("HUD Canvas", "ActivityManager", "GamePlayManager"):
                o = find(objs, name)
                if o:
                    o["active"] = False
            player = find(objs, "Player")
            player["transform"]["position"] = list(pos)
            player["transform"]["rotation"] = [0, yaw, 0]
            cam_root = player["children"][0]
            cam_root.setdefault("transform", {})["rotation"] = [pitch, 0, 0]
            for k, (file, p, rot) in enumerate(EXTRAS.get(view, [])):
                # With the soft shadow the game's customers carry.
                objs.append({"model": f"models/{file}.glb", "name": f"Shot{k} {file}",
                             "transform": {"position": list(p), "rotation": [0, rot, 0]},
                             "components": [{"type": "BlobShadow", "radius": 0.36, "strength": 0.5}]})
            with open(scene_path, "w") as f:
                json.dump(scene, f)
            shot = os.path.join(out, f"{view}-{size}.png")
            data = tempfile.mkdtemp()
            subprocess.run([GAME, "--offscreen", "--window", size, "--scene", "GamePlay", "--seconds", "1.2",
                            "--data-dir", data, "--screenshot", f"1.0:{shot}"],
                           env=dict(os.environ, BC_ASSETS_DIR=assets), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
            shutil.rmtree(data, ignore_errors=True)
            subprocess.run([sys.executable, os.path.join(HERE, "flatblocks.py"), shot], check=False)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1:])
