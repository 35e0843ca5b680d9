#!/usr/bin/env python3
"""Measures how much of a screenshot is flat colour: the share of 8x8-pixel blocks whose pixels all
lie within 2 steps of each other in every channel, and the share of pixels with a channel at 254
or above (clipped). Usage: flatblocks.py [--skip-top N] [--skip-bottom N] shot.png ...

Reads the PNG through ImageMagick's `convert` so it needs no Python packages."""

import subprocess
import sys


def measure(path, skip_top=0, skip_bottom=0):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True).stdout
    w, h = (int(v) for v in size.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    flat = total = white = 0
    for by in range(skip_top // 8, (h - skip_bottom) // 8):
        for bx in range(w // 8):
            lo = [255, 255, 255]
            hi = [0, 0, 0]
            for y in range(by * 8, by * 8 + 8):
                row = (y * w + bx * 8) * 3
                for x in range(8):
                    p = row + x * 3
                    for c in range(3):
                        v = raw[p + c]
                        if v < lo[c]:
                            lo[c] = v
                        if v > hi[c]:
                            hi[c] = v
            total += 1
            if max(hi[c] - lo[c] for c in range(3)) <= 2:
                flat += 1
    for p in range(0, len(raw), 3):
        if max(raw[p], raw[p + 1], raw[p + 2]) >= 254:
            white += 1
    return flat / max(total, 1), white / max(w * h, 1)


def main(argv):
    skip_top = skip_bottom = 0
    paths = []
    i = 0
    while i < len(argv):
        if argv[i] == "--skip-top":
            skip_top = int(argv[i + 1])
            i += 2
        elif argv[i] == "--skip-bottom":
            skip_bottom = int(argv[i + 1])
            i += 2
        else:
            paths.append(argv[i])
            i += 1
    for path in paths:
        flat, white = measure(path, skip_top, skip_bottom)
        print(f"{path}: flat 8x8 blocks {flat * 100:.1f} %, clipped pixels {white * 100:.2f} %")


if __name__ == "__main__":
    main(sys.argv[1:])
