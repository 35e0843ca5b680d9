"""The pizza kitchen of the gameplay scene: the second day's task, played in the back kitchen next
door to the shop (world x 139..151).

The task's code slides its props to fixed world positions: the rolling pin leaves to x 145.85, the
ladle and the topping drop zones to x 147, the sauce bowl to x 142, and the pizza goes into the oven
at x 148.94 and comes out at x 147.914. So the pizza table stands at x ~145 with the dough at
x 144.5 (the table view, looking down, spans x 143.8..145.2: everything sent to those positions
leaves the picture), the mixer at the table's right end, and the oven by the right wall with its
mouth at x ~148.2 and the pizza's landing spot at x 147.914 in front of it.

make_gameplay.py calls wire(scene) last: the kitchen goes under the second level's activity (it
exists only while that level plays), the player gets the peel at its carry point and the main camera
its orthographic size for the table view. The stage sequence the bindings produce:

  activity 2 starts -> the orchestrator's OnStart: the mixer shot, controls off, the containers come
  in, the start text -> flour arrived: its zone -> flour, water, oil poured in turn (each zone's drop
  starts the container's pour, each container's end shows the next zone) -> Mix, Stop (code) ->
  progress panel, confetti -> the first wipe, which switches to the table view (SetInMidAction) ->
  rolling (code) -> the ladle's zone drop pours the sauce -> spreading (code) -> the second wipe and
  the trays -> each topping's zone drop places it (AnimateDropper) -> the finishing check hands the
  pizza over on the peel -> the peel's end: the table view ends, controls back, the oven's zone
  opens -> walking into it places the pizza (PlacePizza) with the oven shot -> Bake (code) -> the
  closing cut-scene -> its end: the next level unlocks, "PizzaTask" := 2, the reward."""

from uikit import button, call, canvas, image, label, obj, rect

import gameplay_shop

TOMATO, MINT, CREAM, DARK, MUSTARD = "#e8553d", "#5cc8a8", "#fff3dc", "#2b2233", "#f4b63f"
PIZZA_ACTIVITY = 1
IGNORE_RAY = 2
TURN = (0, 180, 0)

ROOM_X = 145.0
TABLE = (144.9, 0, 3.9)
TOP = 1.02                      # the table top with its flour dusting
DOUGH = (144.5, TOP, 3.85)
MIXER = (145.65, TOP, 4.1)      # turned to face the player: its bowl is 0.1 in front, 0.2 up
BOWL = (MIXER[0], TOP + 0.2, MIXER[2] - 0.1)
POUR_AT = (BOWL[0] + 0.29, TOP + 0.28, BOWL[2])   # where a container tilts from, right of the bowl
PLAYER_START = (144.7, 0.1, 2.3)
OVEN = (148.75, 0, 3.0)
OVEN_TABLE = (147.55, 0, 3.0)
OVEN_SPOT = (147.914, 0.81, 3.0)  # on the table's right end, in front of the oven's mouth
ORTHO_SIZE = 0.4

# (name, model, the part to fade as its ghost, where it comes in to, where it comes from, colour of the pour)
CONTAINERS = [
    ("Flour", "Flour", "Bag", (145.08, TOP, 3.95), (144.2, TOP, 3.95), "#fbf6ea"),
    ("Water", "Water", "Jug", (145.3, TOP, 3.72), (144.4, TOP, 3.72), "#8fc9e8"),
    ("Oil", "Oil", "Bottle", (145.96, TOP, 3.5), (146.9, TOP, 3.5), "#f4c542"),
]
KINDS = {0: "FlourPouringSystem", 1: "WaterPouringSystem", 2: "OilPouringSystem"}
# Toppings: (model, tray, place on the tray along its length).
TOPPINGS = [("Pepperoni", 0, 0.18), ("Olive", 0, -0.06), ("Mushroom", 1, 0.06)]
TRAYS = [(143.98, TOP, 3.85), (145.02, TOP, 3.85)]
TRAY_SCALE = 1.364249   # what the trays grow to (code); the model inside is scaled to fit the table
ZONE_SCALE = 2.21505    # what a topping's drop zone grows to (code)


def t(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(pos), "rotation": list(rot), "scale": list(scale)}


