"""Small tileable detail textures that break up flat colour: wood grain, plaster, brick, speckled
stone, fabric weave, food crumb, brushed metal and road grit. Each is a grey-to-white picture
(mean about 0.9, never above 1) that the game multiplies with a face's palette colour and baked
light, so a surface keeps its palette hue and only gains grain. 128x128, seeded, the same bytes on
every run; numpy only, so the patterns can be made (and looked at) outside Blender too:
    python3 tools/art/textures.py OUT_DIR   writes one PNG per pattern through ImageMagick.

`PATTERNS` maps each pattern to its picture maker and its density (repeats per metre): a face's
UVs are its position in metres times the density, projected along its main axis (artlib)."""

import numpy as np

SIZE = 128


def _value_noise(rng, cells_u, cells_v, size=SIZE):
    """Tileable smooth noise in [0, 1]: a random grid of cells_u x cells_v, bilinearly wrapped."""
    grid = rng.random((cells_v, cells_u))
    u = np.arange(size) * cells_u / size
    v = np.arange(size) * cells_v / size
    u0, v0 = np.floor(u).astype(int), np.floor(v).astype(int)
    fu, fv = u - u0, v - v0
    fu, fv = fu * fu * (3 - 2 * fu), fv * fv * (3 - 2 * fv)
    u1, v1 = (u0 + 1) % cells_u, (v0 + 1) % cells_v
    a = grid[np.ix_(v0, u0)]
    b = grid[np.ix_(v0, u1)]
    c = grid[np.ix_(v1, u0)]
    d = grid[np.ix_(v1, u1)]
    fu, fv = fu[None, :], fv[:, None]
    return (a * (1 - fu) + b * fu) * (1 - fv) + (c * (1 - fu) + d * fu) * fv


def _fbm(rng, base, octaves=4, stretch=(1, 1)):
    out = np.zeros((SIZE, SIZE))
    amp, total = 1.0, 0.0
    for k in range(octaves):
        cells = base * 2 ** k
        out += amp * _value_noise(rng, min(SIZE, cells * stretch[0]), min(SIZE, cells * stretch[1]))
        total += amp
        amp *= 0.5
    return out / total


def _fit(x, lo, hi):
    """Rescales x so its range is [lo, hi]."""
    x = (x - x.min()) / max(x.max() - x.min(), 1e-6)
    return lo + (hi - lo) * x


def wood(rng):
    # Grain lines running along u, bent by slow noise, with finer fibres between them.
    v = np.arange(SIZE)[:, None] / SIZE
    bend = _fbm(rng, 2, 3)
    rings = 0.5 + 0.5 * np.sin((v * 9 + bend * 1.6) * 2 * np.pi)
    fibres = _fbm(rng, 4, 3, stretch=(1, 8))
    return _fit(0.35 * rings ** 2 + 0.65 * fibres, 0.8, 1.0)


def plaster(rng):
    return _fit(0.6 * _fbm(rng, 8, 4) + 0.4 * rng.random((SIZE, SIZE)), 0.86, 1.0)


def brick(rng):
    # Four courses per tile, bricks of half the tile's width, every other course offset by a quarter.
    rows, per_row = 4, 2
    y = np.arange(SIZE)[:, None] * rows / SIZE
    x = np.arange(SIZE)[None, :] * per_row / SIZE
    course = np.floor(y).astype(int) % rows
    xs = x + (course % 2) * 0.5
    col = np.floor(xs).astype(int) % per_row
    tone = rng.random((rows, per_row))[course, col]
    fy, fx = y - np.floor(y), xs - np.floor(xs)
    mortar = (fy < 0.1) | (fx < 0.05)
    face = 0.82 + 0.12 * tone + 0.1 * _fbm(rng, 8, 3)
    return np.clip(np.where(mortar, 0.72 + 0.05 * rng.random((SIZE, SIZE)), face), 0, 1.0)


def speckle(rng):
    base = _fbm(rng, 8, 4)
    dots = (rng.random((SIZE, SIZE)) > 0.93) * rng.random((SIZE, SIZE))
    return _fit(base - 0.8 * dots + 0.25 * rng.random((SIZE, SIZE)), 0.76, 1.0)


def fabric(rng):
    u = np.arange(SIZE)[None, :] / SIZE
    v = np.arange(SIZE)[:, None] / SIZE
    weave = np.sin(u * 32 * 2 * np.pi) * np.sin(v * 32 * 2 * np.pi)
    return _fit(0.3 * weave + _fbm(rng, 4, 4) + 0.25 * rng.random((SIZE, SIZE)), 0.84, 1.0)


def crumb(rng):
    pores = _fbm(rng, 16, 3)
    pores = np.where(pores < 0.38, pores - 0.25, pores)
    return _fit(pores + 0.6 * _fbm(rng, 4, 3), 0.74, 1.0)


def brushed(rng):
    return _fit(_fbm(rng, 2, 5, stretch=(1, 16)) + 0.3 * rng.random((SIZE, SIZE)), 0.86, 1.0)


def grit(rng):
    return _fit(_fbm(rng, 8, 4) + 0.8 * rng.random((SIZE, SIZE)), 0.72, 1.0)


def leafy(rng):
    veins = _fbm(rng, 4, 4, stretch=(1, 4))
    return _fit(veins + 0.5 * _fbm(rng, 16, 2), 0.72, 1.0)


# name: (maker, repeats per metre)
PATTERNS = {
    "Wood": (wood, 1.5),
    "Plaster": (plaster, 1.0),
    "Brick": (brick, 1.6),
    "Speckle": (speckle, 1.5),
    "Fabric": (fabric, 2.0),
    "Crumb": (crumb, 6.0),
    "Brushed": (brushed, 1.5),
    "Grit": (grit, 1.0),
    "Leafy": (leafy, 3.0),
}


def make(name):
    """The pattern as a SIZE x SIZE array of grey values in [0, 1], first row at the top. The dark
    end is pulled a quarter of the way up to white, so a textured surface stays close to its
    palette brightness (the grain only ever darkens)."""
    maker, _ = PATTERNS[name]
    rng = np.random.default_rng(sorted(PATTERNS).index(name) + 11)
    return np.clip(1.0 - (1.0 - maker(rng)) * 0.75, 0.0, 1.0)


def density(name):
    return PATTERNS[name][1]


def main(argv):
    import os
    import subprocess
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    for name in PATTERNS:
        grey = (make(name) * 255 + 0.5).astype(np.uint8)
        path = os.path.join(out, name + ".png")
        subprocess.run(["convert", "-size", f"{SIZE}x{SIZE}", "-depth", "8", "gray:-", path], input=grey.tobytes(),
                       check=True)
        print("wrote", path, "mean", round(float(grey.mean()) / 255, 3))


if __name__ == "__main__":
    import sys
    main(sys.argv[1:])
