"""The story in the gameplay scene: the owner waiting just inside the door on the first day, who
welcomes the player in a conversation when they step in, and the dialogue box on the HUD."""

from uikit import button, call, image, label, obj, rect, text

CREAM = "#fff4e0"
DARK = "#2b2233"
ORANGE = "#f28c28"

OWNER_POS = (1.7, 0.1, -3.4)
WELCOME = [
    "Ah, there you are! Welcome to Burger Corner.",
    "I have run this shop for thirty years. My knees say it is time to rest.",
    "Stock the shelves, keep the grill hot and never keep a customer waiting.",
    "Do well these few days and the corner is yours. Now, go on!",
]


def t(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(pos), "rotation": list(rot), "scale": list(scale)}


def owner(p="owner"):
    """The owner on the humanoid rig, with its actions and the camera that frames it while it talks;
    `p` prefixes the ids (the owner stands in more than one day)."""
    return {
        "model": "models/Owner.glb", "name": "Owner", "id": p, "transform": t(OWNER_POS, (0, 110, 0)),
        "overrides": [{"type": "Animator", "controller": "Humanoid", "applyRootMotion": False},
                      {"path": "Armature", "transform": {"rotation": [0, 90, 0]}}],
        "components": [{"type": "HumanoidBehavior", "CharacterName": "The Owner", "DefaultAction": {"ref": f"{p}Idle"}},
                       {"type": "BlobShadow", "radius": 0.36, "strength": 0.5}],
        "children": [
            obj("Idle", [{"type": "ActionTrigger", "ActionToPerform": "Idle", "Behavior": {"ref": p}}], id=f"{p}Idle"),
            obj("Talk", [{"type": "ActionTrigger", "ActionToPerform": "Talk", "Behavior": {"ref": p}}], id=f"{p}Talk"),
            obj("Head", [], transform=t((0, 1.62, 0)), id=f"{p}Head"),
        ],
    }


def welcome():
    """Day one's objects (children of its activity): the owner, its camera and the doorway zone."""
    lines = [{"sentences": s, **({"Actions": {"ref": "ownerTalk"}} if i == 0 else {})} for i, s in enumerate(WELCOME)]
    zone = obj("WelcomeZone", [
        {"type": "BoxCollider", "isTrigger": True},
        {"type": "TriggerEvents", "TriggerTags": ["Player"], "OnTriggerEnterEvent": [
            call("welcome", "TriggerDialogue", "DialogueTrigger"),
            {"target": {"ref": "welcomeZone"}, "operation": "SetActive", "argument": False}]},
    ], transform=t((0, 1.0, -3.9), scale=(3.0, 2.0, 1.2)), id="welcomeZone")
    zone["layer"] = 2
    return [
        owner(),
        obj("OwnerCam", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 22, "lookAt": {"ref": "ownerHead"}}],
            transform=t((1.35, 1.62, -4.6)), id="ownerCam"),
        obj("Welcome", [{"type": "DialogueTrigger", "dialogues": {
            "Human": {"ref": "owner"}, "Focus": {"ref": "ownerCam"}, "FiledOfview": 30,
            "BlendModeStart": {"style": "EaseInOut", "time": 1.2}, "BlendModeEnd": {"style": "EaseInOut", "time": 1.2},
            "dialogue": lines,
            "DialogueEndEvent": [{"target": {"ref": "hud", "component": "UIManager"}, "operation": "HandleHint",
                                  "argument": " Carry The Boxes In And Fill The Shelves "}],
        }}], id="welcome"),
        zone,
    ]


def dialogue_box():
    """The HUD's conversation box: the speaker's name, the line being typed and the continue button."""
    # Closed, the box is scaled to nothing; its "IsOpen" tween pops it open, and rewinding closes it.
    box = obj("DialogueBox", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(1100, 230)),
                              image("#2b2233e8", "UI/Rounded", sliced=True, raycast=False),
                              {"type": "TweenSet", "tweens": [{"id": "IsOpen", "kind": "ScaleUniform", "floatValue": 1,
                                                               "duration": 0.25, "ease": "OutBack", "playOn": "Manual"}]}], [
        label("Name", "", 30, "#ffd23f", "MiddleLeft", bold=True, r=rect((0, 1), pivot=(0, 1), pos=(36, -14), size=(600, 44)),
              id="dialogueName"),
        label("Line", "", 30, CREAM, "UpperLeft", r=rect((0, 0), (1, 1), pos=(-60, -26), size=(-190, -90)), id="dialogueLine"),
        continue_button(),
    ], id="dialogueBox")
    box["transform"] = {"scale": [0, 0, 0]}
    return box