def rel(a, b):
    return tuple(x - y for x, y in zip(a, b))


def model(name, file, pos=(0, 0, 0), rot=(0, 0, 0), components=(), children=(), id=None, scale=None, **extra):
    m = gameplay_shop.model(name, file, pos, rot, components, children, id, **extra)
    if scale is not None:
        m["transform"]["scale"] = [scale] * 3 if isinstance(scale, (int, float)) else list(scale)
    return m


def ref(id, component=None, path=None):
    r = {"ref": id}
    if path:
        r["path"] = path
    if component:
        r["component"] = component
    return r


def task(op, argument=None):
    return call("pizzaTask", op, "FlourMakingTaskHandler", argument)


def show(id, on=True):
    return call(id, "SetActive", argument=on)


def particles(name, color, pos=(0, 0, 0), rot=(0, 0, 0), id=None, active=True, **fields):
    ps = {"type": "ParticleSystem", "startColor": color, "playOnAwake": False, "simulationSpace": "World",
          "startLifetime": 0.8, "startSpeed": 0.2, "startSize": 0.025, "rateOverTime": 60, "shape": "Cone",
          "shapeAngle": 8, "shapeRadius": 0.01, "gravityModifier": 0.6, "loop": True}
    ps.update(fields)
    return obj(name, [ps], transform=t(pos, rot), id=id, active=active)


def ghost(name, file, part, id, scale=1.0):
    """A pulsing see-through copy of a model: where something is to be dropped."""
    return model(name, file, id=id, scale=scale, components=[
        {"type": "MaterialFader", "meshRenderer": ref(id, "MeshRenderer", f"{file}/{part}"), "fadeDuration": 1}])


# --- the room ------------------------------------------------------------------------------------

def room():
    wall = gameplay_shop.wall
    x = ROOM_X
    return obj("Back Kitchen Room", [], [
        model("Building", "ShopBuilding", (x, 0, 0), TURN),
        model("Floor", "ShopFloor", (x, 0.1, 0), TURN, [gameplay_shop.box_collider((0, -0.05, 0), (12, 0.1, 10))]),
        model("Ceiling", "ShopCeiling", (x, 0, 0), TURN),
        wall("BackWall", (x, 1.6, 5), (12, 3.2, 0.2)),
        wall("LeftWall", (x - 6, 1.6, 0), (0.2, 3.2, 10)),
        wall("RightWall", (x + 6, 1.6, 0), (0.2, 3.2, 10)),
        wall("FrontWall", (x, 1.6, -5), (12, 3.2, 0.2)),
        model("PizzaTable", "PizzaTable", TABLE, TURN, [gameplay_shop.box_collider((0, 0.5, 0), (2.4, 1.0, 1.1))]),
        model("OvenTable", "Table", OVEN_TABLE, components=[gameplay_shop.box_collider((0, 0.4, 0), (1.2, 0.8, 1.2))]),
        model("Oven", "Oven", OVEN, (0, -90, 0), [gameplay_shop.box_collider((0, 0.9, 0), (1.1, 1.8, 1.1))]),
        model("Shelves", "Shelves", (x - 5.6, 0, 1.0), (0, 90, 0)),
    ])


# --- pouring and mixing -----------------------------------------------------------------------------

