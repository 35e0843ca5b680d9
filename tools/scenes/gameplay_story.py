"""The story in the gameplay scene: the owner waiting just inside the door on the first day, who
welcomes the player in a conversation when they step in, and the dialogue box on the HUD."""

from uikit import button, call, image, label, obj, rect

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


def owner():
    """The owner on the humanoid rig, with its actions and the camera that frames it while it talks."""
    return {
        "model": "models/Owner.glb", "name": "Owner", "id": "owner", "transform": t(OWNER_POS, (0, 110, 0)),
        "overrides": [{"type": "Animator", "controller": "Humanoid", "applyRootMotion": False},
                      {"path": "Armature", "transform": {"rotation": [0, 90, 0]}}],
        "components": [{"type": "HumanoidBehavior", "CharacterName": "The Owner", "DefaultAction": {"ref": "ownerIdle"}},
                       {"type": "BlobShadow", "radius": 0.36, "strength": 0.5}],
        "children": [
            obj("Idle", [{"type": "ActionTrigger", "ActionToPerform": "Idle", "Behavior": {"ref": "owner"}}], id="ownerIdle"),
            obj("Talk", [{"type": "ActionTrigger", "ActionToPerform": "Talk", "Behavior": {"ref": "owner"}}], id="ownerTalk"),
            obj("Head", [], transform=t((0, 1.62, 0)), id="ownerHead"),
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
            transform=t((0.9, 1.65, -4.75)), id="ownerCam"),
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
    return [obj("DialogueManager", [{"type": "DialogueManager", "nameText": {"ref": "dialogueName"},
                                     "dialogueText": {"ref": "dialogueLine"}, "DialogueBox": {"ref": "dialogueBox"},
                                     "continueButton": {"ref": "dialogueContinue"}}], id="dialogueManager")]
