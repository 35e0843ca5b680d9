"""The restaurant's service in the gameplay scene: customers and their walk-in and walk-out paths,
the order system, the kitchen (patty stack, pan, flip prompt, cheese and spinach, the burger
station), the burger box, the delivery counter, the cash, the celebration, the day summary on the
outcome panels, and the day tuning of the service days.

make_gameplay.py places what objects() returns and then calls wire(scene), which adds this module's
fields and listeners to objects other modules own (the coordinator, the scene-event container,
the activities, the outcome panels). Ids and names here are what other scene code refers to."""

from uikit import call, label, obj, rect

INTERACTABLE, HELD, IGNORE_RAY = 6, 7, 2

BUN, BUN_DARK, PATTY_RAW, PATTY_HALF, PATTY_DONE = "#e8a84c", "#c98a36", "#d9777a", "#b5653f", "#6e3b1f"
KETCHUP, MAYO, CHEESE, LETTUCE = "#d63a2f", "#fbf3da", "#ffc93c", "#5dbb46"
STEEL, STEEL_DARK, MINT, TOMATO, MUSTARD, ESPRESSO, CREAM = (
    "#b8c2cc", "#6b7785", "#5cc8a8", "#e8553d", "#f4b63f", "#3b2a2f", "#fff3dc")
BOX_PAPER, BOX_STRIPE, MONEY, MONEY_DARK = "#f6d39a", "#e8553d", "#7ccf6b", "#3f8f4a"

# Where the kitchen is (gameplay_shop: grill at x -3.5 and burger station at x -0.5 along the back
# wall, tops at y 1.0; the dispensers on the side table by the left wall; the counter top at 1.1).
PAN = (-3.05, 1.04, 3.85)          # the grill model's pan (its node Pan/PanPoint)
BOARD = (-0.5, 1.03, 3.8)
PATTY_STACK = (-5.45, 1.0, 0.7)
CHEESE_STACK = (-5.45, 1.0, 1.5)
SPINACH_BOWL = (-5.45, 1.0, 2.3)
BUN_BASKET = (-1.5, 1.0, 3.7)       # on the burger station's table, left of the board: buns beyond the shelf's
COUNTER_DROP = (-1.2, 1.1, -1.5)   # the hand-over spot on the counter
CASH_SPOT = (1.05, 1.1, -1.72)     # by the till
ORDER_POINT = (1.05, 0.05, -2.45)   # in front of the till

# Customers come along the pavement, in through the door to the till, and leave the other way.
ENTRY = [(-9.0, 0.05, -8.6), (-1.2, 0.05, -8.2), (0.0, 0.05, -6.3), (0.2, 0.05, -4.3), (1.05, 0.05, -3.3), ORDER_POINT]
EXIT = [ORDER_POINT, (0.4, 0.05, -3.6), (0.0, 0.05, -5.2), (0.2, 0.05, -7.0), (6.0, 0.05, -8.6), (14.0, 0.05, -8.6)]

# The service days: (activity index, customers to serve, seconds a customer waits, hint).
SERVICE_DAYS = [
    (2, 4, 100.0, "Day 3: A busier day: four customers, and they are in a hurry. Stock the shelves first"),
    (3, 4, 150.0, "Day 4: The last day: serve four customers and the shop is yours. Stock the shelves first"),
]


def t(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(pos), "rotation": list(rot), "scale": list(scale)}


def mesh(name, pos, size, color, shape="box", rot=(0, 0, 0), id=None, active=True):
    return obj(name, [{"type": "MeshRenderer", "mesh": shape, "material": color}], transform=t(pos, rot, size),
               id=id, active=active)


def layered(o, layer):
    o["layer"] = layer
    return o