def container(i, name, file, part, at, start, color):
    cid = f"pour{name}"
    spout = 0.4 if file == "Flour" else 0.33
    fields = {
        "type": KINDS[i],
        "pouringParticle": ref(f"{cid}Stream", "ParticleSystem"),
        "dustParticle": ref(f"{cid}Dust", "ParticleSystem"),
        "flourMakingTaskHandler": ref("pizzaTask", "FlourMakingTaskHandler"),
        "dragObject": ref(cid, "DragObject"),
        "rotateDirection": [0, 0, 95],
        "indirection": list(at),
        "dropper": ref(f"pourZone{i}", "Tov::Dropper"),
    }
    if i == 0:
        fields["flour"] = ref("flourCloud", "ParticleSystem")
        fields["OnStart"] = [task("ActivateDummyObj", 0)]
        fields["OnComplete"] = [task("ActivateDummyObj", 1), task("HideHint")]
    elif i == 1:
        fields["OnComplete"] = [task("ActivateDummyObj", 2)]
    else:
        fields.update({
            "MixerHandler": ref("mixer", "MixerHandler"),
            "Mixbutton": [ref("mixButton", "Button"), ref("stopButton", "Button")],
            "tutorial": [ref("mixPointer"), ref("stopPointer")],
            "OnComplete": [show("pizzaTutorialText", False), show("mixerDough")],
        })
    return model(name, file, start, id=cid, active=False, components=[
        {"type": "BoxCollider", "center": [0, 0.17, 0], "size": [0.24, 0.36, 0.2]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "DragObject", "enabled": False, "DropZone": ref(f"pourZone{i}", "Tov::Dropper")},
        fields,
    ], children=[
        particles("Stream", color, (0, spout, 0), (90, 0, 0), id=f"{cid}Stream", startSpeed=0.4, rateOverTime=90),
        particles("Dust", "#fff8ee", (0, 0.02, 0), (-90, 0, 0), id=f"{cid}Dust", loop=False, rateOverTime=0,
                  bursts=[{"time": 0, "count": 24}], startSpeed=0.5, startSize=0.04, gravityModifier=-0.05,
                  shapeAngle=70, startLifetime=0.6),
    ])


def pour_zone(i, name, file, part):
    zid = f"pourZone{i}"
    return obj(f"PourZone{name}", [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.18, 0], "size": [0.42, 0.5, 0.42]},
        {"type": "Tov::Dropper", "DropPos": ref(f"{zid}Pos"),
         "OnDrop": [call(f"pour{name}", "StartRotation", KINDS[i]), show(f"{zid}Ghost", False)]},
    ], [
        ghost("Ghost", file, part, f"{zid}Ghost"),
        obj("DropPos", [], id=f"{zid}Pos"),
    ], transform=t(POUR_AT, scale=(0, 0, 0)), id=zid, active=False, layer=IGNORE_RAY)


def mixer():
    # The ball of dough that turns in the bowl while the mixer runs (it stands in for the blade).
    return model("Mixer", "Mixer", MIXER, TURN, id="mixerModel", children=[
        obj("MixerHandler", [{
            "type": "MixerHandler", "grinder": ref("mixerDough"), "transitionHandler": ref("mixer", "TransitionHandler"),
            "mixerParticle": ref("mixerPuffs", "ParticleSystem"), "flourPartilce": ref("flourCloud", "ParticleSystem"),
            "rotateDirection": [0, 360, 0], "rotateDuration": 0.6, "confetti": ref("mixConfetti"),
            "progressPanel": ref("progressPanel"), "progressText": ref("progressText"),
        }, {"type": "TransitionHandler", "InTransition": ref("wipeToTable")}], id="mixer"),
        model("Dough", "Dough", (0, 0.08, 0.1), id="mixerDough", active=False, scale=0.8,
              overrides=[{"path": "Dough/Sauce", "active": False}]),
    ])


def mixing_effects():
    return obj("Mixing Effects", [], [
        particles("FlourCloud", "#fffaf0", (BOWL[0], BOWL[1] + 0.02, BOWL[2]), (-90, 0, 0), id="flourCloud",
                  active=False, startSpeed=0.15, startSize=0.05, gravityModifier=-0.02, shapeAngle=40,
                  shapeRadius=0.08, rateOverTime=30),
        particles("MixerPuffs", "#f6ead2", (BOWL[0], BOWL[1] + 0.06, BOWL[2]), (-90, 0, 0), id="mixerPuffs",
                  active=False, startSpeed=0.5, startSize=0.035, gravityModifier=0.2, shapeAngle=60, rateOverTime=50),
        obj("Confetti", [], [
            particles(f"Burst{k}", c, (BOWL[0] + dx, BOWL[1] + 0.1, BOWL[2] - 0.3), (-90, 0, 0), playOnAwake=True,
                      loop=False, rateOverTime=0, bursts=[{"time": 0, "count": 60}], startSpeed=2.4, startSize=0.03,
                      gravityModifier=0.5, shapeAngle=35, startLifetime=1.6, duration=1.2)
            for k, (dx, c) in enumerate([(-0.45, MUSTARD), (0.0, TOMATO), (0.45, MINT)])
        ], id="mixConfetti", active=False),
    ])


