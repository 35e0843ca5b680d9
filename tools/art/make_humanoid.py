"""The test humanoid on the shared rig: default look, Idle / Walk / Run / Talk.
Run: blender -b --factory-startup -P tools/art/make_humanoid.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rig  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models", "Humanoid.glb")

arm = rig.build_character(rig.Look(name="Humanoid"))
rig.add_standard_clips(arm)
rig.export_glb(os.path.abspath(OUT))
print("wrote", os.path.abspath(OUT))