def glow(name, pos, radius, color=MINT, id=None, active=True):
    """A flat ring and a floating dot: the highlight of a station that wants the player."""
    return obj(name, [], [
        mesh("Ring", (0, 0, 0), (radius, 0.015, radius), color + "90", "cylinder"),
        mesh("Dot", (0, 0.45, 0), (0.09, 0.09, 0.09), color, "sphere"),
    ], transform=t(pos), id=id, active=active)


# --- customers ---------------------------------------------------------------------------------------

def path(name, points, id, color):
    return obj(name, [{"type": "WaypointPath", "debugColor": color}],
               [obj(f"P{i}", [], transform=t(p)) for i, p in enumerate(points)], id=id)


# The looks of the character models (tools/art/make_characters.py), one template per gender draw:
# CustomizorAi shows one of its template's looks on each customer. The owner's model is the owner's.
LOOKS = {0: ["Customer1", "Customer3", "Customer4", "Customer5"], 1: ["Customer2", "Customer6"]}
TIMER_HEIGHT = 1.98   # just over the tallest look's head, below the ceiling lamps seen from the counter


def look(root, name):
    # The rig looks along its -x: turned a quarter so the customer faces where it walks (+z). The
    # path moves the customer; the clips only animate the body.
    return {"model": f"models/{name}.glb", "name": name, "id": f"{root}{name}", "transform": t(), "active": False,
            "overrides": [{"type": "Animator", "controller": "Customer", "applyRootMotion": False},
                          {"path": "Armature", "transform": {"rotation": [0, 90, 0]}}]}


def waiting_timer(root):
    """The bar over the customer's head: a dark frame, the fill that shrinks with the patience left
    and a clock face. It turns to the camera so it reads from anywhere behind the counter: its +z
    points away from the viewer, so its face is on -z and its -x end (the clock) on the left."""
    return obj("Timer", [{"type": "FaceCamera"}], [
        mesh("Back", (0, 0, 0), (0.8, 0.17, 0.03), ESPRESSO),
        # Scaled along x by the share of waiting time left; its pivot is the bar's left end.
        obj("Fill", [], [mesh("Bar", (0.32, 0, 0), (0.64, 0.11, 0.02), MINT)], transform=t((-0.28, 0, -0.02)),
            id=f"{root}TimerFill"),
        mesh("Clock", (-0.38, 0, -0.02), (0.2, 0.03, 0.2), CREAM, "cylinder", rot=(90, 0, 0)),
        mesh("Hand", (-0.38, 0.035, -0.04), (0.025, 0.07, 0.01), ESPRESSO),
    ], transform=t((0, TIMER_HEIGHT, 0)), id=f"{root}Timer", active=False)


def customer(gender):
    """A customer template: the looks to draw from (each a character model with its animator
    playing "Walk", "Talk" and "Idle"), a blob shadow, a body the doors notice, and the waiting timer."""
    root = f"customer{gender}"
    looks = [look(root, name) for name in LOOKS[gender]]
    return {
        "name": f"Customer{gender}", "id": root, "tag": "Customer", "layer": IGNORE_RAY, "transform": t(),
        "components": [
            {"type": "PathFollower", "speed": 1.5, "orientation": "Yaw", "turnSpeed": 360},
            {"type": "AiHandler", "SpeedofAi": 1.5, "Moves": {"ref": root}, "CashTemplate": {"ref": "cashTemplate"},
             "Timer": {"ref": f"{root}Timer"}},
            {"type": "CustomizorAi", "Hairs": [], "Bodies": [{"ref": f"{root}{name}"} for name in LOOKS[gender]]},
            {"type": "BlobShadow", "radius": 0.38},
            # What the door volumes notice (a trigger: it pushes nobody and the aim ray passes it).
            {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.25, "height": 1.7, "center": [0, 0.85, 0]},
        ],
        "children": looks + [waiting_timer(root)],
    }


def customers():
    return [customer(0), customer(1)]


# --- kitchen -------------------------------------------------------------------------------------------

