#!/usr/bin/env python3
"""Writes the gameplay scene (the shop, the street, the player, the managers and the HUD) into
assets/scenes/GamePlay.scene."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from uikit import *  # noqa: E402,F403
import gameplay_stocking as stocking  # noqa: E402
import gameplay_shop  # noqa: E402
import make_street  # noqa: E402
import gameplay_service as service  # noqa: E402
import gameplay_story as story  # noqa: E402
import gameplay_ads  # noqa: E402
import comforts  # noqa: E402
import gameplay_pizza as pizza  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
ORANGE, DARK, CREAM, TEAL, GREY = "#ff8c2b", "#2b2233", "#fff4e0", "#2bb5a5", "#7d7186"
DAYS = [
    ("First Day", "Read the letter, stock the shelves and serve three customers"),
    ("The Pizza Order", "A customer wants a pizza: make it step by step"),
    ("A Busier Day", "More customers are on their way: keep them happy"),
    ("The Last Day", "Serve the day's customers and the shop is yours"),
]


def t(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(pos), "rotation": list(rot), "scale": list(scale)}


def solid(name, pos, size, color, rot=(0, 0, 0), collide=True, mesh="box", layer=0):
    comps = [{"type": "MeshRenderer", "mesh": mesh, "material": color}]
    if collide:
        comps.append({"type": "BoxCollider"})
    o = obj(name, comps, transform=t(pos, rot, size))
    if layer:
        o["layer"] = layer
    return o


def group(name, children, pos=(0, 0, 0), rot=(0, 0, 0)):
    return obj(name, [], children, transform=t(pos, rot))


def shop():
    return gameplay_shop.shop()


def street():
    """What the gameplay needs of the street: the ground it walks on, the invisible walls at the
    edge of the playable area and the delivery pallet. The look is the "Street" environment scene."""
    x, front, back, h = make_street.X_EDGE, make_street.Z_FRONT, make_street.Z_BACK, 4.0
    bounds = obj("WorldBounds", [], [
        gameplay_shop.wall("Front", (0, h / 2, front), (2 * x, h, 0.3)),
        gameplay_shop.wall("Back", (0, h / 2, back), (2 * x, h, 0.3)),
        gameplay_shop.wall("Left", (-x, h / 2, (front + back) / 2), (0.3, h, back - front)),
        gameplay_shop.wall("Right", (x, h / 2, (front + back) / 2), (0.3, h, back - front)),
    ])
    return group("Street", [
        obj("Ground", [{"type": "BoxCollider"}], transform=t((0, -0.05, 0), scale=(80, 0.1, 80))),
        bounds,
        gameplay_shop.model("Delivery", "DeliveryPallet", (-3, 0, -7.6), components=[
            gameplay_shop.box_collider((0, 0.06, 0), (1.2, 0.12, 1.2))]),
    ])


def player():
    return obj(
        "Player",
        [
            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "Rigidbody", "mass": 70, "constraints": "FreezeRotation"},
            {"type": "FirstPersonController", "cameraRoot": {"ref": "cameraRoot"}},
            {"type": "Align"},
        ],
        [
            obj("CameraRoot", [], [
                # The player's own view; the main camera's brain shows it whenever no shot outranks it.
                obj("PlayerView", [{"type": "VirtualCamera", "priority": 10, "fieldOfView": 62}], id="playerView"),
                # Low and to the right: a carried box leaves the middle of the view free for the aim.
                obj("ParentPos", [], transform=t((0.36, -0.6, 1.0)), id="parentPos"),
            ], transform=t((0, 1.6, 0)), id="cameraRoot"),
            obj("Hands", [{"type": "PhysicsInteractor", "ParentPos": {"ref": "parentPos"}, **stocking.hands_fields()}],
                id="hands"),
        ],
        id="player",
        tag="Player",
        transform=t((0, 0.1, -10.5)),
    )


def cameras():
    return [
        obj("Main Camera", [
            {"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.05, "backgroundColor": "#9fd3f0"},
            {"type": "CameraBrain", "defaultBlend": {"style": "EaseInOut", "time": 1.5}},
            {"type": "AudioListener"},
        ], tag="MainCamera", id="mainCamera", transform=t((0, 1.7, -10.5))),
        obj("CameraManager", [
            {"type": "CameraManager", "CameraBrain": {"ref": "mainCamera"}, "DefaultCameraShaker": {"ref": "shaker"}},
            {"type": "ImpulseSource"},
        ], id="shaker"),
        # A focus shot on the counter. Its camera stands just inside the doorway, on the line from the
        # pavement through the door, so the blend from the street and back never crosses a wall.
        obj("CounterFocus", [{
            "type": "CameraFocus", "FocusTimer": 2.5, "VirtualCameraFocus": {"ref": "counterCam"},
            "BlendModeStart": {"style": "EaseInOut", "time": 1.5}, "BlendModeEnd": {"style": "EaseInOut", "time": 1.5},
        }], [
            obj("CounterCam", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 50,
                                "lookAt": {"ref": "counterTarget"}}], id="counterCam",
                transform=t((0, 2.1, -4.2))),
        ], id="counterFocus"),
    ]


def hud_button(name, r, color, caption, on_click=(), size=30, id=None, active=True, sprite="UI/Circle"):
    # The kit's button: a darker base, a face that sinks when pressed, the caption in the display face.
    o = button(name, r, color, caption, on_click, size, id=id, sprite=sprite)
    if not active:
        o["active"] = False
    return o


def panel(name, children, id, color="#1f1a24d8", active=False):
    return obj(name, [fill(), image(color)], children, id=id, active=active)


def window(name, title, children, id, title_color=CREAM, pos=(0, 0), beside=()):
    return panel(name, [
        obj("Window", [rect(pos=pos, size=(620, 460)), image("#fff4e0", "UI/Rounded", sliced=True)], [
            obj("Header", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 96)),
                           image(ORANGE, "UI/Rounded", sliced=True, raycast=False)], [
                label("Title", title, 44, title_color, bold=True),
            ]),
            *children,
        ]),
        *beside,
    ], id)


def controls_text(name, r, card_id, text_id, only_first_play, size=22):
    """The controls, written by a ControlsCard for the input in use (keys or thumbs)."""
    return obj(name, [r, image("#2b2233e8", "UI/Rounded", sliced=True, raycast=False),
                      {"type": "ControlsCard", "Body": {"ref": text_id, "component": "Text"},
                       "OnlyOnFirstPlay": only_first_play}], [
        label("Title", "Controls", 28, "#ffd23f", bold=True, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -12), size=(0, 40))),
        label("Text", "", size, "#ffffff", "UpperLeft", r=rect((0, 0), (1, 1), pos=(0, -22), size=(-28, -76)), id=text_id),
    ], id=card_id)


def touch_controls():
    """Phone-style play: the walking stick at the lower left and the look zone on the right half."""
    return obj("TouchControls", [fill(), {"type": "TouchControls", "Controller": {"ref": "player"},
                                          "Stick": {"ref": "stick"}, "Knob": {"ref": "stickKnob"},
                                          "LookZone": {"ref": "lookZone"}, "RestPosition": [-440, -170]}], [
        obj("LookZone", [rect((0.5, 0), (1, 1), size=(0, 0)), image("#ffffff0d", raycast=False)], [
            label("Hint", "drag here to look", 26, "#ffffffb0", r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(420, 40))),
        ], id="lookZone", active=False),
        obj("Stick", [rect(pos=(-440, -170), size=(190, 190)), image("#ffffff38", "UI/Circle", raycast=False)], [
            obj("Knob", [rect(size=(86, 86)), image("#ffffffc8", "UI/Circle", raycast=False)], id="stickKnob"),
        ], id="stick", active=False),
    ], id="touchControls")


def ui_call(op, argument=None):
    return call("hud", op, "UIManager", argument)


def hud():
    controls = obj("Controls", [fill(), {"type": "PanelGroup"}], [
        touch_controls(),
        hud_button("ActionButton", rect((1, 0), pivot=(1, 0), pos=(-60, 60), size=(170, 170)), TEAL, "USE", id="actionButton",
                   active=False, size=34),
        hud_button("PlaceButton", rect((1, 0), pivot=(1, 0), pos=(-250, 60), size=(130, 130)), ORANGE, "PLACE", id="placeButton",
                   active=False, size=26),
        hud_button("FlipButton", rect((1, 0), pivot=(1, 0), pos=(-60, 250), size=(130, 130)), "#e0533a", "FLIP", id="flipButton",
                   active=False, size=28),
        hud_button("ThrowButton", rect((1, 0), pivot=(1, 0), pos=(-250, 250), size=(130, 130)), GREY, "THROW", id="throwButton",
                   active=False, size=24),
        hud_button("PauseButton", rect((1, 1), pivot=(1, 1), pos=(-28, -24), size=(88, 88)), DARK, "II", [ui_call("Pause")],
                   36, sprite="UI/Rounded"),
    ], id="controls")
    prompts = comforts.add_prompt_badges(controls)
    indicators = obj("Indicators", [fill(), {"type": "PanelGroup", "interactable": False, "blocksRaycasts": False}], [
        # A dark ring under the dot keeps the crosshair visible on any surface, light or dark.
        obj("CrosshairOutline", [rect(size=(26, 26)), image("#3b2a2fd0", "UI/Circle", raycast=False)]),
        obj("Crosshair", [rect(size=(18, 18)), image("#ffffff", "UI/Circle", raycast=False)], id="crosshair"),
        # Below the hint line, which runs along the top.
        obj("CustomerPanel", [rect((0, 1), pivot=(0, 1), pos=(28, -112), size=(430, 64)),
                              image("#2b2233d0", "UI/Rounded", sliced=True, raycast=False)], [
            label("Counter", "<color=cyan> Customers Dealt: </color><color=green>0</color> / 3", 26, "#ffffff",
                  "MiddleCenter", True, id="customerText"),
        ], id="customerPanel", active=False),
    ], id="indicators")
    comforts.add_crosshair_shape(indicators)
    hint = obj("HintPanel", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(760, 70)),
                             image("#2b2233d8", "UI/Rounded", sliced=True, raycast=False)], [
        label("HintText", "", 28, "#ffffff", id="hintText"),
    ], id="hintPanel", active=False)
    day = obj("DayMessage", [rect(pos=(0, 60), size=(900, 200)), image("#2b2233e0", "UI/Rounded", sliced=True, raycast=False)], [
        label("DayText", "", 40, "#ffd23f", bold=True, id="dayText"),
    ], id="dayPanel", active=False)
    tips = obj("Tips", [rect(pos=(0, -120), size=(10, 10))], id="tipParent")
    tip_template = obj("TipTemplate", [rect(size=(700, 60)), text("", 32, "#ffffff", bold=True)], id="tipTemplate",
                       active=False)
    letter = panel("Letter", [
        obj("Paper", [rect(size=(640, 480)), image("#fdf2e9", "UI/Rounded", sliced=True)], [
            label("Text", "Dear friend,\n\nThe corner shop is yours to run for a few days.\nKeep the shelves full, "
                          "serve every customer,\nand it might become yours for good.\n\n<color=#c0392b>- The Owner</color>",
                  26, DARK, r=rect((0, 0), (1, 1), pos=(0, 40), size=(-60, -120))),
            # The coordinator wires the OK button when it opens the letter.
            hud_button("OK", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(200, 72)), ORANGE, "OK",
                       [], 30, id="okButton", sprite="UI/Rounded"),
        ]),
    ], id="letterPanel")
    pause = window("PausePanel", "Paused", [
        hud_button("Resume", rect(pos=(0, 40), size=(360, 80)), TEAL, "Resume", [ui_call("Resume")], 32, sprite="UI/Rounded"),
        hud_button("Restart", rect(pos=(0, -60), size=(360, 80)), ORANGE, "Restart", [ui_call("Restart")], 32, sprite="UI/Rounded"),
        hud_button("Home", rect(pos=(0, -160), size=(360, 80)), GREY, "Home", [ui_call("Home")], 32, sprite="UI/Rounded"),
    ], "pausePanel", pos=(-200, 0), beside=[
        controls_text("Controls", rect(pos=(330, 40), size=(430, 240)), "pauseControls", "pauseControlsText", False, 21),
        hud_button("Settings", rect(pos=(330, -150), size=(300, 80)), TEAL, "Settings", comforts.open_settings("comforts"), 30,
                   sprite="UI/Rounded"),
    ])
    card = controls_text("ControlsCard", rect((0, 0.5), pivot=(0, 0.5), pos=(20, 60), size=(290, 250)), "controlsCard",
                         "controlsCardText", True, 20)
    complete = window("MissionComplete", "Day Complete!", [
        obj("Reward", [rect(pos=(0, 60), size=(520, 110)), image("#2b2233", "UI/Rounded", sliced=True, raycast=False)], [
            obj("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(64, 64)), image("#ffffff", "Icons/Coin", raycast=False)]),
            label("Earned", "$0", 52, "#ffd23f", "MiddleCenter", True, id="missionReward"),
        ], id="rewardPanel", active=False),
        # From the top: the header, the cash, the day's figures (added by the service), Next and
        # Home side by side, and Rate Us on its own row at the foot, each clear of the others.
        hud_button("Next", rect(pos=(-140, -100), size=(240, 76)), ORANGE, "Next", [ui_call("Next")], 32, sprite="UI/Rounded"),
        hud_button("Home", rect(pos=(140, -100), size=(240, 76)), GREY, "Home", [ui_call("Home")], 32, sprite="UI/Rounded"),
        hud_button("Rate", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 16), size=(220, 50)), TEAL, "Rate Us", [ui_call("RateUs"), call("hudAds", "RestrictAppOpen", "AdsManagerEvents")], 24,
                   sprite="UI/Rounded"),
        comforts.relaxed_note(),
    ], "completePanel")
    failed = window("MissionFailed", "Day Failed", [
        label("Why", "Too many customers left unserved.", 28, DARK, r=rect(pos=(0, 50), size=(540, 60))),
        hud_button("Restart", rect(pos=(-140, -110), size=(240, 80)), ORANGE, "Retry", [ui_call("Restart")], 32,
                   sprite="UI/Rounded"),
        hud_button("Home", rect(pos=(140, -110), size=(240, 80)), GREY, "Home", [ui_call("Home")], 32, sprite="UI/Rounded"),
    ], "failedPanel")
    loading = panel("Loading", [
        burger_icon("Icon", rect(pos=(0, 60), size=(260, 200)), 0.7),
        label("Text", "Loading...", 40, CREAM, bold=True, r=rect(pos=(0, -80), size=(600, 60))),
    ], "loadingPanel", color="#1f1a24f4")
    cover = obj("FadeCover", [fill(), image("#000000"), {"type": "PanelGroup", "alpha": 1}], id="fadeCover")
    settings, settings_menu = comforts.settings_panel("comforts")
    HUD_EXTRAS.update(prompts=prompts, settings=settings_menu)
    # The pause and outcome windows lie over the cover, so a screen left dark by a fade never hides
    # them; the loading panel lies over everything while a switch or a scene's black start lasts.
    hud_canvas = canvas([controls, indicators, hint, day, tips, tip_template, letter, story.dialogue_box(), card, cover, pause, complete, failed,
                         settings, comforts.focus_frame(), loading, portrait_notice()], name="HUD Canvas")
    hud_canvas["components"].append({"type": "TextSizeScaler"})
    return hud_canvas


# Components the HUD's builder hands to the "Comforts" object (it must exist before the scene's
# object list is put together, which is why hud() fills this in).
HUD_EXTRAS = {}


def comforts_object():
    return obj("Comforts", [
        HUD_EXTRAS["settings"], HUD_EXTRAS["prompts"],
        comforts.navigator(["settingsPanel", "pausePanel", "completePanel", "failedPanel", "letterPanel"]),
        {"type": "FocusPause"},
        {"type": "RelaxedDayNote", "Note": {"ref": "relaxedNote"}},
    ], id="comforts")


def activities():
    acts, entries = [], []
    starts = [(0, 0.1, -10.5), (2.2, 0.1, 2.5), (0, 0.1, -3.5), (0, 0.1, -3.5)]
    for k, (name, hint_text) in enumerate(DAYS):
        acts.append(obj(f"Activity{k} {name}", [{
            "type": "Activity",
            "PlayerInitPosition": {"ref": f"start{k}"},
            "OnInitDelayTimer": 0.5,
            "OnInit": (stocking.first_day_start() if k == 0 else [ui_call("HandleHint", f"Day {k + 1}: {hint_text}")]),
        }], [obj("PlayerStart", [], transform=t(starts[k]), id=f"start{k}"), *(story.welcome() if k == 0 else [])],
            id=f"activity{k}"))
        entries.append({"LevelIndex": k, "m_Activity": {"ref": f"activity{k}"}})
    return acts, entries


def gameplay():
    acts, entries = activities()
    return {
        "scene": "GamePlay",
        "objects": [
            obj("Sun", [{"type": "Light", "color": "#fff1d6", "intensity": 1.0}], transform=t(rot=(50, -35, 0))),
            obj("Lighting", [{"type": "LightingSettings", "ambientSky": "#bfd8ec", "ambientGround": "#8a7560",
                              "skyTop": "#8fc9e8", "skyHorizon": "#e8eef0", "fog": True, "fogColor": "#d6e6ef",
                              "fogStart": 25, "fogEnd": 60, "toneMapping": True}]),
            obj("GameManager", [{
                "type": "GameManager", "Player": {"ref": "player"}, "AlignerOf_Player": {"ref": "player"},
                "Controller": {"ref": "player"}, "InteractorForRayCasting": {"ref": "hands"},
            }]),
            obj("AllEventContainer", [{"type": "AllEventContainer"}]),
            obj("UIManager", [{
                "type": "UIManager",
                "ActionButton": {"ref": "actionButton"}, "PlaceObjects": {"ref": "placeButton"},
                "Flipper": {"ref": "flipButton"}, "Throw": {"ref": "throwButton"},
                "ControlsGroup": {"ref": "controls"}, "HUDIndicatorGroup": {"ref": "indicators"},
                "MissionRewardTxt": {"ref": "missionReward"}, "MissionCompletePanel": {"ref": "completePanel"},
                "MissionFailedPanel": {"ref": "failedPanel"}, "PausePanel": {"ref": "pausePanel"},
                "Loading": {"ref": "loadingPanel"}, "Knob_Color": {"ref": "crosshair"},
                "HintPanel": {"ref": "hintPanel"}, "HintText": {"ref": "hintText"},
                "CutomerPanel": {"ref": "customerPanel"}, "CustomerCounnterText": {"ref": "customerText"},
                "LetterHead": {"ref": "letterPanel"}, "OKay": {"ref": "okButton"},
                "DisplayDay": {"ref": "dayPanel"}, "DayText": {"ref": "dayText"},
                "Position_Parent": {"ref": "tipParent"}, "DisplayHelperText": {"ref": "tipTemplate"},
                "RewardPanel": {"ref": "rewardPanel"},
            }, {"type": "HudShortcuts"}], id="hud"),
            obj("Fading", [{"type": "Fading", "Fader": {"ref": "fadeCover"}}]),
            obj("Ads", [{"type": "AdsManagerEvents"}], id="hudAds"),
            *gameplay_ads.objects(),
            obj("ActivityManager", [{"type": "ActivityManager", "Activity": entries}]),
            *story.managers(),
            *cameras(),
            *acts,
            street(),
            shop(),
            player(),
            *stocking.objects(),
            *service.objects(),
            hud(),
            comforts_object(),
        ],
    }


if __name__ == "__main__":
    write_scene(os.path.join(ROOT, "GamePlay.scene"),
                "The gameplay scene: the shop and the street around it, the player, the scene's managers, one\n"
                "activity per level of the menu's list, and the HUD.", story.wire(pizza.wire(service.wire(gameplay()))))
    print("wrote GamePlay.scene")
