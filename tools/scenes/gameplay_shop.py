"""The shop of the gameplay scene as placed models: the building, floor and ceiling, the service
counter with the till and the hand-over spot, the kitchen (grill, burger station, dispensers,
sauces), the shelf unit, the pizza corner and the customers' tables. Each object keeps the name
the scene code knows; colliders sit on the placed object, the look comes from assets/models/.

Shop frame: the doorway is in the front wall at z = -5 (the street side), the kitchen along the
back wall at z = +4, the shelves on the right wall (x = +6). A model faces +z, so a prop that
faces the street or the customers is turned 180 degrees."""

from uikit import obj

TURN = (0, 180, 0)
FACE_RIGHT = (0, 90, 0)   # model front towards +x
FACE_LEFT = (0, -90, 0)   # model front towards -x


def t(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(pos), "rotation": list(rot), "scale": list(scale)}


def model(name, file, pos=(0, 0, 0), rot=(0, 0, 0), components=(), children=(), id=None, **extra):
    """An instance of assets/models/<file>.glb, with extra components (colliders) and children."""
    o = {"model": f"models/{file}.glb", "name": name, "transform": t(pos, rot)}
    if id:
        o["id"] = id
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def box_collider(center, size):
    return {"type": "BoxCollider", "center": list(center), "size": list(size)}


def wall(name, pos, size):
    """An invisible collider; the building model is what is seen."""
    return obj(name, [{"type": "BoxCollider"}], transform=t(pos, scale=size))


def point(name, pos, id=None):
    return obj(name, [], transform=t(pos), id=id)


def structure():
    return [
        model("Building", "ShopBuilding", rot=TURN),
        model("Floor", "ShopFloor", (0, 0.1, 0), TURN, [box_collider((0, -0.05, 0), (12, 0.1, 10))]),
        model("Ceiling", "ShopCeiling", rot=TURN),
        wall("BackWall", (0, 1.6, 5), (12, 3.2, 0.2)),
        wall("LeftWall", (-6, 1.6, 0), (0.2, 3.2, 10)),
        wall("RightWall", (6, 1.6, 0), (0.2, 3.2, 10)),
        # The front wall leaves a doorway in the middle.
        wall("FrontWallLeft", (-3.75, 1.6, -5), (4.5, 3.2, 0.2)),
        wall("FrontWallRight", (3.75, 1.6, -5), (4.5, 3.2, 0.2)),
        wall("FrontWallTop", (0, 2.85, -5), (3, 0.7, 0.2)),
        wall("Roof", (0, 3.3, 0), (12.6, 0.25, 10.6)),
        room(),
    ]


def room():
    """What the renderer needs of the building to leave out what its walls hide: the box through
    the middle of the walls, from the ground to the roof, and the doorway and the two windows
    in the front wall (the building model's openings)."""
    openings = [{"center": [0, 1.25, -5], "size": [3.0, 2.5, 0.2]}]
    openings += [{"center": [x, 1.6, -5], "size": [2.7, 1.4, 0.2]} for x in (-3.65, 3.65)]
    return obj("ShopRoom", [{"type": "CullingRoom", "center": [0, 1.6, 0], "size": [12, 3.2, 10],
                             "openings": openings}])


def service():
    """The counter where customers order, the hand-over spot and the till."""
    return [
        model("Counter", "Counter", (0, 0, -1.5), TURN, [box_collider((0, 0.55, 0), (5, 1.1, 0.9))]),
        obj("CounterTarget", [], transform=t((0, 1.2, -1.5)), id="counterTarget"),
        model("Till", "Till", (1.8, 1.1, -1.5), components=[box_collider((0, 0.15, 0), (0.5, 0.3, 0.42))]),
        model("DeliverySpot", "DeliveryCounter", (-1.2, 1.1, -1.5), TURN),
    ]


def kitchen():
    """Grill, burger station with its sauces, and the dispensers on a side table by the left wall."""
    return [
        model("Grill", "Grill", (-3.5, 0, 3.8), TURN, [box_collider((0, 0.5, 0), (2.2, 1.0, 1.0))]),
        point("GrillPlate", (-3.5, 1.06, 3.8)),
        model("BurgerStation", "BurgerStation", (-0.5, 0, 3.8), TURN, [box_collider((0, 0.5, 0), (2.6, 1.0, 1.0))]),
        point("Board", (-0.5, 1.04, 3.8)),
        model("KetchupBottle", "KetchupBottle", (0.5, 1.0, 3.9)),
        model("MayoBottle", "MayoBottle", (0.75, 1.0, 3.9)),
        model("DispenserTable", "BurgerStation", (-5.4, 0, 1.5), FACE_RIGHT, [box_collider((0, 0.5, 0), (2.6, 1.0, 1.0))]),
        model("PattyDispenser", "DispenserPatty", (-5.45, 1.0, 0.7), FACE_RIGHT,
              [box_collider((0, 0.35, 0), (0.5, 0.7, 0.5))]),
        model("CheeseDispenser", "DispenserCheese", (-5.45, 1.0, 1.5), FACE_RIGHT,
              [box_collider((0, 0.35, 0), (0.5, 0.7, 0.5))]),
        model("SpinachDispenser", "DispenserSpinach", (-5.45, 1.0, 2.3), FACE_RIGHT,
              [box_collider((0, 0.35, 0), (0.5, 0.7, 0.5))]),
    ]


def shelves():
    """The shelf unit along the right wall, facing into the room; its boards' tops are at 0.4, 0.95
    and 1.5 m, where the stocking slots sit."""
    return model("Shelves", "Shelves", (5.4, 0, 0.5), FACE_LEFT, [box_collider((0, 0.95, -0.36), (3.2, 1.9, 0.08))])


def pizza_corner():
    top = 1.0
    return [
        model("PizzaTable", "PizzaTable", (3.2, 0, 3.9), TURN, [box_collider((0, 0.5, 0), (2.4, 1.0, 1.1))]),
        model("Mixer", "Mixer", (2.35, top, 4.05), TURN),
        model("Flour", "Flour", (2.85, top, 4.25), TURN),
        model("Water", "Water", (3.12, top, 4.25), TURN),
        model("Oil", "Oil", (3.34, top, 4.25), TURN),
        model("ToppingTray", "ToppingTray", (3.9, top, 4.2), TURN),
        model("Dough", "Dough", (3.1, top, 3.65), TURN),
        model("RollingPin", "RollingPin", (3.65, top, 3.6), (0, 160, 0)),
        model("SauceBowl", "SauceBowl", (4.15, top, 3.65), TURN),
        model("Ladle", "Ladle", (4.3, top, 3.75), (0, 200, 0)),
        model("Oven", "Oven", (5.2, 0, 3.9), TURN, [box_collider((0, 0.9, 0), (1.1, 1.8, 1.1))]),
    ]


def seating():
    out = []
    for k, x in enumerate((-3.5, 3.5)):
        out.append(model(f"Table{k + 1}", "Table", (x, 0, -3.2), components=[box_collider((0, 0.4, 0), (1.2, 0.8, 1.2))],
                         children=[
                             model("ChairA", "Chair", (-0.85, 0, 0), FACE_RIGHT),
                             model("ChairB", "Chair", (0.85, 0, 0), FACE_LEFT),
                         ]))
    return out


def shop():
    return obj("Shop", [], [*structure(), *service(), *kitchen(), shelves(), *pizza_corner(), *seating()],
               transform=t())