# --- rolling, sauce and toppings ---------------------------------------------------------------------

def dough():
    placed = []
    rnd_spots = [(0.07, 0.02), (-0.06, 0.06), (0.01, -0.08), (-0.08, -0.04), (0.05, 0.09), (0.09, -0.05),
                 (-0.02, 0.0)]
    for k, (kind, _, _) in enumerate(TOPPINGS):
        pieces = [model(f"{kind}{j}", kind, ((x + 0.017 * k) * (1 - 0.12 * k), 0.03, z * (1 - 0.1 * k) - 0.01 * k),
                        (0, 37 * j, 0)) for j, (x, z) in enumerate(rnd_spots[k:] + rnd_spots[:k]) if j < 5]
        placed.append(obj(f"Placed{kind}", [], pieces, id=f"placed{k}", active=False))
    sauce = obj("Sauce", [{
        "type": "SauceHandler", "sauceMesh": ref("sauceLayer", "SkinnedMeshRenderer", "Dough/Sauce"), "speed": 40,
        "dragAndDropData": ref("pizzaTask", "FlourMakingTaskHandler"), "tutorialText": ref("spreadHint"),
        "ladleTransform": ref("ladle"), "bowlTransform": ref("sauceBowl"), "InTransition": ref("wipeToToppings"),
        "Tray": [ref("tray0"), ref("tray1")],
    }], [
        # The sauce layer of a second dough model: its blend shape spreads the sauce.
        model("SauceLayer", "Dough", id="sauceLayer", overrides=[{"path": "Dough/DoughMesh", "active": False}]),
    ], id="sauce", active=False)
    return model("PizzaDough", "Dough", DOUGH, id="dough", overrides=[{"path": "Dough/Sauce", "active": False}],
                 children=[sauce, *placed, model("Baked", "Pizza", id="cookedPizza", active=False)])


def rolling_pin():
    return model("RollingPin", "RollingPin", (DOUGH[0], TOP, DOUGH[2] - 0.25), id="rollingPin", components=[
        {"type": "BoxCollider", "center": [0, 0.04, 0], "size": [0.62, 0.09, 0.09]},
        {"type": "RollingPinHandler", "MinZ": DOUGH[2] - 0.25, "MaxZ": DOUGH[2] + 0.2,
         "doughMesh": ref("dough", "SkinnedMeshRenderer", "Dough/DoughMesh"), "fillSpeed": 25, "maxValue": 100,
         "ladleDropzone": ref("ladleZone"), "saucePan": ref("sauceBowl"),
         "LadledragObject": ref("ladle", "DragObject"), "LadleDropObj": ref("ladleZone", "Tov::Dropper"),
         "Sauce": ref("sauce"), "sauceHandler": ref("sauce", "SauceHandler"),
         "tutorialTxt": ref("rollingHint"), "sauceTutorialText": ref("ladleHint"), "IsNeeded": True},
    ])


def sauce_bowl():
    ladle = model("Ladle", "Ladle", (0.02, 0.05, 0.3), id="ladle", components=[
        {"type": "BoxCollider", "center": [0, 0.06, -0.12], "size": [0.11, 0.12, 0.36]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "DragObject", "enabled": False, "DropZone": ref("ladleZone", "Tov::Dropper")},
    ])
    bowl = model("SauceBowl", "SauceBowl", (144.05, TOP, 3.62), id="sauceBowl", active=False, scale=0, children=[ladle])
    zone = obj("LadleZone", [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0], "size": [0.2, 0.24, 0.2]},
        {"type": "Tov::Dropper", "DropPos": ref("ladleZonePos"),
         "OnDrop": [call("rollingPin", "DropSauce", "RollingPinHandler"), show("ladleHint", False),
                    show("ladleZoneGhost", False)]},
    ], [
        obj("DropPos", [], id="ladleZonePos"),
        ghost("Ghost", "Ladle", "LadleMesh", "ladleZoneGhost"),
    ], transform=t((DOUGH[0] + 0.02, TOP + 0.1, DOUGH[2] + 0.05), scale=(0, 0, 0)), id="ladleZone", active=False,
        layer=IGNORE_RAY)
    return [bowl, zone]


