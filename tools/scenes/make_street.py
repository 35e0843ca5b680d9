#!/usr/bin/env python3
"""Writes the street around the shop, the gameplay scene's environment, into assets/scenes/Street.scene:
grass, the road with parked cars, the pavement with lamps and trees, the neighbouring houses and the
fences along the edge of the playable area, and the people walking along the pavement over its
navigation mesh. It holds no gameplay: the gameplay scene keeps the ground and the invisible walls
it plays on, and its EnvironmentSceneLoadManager loads this scene on top of it."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from uikit import obj, write_scene  # noqa: E402
from gameplay_shop import FACE_LEFT, FACE_RIGHT, TURN, box_collider, model  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
# The playable area: fences stand on these lines (the gameplay scene's "WorldBounds" match them).
X_EDGE, Z_FRONT, Z_BACK = 30.0, -18.0, 14.0
ROAD_Z, PAVEMENT_Z = -13.0, -8.0


def ground():
    return obj("Grass", [], [model("Grass", "Ground", (0, -0.005, 0))])


def road():
    pieces = [model("Road", "Road", (0, 0.003, ROAD_Z))]
    cars = [
        model("ParkedCarRed", "CarRed", (-9.0, 0, ROAD_Z + 2.2), components=[box_collider((0, 0.8, 0), (4, 1.6, 1.8))]),
        model("ParkedCarBlue", "CarBlue", (11.0, 0, ROAD_Z + 2.2), TURN, [box_collider((0, 0.8, 0), (4, 1.6, 1.8))]),
        model("ParkedCarMint", "CarMint", (20.0, 0, ROAD_Z - 2.2), TURN, [box_collider((0, 0.8, 0), (4, 1.6, 1.8))]),
    ]
    return obj("Road", [], pieces + cars)


def pavement():
    # Its kerb (the model's front) faces the road.
    pieces = [model("Pavement", "Pavement", (0, 0, PAVEMENT_Z), TURN)]
    lamps = [model(f"Lamp{k}", "StreetLamp", (x, 0, -6.9), TURN, [box_collider((0, 1.9, 0), (0.3, 3.8, 0.3))])
             for k, x in enumerate((-6.5, 6.5, -20, 20))]
    trees = [model(f"Tree{k}", "Tree", (x, 0, -6.5), components=[box_collider((0, 1.0, 0), (0.3, 2.0, 0.3))])
             for k, x in enumerate((-9, 9, -24, 24))]
    return obj("Pavement", [], pieces + lamps + trees)


def houses():
    # Neighbours either side of the shop, fronts towards the street.
    spots = [("HouseLeft", "HouseBlue", -16), ("HouseRight", "HouseYellow", 16), ("HouseFarRight", "HousePink", 26)]
    out = [model(name, file, (x, 0, 2), TURN, [box_collider((0, 2.8, 0), (8, 5.6, 8))]) for name, file, x in spots]
    # Across the road, beyond the fence: the view out of the shop's door.
    for k, (file, x) in enumerate((("HousePink", -14), ("HouseBlue", -2), ("HouseYellow", 10), ("HouseBlue", 22))):
        out.append(model(f"HouseAcross{k}", file, (x, 0, Z_FRONT - 6)))
    out += [model(f"TreeAcross{k}", "Tree", (x, 0, Z_FRONT - 2.5)) for k, x in enumerate((-20, -8, 4, 16, 28))]
    return obj("Houses", [], out)


def fences():
    """Picket fences along the edges of the playable area; the invisible walls of the gameplay
    scene stand on the same lines, so these only show where the world ends."""
    out = []
    piece = 8.0
    n = int(2 * X_EDGE / piece) + 1
    for i in range(n):
        x = min(-X_EDGE + piece / 2 + piece * i, X_EDGE - piece / 2)
        out.append(model(f"Front{i}", "Fence", (x, 0, Z_FRONT)))
        out.append(model(f"Back{i}", "Fence", (x, 0, Z_BACK), TURN))
    m = int((Z_BACK - Z_FRONT) / piece)
    for j in range(m):
        z = Z_FRONT + piece / 2 + piece * j
        out.append(model(f"Left{j}", "Fence", (-X_EDGE, 0, z), FACE_RIGHT))
        out.append(model(f"Right{j}", "Fence", (X_EDGE, 0, z), FACE_LEFT))
    return obj("Fences", [], out)


# The walkway along the pavement (lamps and trees stand on its shop side) and the passers-by on it:
# they go round, east along the kerb side and west along the shop side, pausing at the ends.
WALK_X = 26.0
LANES = (-8.75, -7.25)  # eastward, westward
STOPS = [(-WALK_X, 0), (WALK_X, 0), (WALK_X, 1), (-WALK_X, 1)]  # walked in this order, round and round
PASSERS_BY = [  # model, start x, lane, seconds at each stop
    ("Customer3", -18.0, 0, 2.0),
    ("Customer4", 4.0, 1, 1.0),
    ("Customer5", 15.0, 0, 3.0),
    ("Customer6", -6.0, 1, 1.5),
]


def navigation():
    """The pavement's navigation mesh, built from the ground of the gameplay scene and the lamps and
    trees on it when this scene starts."""
    # The delivery pallet of the gameplay scene (at x -3, z -7.6) gets boxes stacked on it: walked round.
    pallet = obj("DeliveryKeepOut", [{"type": "NavMeshObstacle", "size": [1.8, 1.2, 1.8]}],
                 transform={"position": [-3.0, 0.6, -7.6]})
    return obj("Navigation", [{"type": "NavMeshSurface", "agentRadius": 0.35, "agentHeight": 1.8, "cellSize": 0.1,
                               "center": [0, 1, PAVEMENT_Z], "size": [2 * WALK_X + 4, 4, 3.2]}], [pallet])


def passer_by(k, file, x, lane, wait):
    """A character with its own rigid body and capsule, walked by an AIController over the mesh (its
    agent on a child) and a PasserBy that sends it round the stops."""
    z = LANES[lane]
    # Feet on the slabs, 10 cm above the ground; the rig faces a quarter turn left of the root.
    body = model("Body", file, (0, 0.1, 0), (0, -90, 0), id=f"pbBody{k}")
    body["overrides"] = [{"type": "Animator", "controller": "Walker", "applyRootMotion": False},
                         {"path": "Armature", "transform": {"rotation": [0, 90, 0]}}]
    return obj(f"PasserBy{k}", [
        {"type": "Rigidbody", "mass": 60, "constraints": "FreezeRotation"},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Grounder", "GroundCheckOffset": [[0, 0, 0.12], [0, 0, -0.12]]},
        {"type": "Kel_CharacterController", "m_Character": {"ref": f"pbBody{k}", "component": "Animator"},
         "UseRootMotion": False, "m_WalkMovementSpeed": 1.2, "m_Grounder": {"ref": f"passerBy{k}", "component": "Grounder"},
         "GroundMask": 1},
        {"type": "AIController", "StoppingDistance": 0.6},
        {"type": "PasserBy", "Stops": [{"ref": f"pbStop{i}"} for i in range(len(STOPS))],
         "FirstStop": 1 if lane == 0 else 3, "Wait": wait},
    ], [body, obj("Agent", [{"type": "NavMeshAgent", "speed": 0.7, "radius": 0.3}])],
        id=f"passerBy{k}", transform={"position": [x, 0, z], "rotation": [0, 90 if lane == 0 else -90, 0]})


def passers_by():
    stops = [obj(f"Stop{i}", [], transform={"position": [x, 0, LANES[lane]]}, id=f"pbStop{i}")
             for i, (x, lane) in enumerate(STOPS)]
    return obj("PassersBy", [], [passer_by(k, *p) for k, p in enumerate(PASSERS_BY)] + [obj("Stops", [], stops)])


def street():
    return {
        "scene": "Street",
        "objects": [ground(), road(), pavement(), houses(), fences(), navigation(), passers_by()],
    }


if __name__ == "__main__":
    write_scene(os.path.join(ROOT, "Street.scene"),
                "The street around the shop: the gameplay scene's environment, loaded on top of it.", street())
    print("wrote Street.scene")