def patty_in_hand():
    # The patty is turned (0, 0, -90) in the hand and in the pan; its mesh is turned back so it lies flat.
    return layered(obj("Patty", [
        {"type": "BoxCollider", "size": [0.06, 0.26, 0.26]},
        {"type": "Rigidbody", "mass": 0.2, "isKinematic": True, "constraints": "FreezeRotation"},
        {"type": "CategoryDefiner", "ObjectCategory": "Cutlet"},
        {"type": "BlobShadow", "radius": 0.16},
        {"type": "CutletBaking", "Definer": {"ref": "pattyTemplate"}, "rb": {"ref": "pattyTemplate"},
         "colorBeforeBaking": PATTY_RAW, "MildBake": PATTY_HALF, "colorAfterBaking": PATTY_DONE},
    ], [mesh("Mesh", (0, 0, 0), (0.24, 0.05, 0.24), PATTY_RAW, "cylinder", rot=(0, 0, 90))],
        id="pattyTemplate"), HELD)


def cheese_in_hand():
    # Held at (90, 0, 0): the slice is turned back to lie flat.
    return layered(obj("Cheese Slice", [
        {"type": "BoxCollider", "size": [0.2, 0.2, 0.03]},
        {"type": "CategoryDefiner", "ObjectCategory": "Cheese"},
        {"type": "BlobShadow", "radius": 0.14},
    ], [mesh("Mesh", (0, 0, 0), (0.2, 0.02, 0.2), CHEESE, rot=(-90, 0, 0))], id="cheeseTemplate"), HELD)


def spinach_in_hand():
    return layered(obj("Spinach", [
        {"type": "BoxCollider", "size": [0.22, 0.05, 0.22]},
        {"type": "CategoryDefiner", "ObjectCategory": "Spinach"},
        {"type": "BlobShadow", "radius": 0.14},
    ], [mesh("Leaf", (0, 0, 0), (0.22, 0.03, 0.2), LETTUCE, "sphere"),
        mesh("Leaf2", (0.03, 0.015, 0.02), (0.18, 0.025, 0.16), "#4aa23a", "sphere")], id="spinachTemplate"), HELD)


def bun_in_hand():
    return layered(obj("Bun", [
        {"type": "BoxCollider", "size": [0.22, 0.1, 0.22]},
        {"type": "CategoryDefiner", "ObjectCategory": "Buns"},
        {"type": "BlobShadow", "radius": 0.15},
    ], [mesh("Mesh", (0, 0, 0), (0.2, 0.1, 0.2), BUN, "sphere")], id="bunTemplate"), HELD)


def burger_box():
    return layered(obj("Burger Box", [
        {"type": "BoxCollider", "size": [0.34, 0.2, 0.3], "center": [0, 0.1, 0]},
        {"type": "CategoryDefiner", "ObjectCategory": "Order"},
        {"type": "BurGerNowDeliver", "Category": {"ref": "burgerBoxTemplate"}},
        {"type": "BlobShadow", "radius": 0.24},
    ], [
        mesh("Box", (0, 0.08, 0), (0.32, 0.16, 0.28), BOX_PAPER),
        mesh("Lid", (0, 0.175, 0), (0.33, 0.03, 0.29), BOX_PAPER),
        mesh("Stripe", (0, 0.1, -0.142), (0.33, 0.04, 0.005), BOX_STRIPE),
        mesh("Logo", (0, 0.192, 0), (0.12, 0.005, 0.12), BOX_STRIPE, "cylinder"),
    ], id="burgerBoxTemplate"), INTERACTABLE)