def trays():
    out = []
    for n, at in enumerate(TRAYS):
        scoops = []
        for k, (kind, tray, along) in enumerate(TOPPINGS):
            if tray != n:
                continue
            pile = [model(f"{kind}{j}", kind, (dx, 0.062 + 0.006 * j, dz), (0, 50 * j, 0))
                    for j, (dx, dz) in enumerate([(-0.02, 0.0), (0.018, 0.012), (0.0, -0.02)])]
            scoops.append(obj(f"Scoop{kind}", [
                {"type": "BoxCollider", "center": [0, 0.065, 0], "size": [0.08, 0.05, 0.08]},
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                {"type": "DragObject", "enabled": False, "DropZone": ref(f"toppingZone{k}", "Tov::Dropper")},
            ], pile, transform=t((0, 0, along)), id=f"scoop{k}"))
        out.append(obj(f"Tray{n}", [], [model("ToppingTray", "ToppingTray", rot=(0, 90, 0), scale=0.55), *scoops],
                       transform=t(at, scale=(0, 0, 0)), id=f"tray{n}", active=False))
    return out


def topping_zones():
    out = []
    for k, (kind, _, _) in enumerate(TOPPINGS):
        zid = f"toppingZone{k}"
        comps = [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0], "size": [0.12, 0.12, 0.12]},
            {"type": "Tov::Dropper", "DropPos": ref(f"{zid}Pos"),
             "OnDrop": [task("AnimateDropper", k), task("DisableInnerMesh", k)]},
        ]
        if k == 0:
            comps.append({"type": "EventTriggers", "OnEnableEvent": [
                call("hud", "HandleHint", "UIManager", "Drag the toppings onto the pizza")]})
        out.append(obj(f"ToppingZone{kind}", comps, [
            ghost("Ghost", kind, kind + "Mesh", f"{zid}Ghost", scale=0.8),
            obj("DropPos", [], id=f"{zid}Pos"),
        ], transform=t((DOUGH[0], TOP + 0.1, DOUGH[2]), scale=(0, 0, 0)), id=zid, active=False, layer=IGNORE_RAY))
    return out


# --- cameras -------------------------------------------------------------------------------------------

def focus(name, id, cam_id, pos, fov, blend_in, blend_out=1.2, rot=(0, 0, 0), look=None, delay=0.0):
    cam = {"type": "VirtualCamera", "priority": 0, "fieldOfView": fov}
    children = [obj(name + "Cam", [cam], transform=t(pos, rot), id=cam_id)]
    if look:
        cam["lookAt"] = ref(cam_id + "Target")
        children.append(obj("Target", [], transform=t(look), id=cam_id + "Target"))
    return obj(name, [{
        "type": "CameraFocus", "FocusTimer": 0.5, "EndManually": True, "VirtualCameraFocus": ref(cam_id),
        "BlendModeStart": blend_in, "BlendModeEnd": {"style": "EaseInOut", "time": blend_out}, "StartDelay": delay,
    }], children, id=id)


def cameras():
    return [
        focus("FlourFocus", "flourFocus", "flourCam", (MIXER[0] - 0.1, 2.0, 2.45), 46, {"style": "EaseInOut", "time": 1.2},
              look=(MIXER[0] - 0.1, 1.3, 3.9), delay=0.2),
        # Straight down on the dough; the camera goes orthographic as this cuts in, behind the wipe.
        focus("TableFocus", "tableFocus", "tableCam", (DOUGH[0], 2.4, DOUGH[2]), 40, {"style": "Cut", "time": 0},
              rot=(90, 0, 0)),
        focus("OvenFocus", "ovenFocus", "ovenCam", (146.55, 1.5, 1.75), 44, {"style": "EaseInOut", "time": 1.0},
              look=(148.0, 0.9, 3.0)),
    ]


# --- the oven and the closing cut-scene --------------------------------------------------------------

