#!/usr/bin/env python3
"""Runs every scene generator (tools/scenes/make_*.py) into a temporary folder and compares what
they write with the committed files in assets/scenes/. Exit status 1, naming each stale or missing
file, when any differs: edit the generator, run it, and commit both."""

import filecmp
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "scenes"))


def main():
    stale = []
    with tempfile.TemporaryDirectory() as out:
        for script in sorted(glob.glob(os.path.join(HERE, "make_*.py"))):
            env = dict(os.environ, BC_SCENE_OUT=out)
            run = subprocess.run([sys.executable, script], env=env, capture_output=True, text=True)
            if run.returncode != 0:
                stale.append(f"{os.path.basename(script)} failed:\n{run.stderr}")
        for made in sorted(glob.glob(os.path.join(out, "*.scene"))):
            committed = os.path.join(SCENES, os.path.basename(made))
            if not os.path.exists(committed):
                stale.append(f"assets/scenes/{os.path.basename(made)} is not committed")
            elif not filecmp.cmp(made, committed, shallow=False):
                stale.append(f"assets/scenes/{os.path.basename(made)} differs from what its generator writes")
    for line in stale:
        print(line)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