def cash():
    return layered(obj("Cash", [
        {"type": "BoxCollider", "size": [0.36, 0.18, 0.26], "center": [0, 0.06, 0]},
        {"type": "CategoryDefiner", "ObjectCategory": "cash"},
        {"type": "BlobShadow", "radius": 0.2},
        {"type": "Outline", "color": MUSTARD, "width": 4},
        {"type": "PickCash", "Definer": {"ref": "cashTemplate"}, "Outline": {"ref": "cashTemplate"},
         "Hud": {"ref": "cashMarker"}},
    ], [
        mesh("Notes", (0, 0.02, 0), (0.26, 0.04, 0.14), MONEY),
        mesh("Band", (0, 0.02, 0), (0.05, 0.045, 0.145), MONEY_DARK),
        mesh("Coin", (0.17, 0.01, 0.06), (0.07, 0.02, 0.07), MUSTARD, "cylinder"),
        obj("Marker", [], [mesh("Dot", (0, 0, 0), (0.08, 0.08, 0.08), MUSTARD, "sphere")], transform=t((0, 0.35, 0)),
            id="cashMarker"),
    ], id="cashTemplate"), INTERACTABLE)


def dispenser(name, pos, category, pieces, template, id, size=(0.58, 0.8, 0.58), top=0.71):
    """A stack the burger needs from, on the dispenser model at `pos`: the pieces show on top of it,
    the top one goes into the hand. Its aim target wraps the model's own collider."""
    piece_objs = [obj(f"Piece{i}", [], [p], id=f"{id}Piece{i}", transform=t((0, top, 0))) for i, p in enumerate(pieces)]
    return layered(obj(name, [
        {"type": "BoxCollider", "size": list(size), "center": [0, size[1] * 0.5 - 0.02, 0]},
        {"type": "CategoryDefiner", "ObjectCategory": category},
        {"type": "CutletPick", "Definer": {"ref": id}, "Cutlets": [{"ref": f"{id}Piece{i}"} for i in range(len(pieces))],
         "NewCutletInHand": {"ref": template}},
    ], piece_objs, transform=t(pos), id=id), INTERACTABLE)