def oven():
    zone = obj("OvenZone", [
        {"type": "BoxCollider", "isTrigger": True},
        {"type": "TriggerEvents", "TriggerTags": ["Player"], "OnTriggerEnterEvent": [
            call("ovenSpot", "PlacePizza", "PizzaDropable"),
            call("ovenFocus", "Focus", "CameraFocus"),
            call("gameManagerObject", "SetControlls", "GameManager", False),
            show("ovenZone", False)]},
    ], transform=t((147.2, 1.0, 1.9), scale=(1.6, 2.0, 1.4)), id="ovenZone", active=False, layer=IGNORE_RAY)
    spot = obj("OvenSpot", [{
        "type": "PizzaDropable", "refMesh": ref("ovenGhost"), "cookedPizza": ref("cookedPizza"),
        "ingredients": [ref(f"placed{k}") for k in range(len(TOPPINGS))] + [ref("sauce")],
        "skinnedMeshRenderer": ref("dough", "SkinnedMeshRenderer", "Dough/DoughMesh"),
        "flourMakingTaskHandler": ref("pizzaTask", "FlourMakingTaskHandler"), "OvenButton": ref("ovenButton", "Button"),
        "timelineController": ref("closingCut", "TimelineController"), "focus": ref("ovenFocus", "CameraFocus"),
    }], [ghost("Ghost", "Pizza", "PizzaMesh", "ovenGhost", scale=1.0)], transform=t(OVEN_SPOT), id="ovenSpot")
    return [zone, spot]


def closing_cutscene():
    served = model("ServedPizza", "Pizza", (DOUGH[0] + 0.3, TOP, DOUGH[2] - 0.15), id="servedPizza", active=False, scale=1.3)
    burst = obj("ServeConfetti", [], [
        particles(f"Burst{k}", c, (DOUGH[0] + 0.3 + dx, TOP + 0.1, DOUGH[2] - 0.3), (-90, 0, 0), playOnAwake=True, loop=False,
                  rateOverTime=0, bursts=[{"time": 0, "count": 50}], startSpeed=2.0, startSize=0.03, gravityModifier=0.5,
                  shapeAngle=35, startLifetime=1.6, duration=1.2)
        for k, (dx, c) in enumerate([(-0.4, MUSTARD), (0.0, TOMATO), (0.4, MINT)])
    ], id="serveConfetti", active=False)
    cams = obj("Cameras", [], [
        obj("ServeCam", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 40, "lookAt": ref("servedPizza")}],
            transform=t((DOUGH[0] - 0.6, 1.7, 2.7)), id="serveCam"),
    ], id="closingCams", active=False)
    # The cut-scene's own events object is switched on by its timeline while it plays (stream
    # "Events"); its end hands out the reward.
    director = obj("ClosingCutscene", [
        {"type": "PlayableDirector", "timeline": "PizzaServed", "extrapolationMode": "None",
         "bindings": [{"streamName": "Events", "target": ref("closingCutEvents")},
                      {"streamName": "ServeCam", "target": ref("serveCam", "VirtualCamera")},
                      {"streamName": "ServeCamNode", "target": ref("serveCam")},
                      {"streamName": "Served", "target": ref("servedPizza")},
                      {"streamName": "Confetti", "target": ref("serveConfetti")},
                      {"streamName": "Caption", "target": ref("servedCaption", "Text")}]},
        {"type": "TimelineController", "SetPlayer": True, "playableDirector": ref("closingCut", "PlayableDirector")},
    ], [obj("Events", [{"type": "TimelineEvents", "FocusEnding": True, "Cameras": ref("closingCams"),
                        "OnTimelineEnd": [call("activityManager", "NexActivityUnlock", "ActivityManager"),
                                          task("SetPizzaTaskPref", 2), task("LevelCompleted")]}],
            id="closingCutEvents", active=False)], id="closingCut", active=False)
    return [served, burst, cams, director]


# --- the task's screen ------------------------------------------------------------------------------

def banner(name, text_value, id, pos=(0, -112), size=(820, 64), anchor=(0.5, 1), pivot=(0.5, 1), color="#2b2233e0",
           text_size=30):
    return obj(name, [rect(anchor, pivot=pivot, pos=pos, size=size), image(color, "UI/Rounded", sliced=True, raycast=False)], [
        label("Text", text_value, text_size, CREAM, display=True, shadow="#3b2a2f90"),
    ], id=id, active=False)