def continue_button():
    b = button("Continue", rect((1, 0), pivot=(1, 0), pos=(-24, 24), size=(190, 70)), ORANGE, "Next", [
        call("dialogueManager", "DisplayNextSentence", "DialogueManager")], 28, id="dialogueContinue")
    b["active"] = False
    return b


def managers():
    # The street around the shop comes in on top, from its own scene. It arrives within the HUD's black
    # start, which shows the loading panel until the cover clears, so the loader leaves that panel
    # to the HUD (two owners would hide it early).
    env = obj("EnvironmentSceneLoadManager", [{"type": "EnvironmentSceneLoadManager", "SceneName": "Street"}])
    return [env, obj("DialogueManager", [{"type": "DialogueManager", "nameText": {"ref": "dialogueName"},
                                     "dialogueText": {"ref": "dialogueLine"}, "DialogueBox": {"ref": "dialogueBox"},
                                     "continueButton": {"ref": "dialogueContinue"}}], id="dialogueManager")]


# Day two opens with a cut-scene: a customer comes along the pavement to the door and orders a pizza.
PIZZA_LINE = "One big pizza with everything, please! I will wait right here."
PIZZA_HINT = " A Customer Wants A Pizza: Make It Step By Step "


def pizza_order():
    """Day two's objects (children of its activity): the cut-scene, its cameras and its customer. The
    cut-scene's end event (PizzaOrderCut/Events, OnTimelineEnd) and its "PizzaOrdered" signal are
    where the pizza task hooks in."""
    customer = {
        "model": "models/Customer2.glb", "name": "PizzaCustomer", "id": "pizzaCustomer", "active": False,
        # The rig faces a quarter turn to the left of its root: a root turned 0 walks along +x.
        "transform": t((-6.5, 0.1, -7.4), (0, 0, 0)),
        "overrides": [{"type": "Animator", "controller": "Humanoid", "applyRootMotion": False},
                      {"path": "Armature", "transform": {"rotation": [0, 90, 0]}}],
        "children": [obj("Head", [], transform=t((0, 1.55, 0)), id="pizzaCustomerHead")],
    }
    cameras = obj("CutCameras", [], [
        obj("Wide", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 46, "lookAt": {"ref": "pizzaWideLook"}}],
            transform=t((5.5, 1.8, -11.0)), id="pizzaWide"),
        obj("WideLook", [], transform=t((-1.5, 1.0, -6.0)), id="pizzaWideLook"),
        # Between the shop front and the walkers' lanes, where the customer turns to speak.
        obj("Close", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 40, "lookAt": {"ref": "pizzaCustomerHead"}}],
            transform=t((0.9, 1.5, -7.2)), id="pizzaClose"),
    ], id="pizzaCameras", active=False)
    cut = obj("PizzaOrderCut", [
        {"type": "PlayableDirector", "timeline": "PizzaOrder", "extrapolationMode": "None", "bindings": [
            {"streamName": "Events", "target": {"ref": "pizzaCutEvents"}},
            {"streamName": "Customer", "target": {"ref": "pizzaCustomer"}},
            {"streamName": "CustomerBody", "target": {"ref": "pizzaCustomer", "component": "Animator"}},
            {"streamName": "Wide", "target": {"ref": "pizzaWide", "component": "VirtualCamera"}},
            {"streamName": "Close", "target": {"ref": "pizzaClose", "component": "VirtualCamera"}},
            {"streamName": "Caption", "target": {"ref": "cutCaption", "component": "Text"}}],
         "signals": [{"name": "PizzaOrdered", "onSignal": []}]},
        {"type": "TimelineController", "SetPlayer": True,
         "playableDirector": {"ref": "pizzaOrderCut", "component": "PlayableDirector"}},
    ], [obj("Events", [{"type": "TimelineEvents", "FocusEnding": False, "SkipAble": True,
                        "Cameras": {"ref": "pizzaCameras"},
                        "OnTimelineEnd": [call("hud", "HandleHint", "UIManager", PIZZA_HINT)]}],
            id="pizzaCutEvents", active=False)], id="pizzaOrderCut", active=False)
    return [customer, cameras, cut]