def kitchen():
    # Each burger takes a patty and a slice off these stacks for good: enough for the busiest day
    # with a couple of customers lost on the way.
    patties = [mesh("Patty", (0, 0.02 + 0.045 * i, 0), (0.22, 0.04, 0.22), PATTY_RAW, "cylinder") for i in range(7)]
    cheeses = [mesh("Slice", (0, 0.01 + 0.022 * i, 0), (0.2, 0.018, 0.2), CHEESE, rot=(0, 9 * i, 0)) for i in range(7)]
    bowl = [mesh("Bowl", (0, 0.04, 0), (0.28, 0.08, 0.28), STEEL, "cylinder")] + [
        mesh("Leaves", (0, 0.1 + 0.02 * i, 0), (0.22 - 0.03 * i, 0.04, 0.2 - 0.03 * i), LETTUCE, "sphere") for i in range(3)]
    buns = [mesh("Basket", (0, 0.04, 0), (0.36, 0.08, 0.3), "#b9834f")] + [
        mesh("Bun", (-0.08 + 0.16 * (i % 2), 0.12 + 0.07 * (i // 2), -0.05 + 0.1 * (i % 2)), (0.15, 0.08, 0.15), BUN, "sphere")
        for i in range(4)]
    frying = obj("Frying Station", [
        {"type": "BoxCollider", "size": [0.7, 0.2, 0.62], "center": [0, 0.08, 0]},
        {"type": "FryingMaker", "Positions": {"ref": "panPoint"}, "Particles": {"ref": "fryingGlow"}},
    ], [
        obj("PanPoint", [], transform=t((0, 0.075, 0)), id="panPoint"),
        glow("Glow", (0, 0.03, 0), 0.75, id="fryingGlow"),
    ], transform=t(PAN), id="fryingStation", active=False)
    frying = layered(frying, INTERACTABLE)
    # What a flipped patty falls back onto: the pan's floor.
    pan_floor = obj("Pan Floor", [{"type": "BoxCollider"}], transform=t((PAN[0], PAN[1] + 0.04, PAN[2]), scale=(0.5, 0.02, 0.5)))
    flip = obj("Flip Prompt", [
        {"type": "FlipMe"},
        {"type": "EventTriggers", "OnEnableEvent": [call("flipPrompt", "AssignEvents", "FlipMe")]},
    ], [
        mesh("Arrow", (0, 0, 0), (0.16, 0.16, 0.16), TOMATO, "sphere"),
        mesh("Ring", (0, 0, 0), (0.34, 0.02, 0.34), TOMATO + "b0", "cylinder", rot=(90, 0, 0)),
    ], transform=t((PAN[0], PAN[1] + 0.7, PAN[2])), id="flipPrompt", active=False)
    layers = [
        mesh("Bun", (0, 0.035, 0), (0.26, 0.07, 0.26), BUN, "cylinder", id="layerBun", active=False),
        mesh("Ketchup", (0, 0.074, 0), (0.23, 0.012, 0.23), KETCHUP, "cylinder", id="layerKetchup", active=False),
        mesh("Mayo", (0, 0.086, 0), (0.22, 0.012, 0.22), MAYO, "cylinder", id="layerMayo", active=False),
        mesh("Patty", (0, 0.112, 0), (0.25, 0.045, 0.25), PATTY_DONE, "cylinder", id="layerPatty", active=False),
        mesh("Cheese", (0, 0.14, 0), (0.25, 0.012, 0.25), CHEESE, rot=(0, 45, 0), id="layerCheese", active=False),
        mesh("Spinach", (0, 0.155, 0), (0.28, 0.02, 0.27), LETTUCE, "sphere", id="layerSpinach", active=False),
    ]
    # One guide per stage: the ghost of what comes next; stage 6 points at the top bun.
    guide_specs = [("Bun", BUN, 0.035, 0.07), ("Ketchup", KETCHUP, 0.08, 0.02), ("Mayo", MAYO, 0.09, 0.02),
                   ("Patty", PATTY_DONE, 0.115, 0.05), ("Cheese", CHEESE, 0.14, 0.02), ("Spinach", LETTUCE, 0.155, 0.03),
                   ("Top", BUN, 0.21, 0.09)]
    guides = [mesh(f"Guide{n}", (0, y, 0), (0.3, h, 0.3), c + "55", "cylinder", id=f"guide{i}", active=False)
              for i, (n, c, y, h) in enumerate(guide_specs)]
    station = layered(obj("Burger Station", [
        {"type": "BoxCollider", "size": [1.1, 0.3, 0.6], "center": [0, 0.12, 0]},
        {"type": "CookSponsor", "BurgerComplete": {"ref": "burgerOnBoard"},
         "Burger_needs": [{"ref": x} for x in ("layerBun", "layerKetchup", "layerMayo", "layerPatty", "layerCheese",
                                               "layerSpinach")],
         "BurgerTop": {"ref": "burgerTop"}, "BurgerTopAnimator": {"ref": "burgerTop"}, "Hud": {"ref": "stationMarker"},
         "BurgerBox": {"ref": "burgerBoxTemplate"}, "BurgerSpawnPos": {"ref": "boxSpawn"},
         "BottleParentContainer": {"ref": "bottleHolder"}, "Partiles": {"ref": "stationGlow"},
         "Renderes": [{"ref": f"guide{i}"} for i in range(len(guides))]},
    ], [
        obj("Burger", [], layers + [
            mesh("Top", (0, 0.21, 0), (0.26, 0.09, 0.26), BUN, "sphere", id="burgerTop", active=False),
        ], id="burgerOnBoard"),
        obj("Guides", [], guides),
        obj("Marker", [], [mesh("Arrow", (0, 0, 0), (0.12, 0.12, 0.12), MUSTARD, "sphere")], transform=t((0, 0.7, 0)),
            id="stationMarker"),
        glow("Glow", (0, 0.01, 0), 0.7, MUSTARD, id="stationGlow"),
        obj("BoxSpawn", [], id="boxSpawn"),
        # Bottles squeeze upside down over the bun.
        obj("BottleHolder", [], transform=t((0, 0.42, 0), (180, 0, 0)), id="bottleHolder"),
    ], transform=t(BOARD), id="burgerStation", active=False), INTERACTABLE)
    return obj("Kitchen Service", [], [
        dispenser("Patty Stack", PATTY_STACK, "Cutlet", patties, "pattyTemplate", "pattyStack"),
        dispenser("Cheese Stack", CHEESE_STACK, "Cheese", cheeses, "cheeseTemplate", "cheeseStack"),
        dispenser("Spinach Bowl", SPINACH_BOWL, "Spinach", bowl, "spinachTemplate", "spinachBowl"),
        dispenser("Bun Basket", BUN_BASKET, "Buns", buns, "bunTemplate", "bunBasket", size=(0.4, 0.25, 0.34), top=0.0),
        frying, pan_floor, flip, station,
    ])


def counter():
    give = layered(obj("Delivery Counter", [
        {"type": "BoxCollider", "size": [0.75, 0.24, 0.7], "center": [0, 0.12, 0]},
        {"type": "GiveOrder", "BurgerPlace": {"ref": "burgerPlace"}, "particles": {"ref": "counterGlow"}},
    ], [
        obj("BurgerPlace", [], transform=t((0, 0.01, 0)), id="burgerPlace"),
        glow("Glow", (0, 0.01, 0), 0.65, id="counterGlow"),
    ], transform=t(COUNTER_DROP), id="deliveryCounter", active=False), INTERACTABLE)
    return obj("Counter Service", [], [give, obj("CashPosition", [], transform=t(CASH_SPOT), id="cashPosition")])


def celebration():
    bursts = []
    for i, (x, color) in enumerate([(-1.6, MUSTARD), (0.0, TOMATO), (1.6, MINT)]):
        bursts.append(obj(f"Burst{i}", [{
            "type": "ParticleSystem", "duration": 1.2, "loop": False, "startLifetime": 1.6, "startSpeed": 4.5,
            "startSize": 0.09, "startColor": color, "gravityModifier": 0.45, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 70}], "shape": "Cone", "shapeAngle": 35, "shapeRadius": 0.2,
            "simulationSpace": "World",
        }], transform=t((x, 2.4, -2.2), (-90, 0, 0)), active=False, id=f"confetti{i}"))
    return obj("Celebration", [
        {"type": "ConfettiPlayer", "particles": [{"ref": f"confetti{i}"} for i in range(3)],
         "Focusing": {"ref": "celebrationFocus"}},
    ], bursts, id="celebration", active=False)


def celebration_focus():
    return obj("CelebrationFocus", [{
        "type": "CameraFocus", "FocusTimer": 4, "EndManually": True, "VirtualCameraFocus": {"ref": "celebrationCam"},
        "BlendModeStart": {"style": "EaseInOut", "time": 0.8}, "BlendModeEnd": {"style": "EaseInOut", "time": 0.8},
    }], [
        obj("CelebrationCam", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 55,
                                "lookAt": {"ref": "celebrationTarget"}}], id="celebrationCam",
            transform=t((-1.8, 2.5, 1.6))),
        obj("Target", [], transform=t((0.6, 1.3, -2.6)), id="celebrationTarget"),
    ], id="celebrationFocus")