def pointer(name, id, x=0):
    # Below the screen's bottom edge until the code brings it up to world y 0 (its lower edge).
    return obj(name, [rect((0.5, 0), pivot=(0.5, 0), pos=(x, -240), size=(70, 96))], [
        label("Arrow", "\u25b2", 52, MUSTARD, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(70, 56)),
              outline=DARK),
        obj("Stem", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(22, 48)),
                     image(MUSTARD, "UI/Rounded", sliced=True, raycast=False)]),
    ], id=id, active=False)


def wipe(name, id, caption, on_covered):
    """A full-screen card that sweeps in, holds, and sweeps out; `on_covered` runs while it hides the view."""
    return obj(name, [
        rect((0, 0), (1, 1), size=(0, 0)), image(TOMATO, raycast=True),
        {"type": "TweenSet", "tweens": [
            {"id": "In", "kind": "LocalMoveX", "floatValue": -1500, "from": True, "duration": 0.45, "ease": "OutCubic",
             "playOn": "Enable", "onComplete": on_covered},
            {"id": "Out", "kind": "LocalMoveX", "floatValue": 1500, "delay": 1.0, "duration": 0.45, "ease": "InCubic",
             "playOn": "Enable", "onComplete": [show(id, False)]},
        ]},
    ], [
        label("Caption", caption, 64, CREAM, display=True, shadow="#3b2a2f90", outline=DARK,
              r=rect(pos=(0, 0), size=(1000, 120))),
    ], id=id, active=False)


def screen():
    def big_button(name, id, color, caption):
        b = button(name, rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 170), size=(240, 96)), color, caption, [], 40, id=id)
        b["active"] = False
        b["transform"] = {"scale": [0, 0, 0]}
        return b

    oven_button = button("OvenButton", rect((1, 0), pivot=(0.5, 0.5), pos=(-190, 170), size=(240, 96)), TOMATO, "BAKE", [], 40,
                         id="ovenButton")
    oven_button.update({"active": False, "transform": {"scale": [0, 0, 0]}})
    progress_text = label("ProgressText", "Dough Ready!", 84, MUSTARD, display=True, shadow="#3b2a2f90", outline=DARK,
                          r=rect(pos=(0, 40), size=(900, 140)), id="progressText")
    progress_text.update({"active": False, "transform": {"scale": [0, 0, 0]}})
    spread = banner("SpreadHint", "Hold down anywhere to spread the sauce", "spreadHint", pos=(0, -200),
                    size=(760, 130), anchor=(0.5, 0), pivot=(0.5, 0))
    spread["children"][0]["components"][0] = rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -12), size=(0, 74))
    return canvas([
        banner("StartText", "Let's make a pizza!", "pizzaStartText", text_size=40),
        banner("TutorialText", "Drag the flour, the water and the oil onto the mixer", "pizzaTutorialText"),
        banner("RollingHint", "Drag the rolling pin up and down", "rollingHint"),
        banner("LadleHint", "Drag the ladle onto the dough", "ladleHint"),
        spread,
        # The text drops away inside the panel, and goes with it.
        obj("ProgressPanel", [rect((0, 0), (1, 1), size=(0, 0)), image("#2b223399", raycast=False)], [progress_text],
            id="progressPanel", active=False),
        big_button("MixButton", "mixButton", MINT, "MIX"),
        big_button("StopButton", "stopButton", TOMATO, "STOP"),
        pointer("MixPointer", "mixPointer"),
        pointer("StopPointer", "stopPointer"),
        oven_button,
        wipe("WipeToTable", "wipeToTable", "Now roll it out!", [task("SetInMidAction")]),
        wipe("WipeToToppings", "wipeToToppings", "Time for toppings!", []),
        label("ServedCaption", "", 60, MUSTARD, display=True, shadow="#3b2a2f90", outline=DARK,
              r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -120), size=(1000, 100)), id="servedCaption"),
    ], name="Pizza Canvas", sort=-1)


# --- the whole task ------------------------------------------------------------------------------------