def skip_ui():
    """The cut-scenes' skip button (top right, shown only while a skippable one plays) and the panel
    that asks before skipping; the TimelineManager gives the buttons their handlers as it plays."""
    skip = button("SkipCutscene", rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(170, 64)), ORANGE, "Skip", [], 28,
                  id="skipCutscene", icon="Icons/Play")
    skip["active"] = False
    ask = obj("SkipPanel", [rect((0, 0), (1, 1), size=(0, 0)), image("#1f1a24b0")], [
        obj("Window", [rect(size=(560, 300)), image(CREAM, "UI/Rounded", sliced=True)], [
            label("Title", "Skip The Cut-Scene?", 40, DARK, bold=True,
                  r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -24), size=(0, 60))),
            label("Why", "Watch a short video to skip ahead.", 26, DARK, r=rect(pos=(0, 20), size=(500, 50))),
            button("Yes", rect(pos=(-120, -90), size=(200, 72)), ORANGE, "Skip", [], 30, id="skipYes"),
            button("No", rect(pos=(120, -90), size=(200, 72)), "#8a8a9a", "Keep Watching", [], 22, id="skipNo"),
        ]),
    ], id="skipPanel", active=False)
    return [skip, ask]


def caption():
    """The cut-scenes' subtitle line at the bottom of the HUD (empty unless a timeline writes it)."""
    return label("CutCaption", "", 34, CREAM, "MiddleCenter", bold=True,
                 r=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(1100, 90)), id="cutCaption",
                 shadow="#000000c0")


# The last day ends with the owner handing the shop over: once the day's customers are served the
# owner speaks, and the day's own end (the "Restaurant Has Been Bought" text) follows the last line.
FAREWELL = [
    "Four happy customers on your last day. You really are a natural!",
    "These old knees have earned their rest. Here, take the keys.",
    "Burger Corner is yours now. Look after it, and it will look after you.",
]


def hand_over():
    """The last day's objects (children of its activity): the owner by the door and the farewell."""
    lines = [{"sentences": s, **({"Actions": {"ref": "lastOwnerTalk"}} if i == 0 else {})} for i, s in enumerate(FAREWELL)]
    return [
        owner("lastOwner"),
        obj("OwnerCam", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 22, "lookAt": {"ref": "lastOwnerHead"}}],
            transform=t((1.35, 1.62, -4.6)), id="lastOwnerCam"),
        obj("Farewell", [{"type": "DialogueTrigger", "dialogues": {
            "Human": {"ref": "lastOwner"}, "Focus": {"ref": "lastOwnerCam"}, "FiledOfview": 30,
            "BlendModeStart": {"style": "EaseInOut", "time": 1.2}, "BlendModeEnd": {"style": "EaseInOut", "time": 1.2},
            "dialogue": lines, "DialogueEndEvent": []}}], id="farewell"),
    ]


def _find(objs, pred):
    for o in objs:
        if pred(o):
            return o
        found = _find(o.get("children", []), pred)
        if found:
            return found
    return None


def wire(scene):
    """Runs after the other generators have wired the days: day two plays the pizza order cut-scene
    as it starts; the last day's end waits for the owner's farewell."""
    objs = scene["objects"]
    canvas = _find(objs, lambda o: o.get("name") == "HUD Canvas")
    at = canvas["children"].index(_find(objs, lambda o: o.get("id") == "dialogueBox"))
    canvas["children"][at:at] = [caption(), *skip_ui()]
    timelines = _find(objs, lambda o: o.get("id") == "timelineManager")["components"][0]
    timelines.update({"SkipButton": {"ref": "skipCutscene", "component": "Button"}, "PanelForSkip": {"ref": "skipPanel"},
                      "yesButton": {"ref": "skipYes", "component": "Button"}, "NoBtn": {"ref": "skipNo", "component": "Button"}})
    day2 = _find(objs, lambda o: o.get("id") == "activity1")
    day2["children"] += pizza_order()
    play = call("pizzaOrderCut", "Play", "TimelineController")
    # The order is taken as the pizza task starts: the kitchen sets itself up behind the cut-scene,
    # and the camera comes back to it when the cut-scene ends.
    task = _find(day2["children"], lambda o: any(c.get("type") == "FlourMakingTaskHandler" for c in o.get("components", [])))
    if task:
        handler = next(c for c in task["components"] if c.get("type") == "FlourMakingTaskHandler")
        handler.setdefault("OnStart", []).append(play)
    else:
        day2["components"][0]["OnInit"].append(play)
    last = _find(objs, lambda o: o.get("id") == "activity3")
    last["children"] += hand_over()
    act = last["components"][0]
    farewell = _find(last["children"], lambda o: o.get("id") == "farewell")
    farewell["components"][0]["dialogues"]["DialogueEndEvent"] = act.get("OnComplete", [])
    act["OnComplete"] = [call("farewell", "TriggerDialogue", "DialogueTrigger")]
    return scene