def managers():
    return [
        obj("OrderSystem", [{"type": "OrderSystem", "TotalCanBeTake": 3, "StrikeRate": 3, "BurgerNumbers": 1,
                             "WaitingTime": 250}], id="orderSystem"),
        obj("CookManager", [{"type": "CookManager", "SponsersofCooking": [{"ref": "burgerStation"}],
                             "bakingTrigger": {"ref": "fryingStation"}, "FlipTrigger": {"ref": "flipPrompt"}}],
            id="cookManager"),
    ]


def objects():
    return [
        *managers(),
        path("CustomerEntry", ENTRY, "entryPath", "#5cc8a8"),
        path("CustomerExit", EXIT, "exitPath", "#e8553d"),
        obj("Customers", [], [obj("Spawn", [], transform=t(ENTRY[0], (0, 90, 0)), id="customerSpawn")],
            id="customersParent"),
        kitchen(),
        counter(),
        celebration(),
        celebration_focus(),
        obj("Service Templates", [], customers() + [patty_in_hand(), cheese_in_hand(), spinach_in_hand(), bun_in_hand(),
                                                    burger_box(), cash()], active=False),
    ]


# --- wiring into objects of other modules ----------------------------------------------------------------

def _walk(objs):
    for o in objs:
        yield o
        yield from _walk(o.get("children", []))