def orchestrator():
    n = len(CONTAINERS)
    return obj("PizzaTask", [
        {"type": "FlourMakingTaskHandler",
         "dragAndDropData": [{"dragObject": ref(f"pour{c[0]}", "DragObject"), "Dropping": ref(f"pourZone{i}", "Tov::Dropper")}
                             for i, c in enumerate(CONTAINERS)],
         "IngredientsDragAndDrop": [{"dragObject": ref(f"scoop{k}", "DragObject"),
                                     "Dropping": ref(f"toppingZone{k}", "Tov::Dropper"), "Placedobjects": ref(f"placed{k}")}
                                    for k in range(len(TOPPINGS))],
         "dummyObjSizes": [1.0] * max(4, n),
         "OnStart": [task("SetPizzaTaskPref", 0), call("flourFocus", "Focus", "CameraFocus"),
                     call("gameManagerObject", "SetControlls", "GameManager", False), task("ActivateInitObjects")],
         # The peel has the pizza in the player's hands: back to walking, and the oven opens.
         "OnComplete": [call("tableFocus", "FocusEnd", "CameraFocus"), task("ChangeCamToPrespective"),
                        call("gameManagerObject", "SetControlls", "GameManager", True), show("ovenZone")],
         "loading": ref("loadingPanel"), "startTEXT": ref("pizzaStartText"), "TutorialTeXT": ref("pizzaTutorialText"),
         "pizzaShovel": ref("pizzaPeel"), "doughTransform": ref("dough"),
         "thingsToDeactivate": [ref("rollingPin"), ref("sauceBowl"), ref("ladleZone"), ref("tray0"), ref("tray1")],
         "flourCF": ref("flourFocus", "CameraFocus"), "PizzaCF": ref("tableFocus", "CameraFocus"),
         "rollingPin": ref("rollingPin", "RollingPinHandler")},
        {"type": "DoughShapeHandler"},
    ], id="pizzaTask")


def objects():
    """The kitchen's objects, children of the pizza level's activity."""
    return [
        orchestrator(),
        obj("SoundsManager", [{"type": "SoundsManager", "audioSource": ref("pizzaSounds", "AudioSource")},
                              {"type": "AudioSource"}], id="pizzaSounds"),
        room(),
        obj("KitchenStart", [], transform=t(PLAYER_START), id="pizzaPlayerStart"),
        *cameras(),
        obj("Ingredients", [], [container(i, *c) for i, c in enumerate(CONTAINERS)]),
        obj("PourZones", [], [pour_zone(i, c[0], c[1], c[2]) for i, c in enumerate(CONTAINERS)]),
        mixer(),
        mixing_effects(),
        dough(),
        rolling_pin(),
        *sauce_bowl(),
        *trays(),
        *topping_zones(),
        *oven(),
        *closing_cutscene(),
        screen(),
    ]


def peel(carry):
    """Beside the player's carry point (a child there would fill the hand), in its frame: the peel slides
    in under the pizza (local z to -0.562) as it is handed over; the pizza sits at (0.707, 0, 0.496)
    from the carry point."""
    x, y, z = carry
    return obj("PeelMount", [], [
        model("PizzaPeel", "PizzaPeel", id="pizzaPeel", active=False),
    ], transform=t((x + 0.707, y - 0.016, z + 0.496 + 0.562)))


def _walk(objs):
    for o in objs:
        yield o
        yield from _walk(o.get("children", []))


def _by_id(scene, id):
    return next(o for o in _walk(scene["objects"]) if o.get("id") == id)


def wire(scene):
    act = _by_id(scene, f"activity{PIZZA_ACTIVITY}")
    act.setdefault("children", []).extend(objects())
    act["components"][0]["PlayerInitPosition"] = ref("pizzaPlayerStart")
    carry = _by_id(scene, "parentPos")
    eye = next(o for o in _walk(scene["objects"]) if carry in o.get("children", []))
    eye["children"].append(peel(carry["transform"]["position"]))
    for o in _walk(scene["objects"]):
        comps = o.get("components", [])
        if any(c.get("type") == "GameManager" for c in comps):
            o.setdefault("id", "gameManagerObject")
        if any(c.get("type") == "ActivityManager" for c in comps):
            o.setdefault("id", "activityManager")
        for c in comps:
            if c.get("type") == "Camera" and o.get("id") == "mainCamera":
                c["orthographicSize"] = ORTHO_SIZE
    scene["objects"].append(obj("TimelineManager", [{"type": "TimelineManager"}], id="timelineManager"))
    return scene
