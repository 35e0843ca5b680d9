#!/usr/bin/env python3
"""Prints what a .glb holds: nodes, meshes with their attributes, morph targets, materials, clips
and triangle counts. Usage: glbinfo.py FILE.glb ..."""

import json
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, _, _ = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67:
        raise ValueError(f"{path}: not a glb")
    length, kind = struct.unpack_from("<II", data, 12)
    return json.loads(data[20:20 + length])


def main(paths):
    for path in paths:
        g = read(path)
        acc = g.get("accessors", [])
        tris = 0
        print(path)
        for m in g.get("meshes", []):
            for p in m["primitives"]:
                if "indices" in p:
                    tris += acc[p["indices"]]["count"] // 3
            attrs = sorted(m["primitives"][0]["attributes"])
            targets = m.get("extras", {}).get("targetNames", [])
            print(f"  mesh {m.get('name')}: {len(m['primitives'])} primitives {attrs} morphs {targets}")
        print("  nodes", [n.get("name") for n in g.get("nodes", [])])
        print("  materials", [m.get("name") for m in g.get("materials", [])])
        print("  clips", [a.get("name") for a in g.get("animations", [])])
        print("  triangles", tris)


if __name__ == "__main__":
    main(sys.argv[1:])