def _component(scene, type_name):
    for o in _walk(scene["objects"]):
        for c in o.get("components", []):
            if c.get("type") == type_name:
                yield o, c


def _by_id(scene, id):
    for o in _walk(scene["objects"]):
        if o.get("id") == id:
            return o
    raise KeyError(id)


def wire(scene):
    for _, gm in _component(scene, "GamePlayManager"):
        gm.update({
            "AiData": [
                {"GenderNumber": g, "Ai_SpawnPos": {"ref": "customerSpawn"}, "AiGender": {"ref": f"customer{g}"},
                 "ParentPos": {"ref": "customersParent"}} for g in (0, 1)],
            "ManagerPathForEntering": {"ref": "entryPath"},
            "For_EXisting": {"ref": "exitPath"},
            "FinalCounterTrigger": {"ref": "deliveryCounter"},
            "FryingTrigger": {"ref": "fryingStation"},
            "Cash_Position": {"ref": "cashPosition"},
        })
    manager = next(o for o in _walk(scene["objects"]) if o.get("name") == "ActivityManager")
    manager.setdefault("id", "activityManager")
    for _, events in _component(scene, "AllEventContainer"):
        events["OnReachAiGiveOrder"] = [call("orderSystem", "OrderHasCome", "OrderSystem")]
        events["CompleteLevelevent"] = [
            call("celebration", "SetActive", argument=True),
            call("celebrationFocus", "Focus", "CameraFocus"),
            call(manager["id"], "NexActivityUnlock", "ActivityManager"),
            call(manager["id"], "CurrentActivityComplete", "ActivityManager"),
        ]
        events["FailingEvents"] = [call("gamePlayManager", "FailCall", "GamePlayManager")]
    # Each service day says which end-of-day text it shows: the last day sells the shop.
    for k in (0, 2, 3):
        act = _by_id(scene, f"activity{k}")["components"][0]
        act["OnComplete"] = [call("gamePlayManager", "DisPlayCompleteLevelText", "GamePlayManager", k != 3)]
    for k, target, patience, hint in SERVICE_DAYS:
        act = _by_id(scene, f"activity{k}")["components"][0]
        act["OnInit"] = [
            call("orderSystem", "SetDayTarget", "OrderSystem", target),
            call("orderSystem", "SetWaitingTime", "OrderSystem", patience),
            call("hud", "HandleHint", "UIManager", hint),
            call("gamePlayManager", "BringTheFoodItemsHere", "GamePlayManager"),
        ]
    # The outcome panels show the day's figures when they open.
    for panel, y in (("completePanel", -26), ("failedPanel", -10)):
        p = _by_id(scene, panel)
        p["children"][0]["children"].append(
            label("Summary", "", 24, ESPRESSO, r=rect(pos=(0, y), size=(580, 48)), id=f"{panel}Summary"))
        p["components"] += [
            {"type": "DaySummary", "SummaryText": {"ref": f"{panel}Summary"}},
            {"type": "EventTriggers", "OnEnableEvent": [call(panel, "ShowSummary", "DaySummary")]},
        ]
    return scene
