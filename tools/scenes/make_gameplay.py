#!/usr/bin/env python3
"""Writes the gameplay scene (the shop, the street, the player, the managers and the HUD) into
assets/scenes/GamePlay.scene."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from uikit import *  # noqa: E402,F403
import gameplay_stocking as stocking  # noqa: E402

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
    wall, trim, floor = "#f3b562", "#c0392b", "#e9d8b4"
    parts = [
        solid("Floor", (0, 0.05, 0), (12, 0.1, 10), floor),
        solid("BackWall", (0, 1.6, 5), (12, 3.2, 0.2), wall),
        solid("LeftWall", (-6, 1.6, 0), (0.2, 3.2, 10), wall),
        solid("RightWall", (6, 1.6, 0), (0.2, 3.2, 10), wall),
        # The front wall leaves a doorway in the middle.
        solid("FrontWallLeft", (-3.75, 1.6, -5), (4.5, 3.2, 0.2), wall),
        solid("FrontWallRight", (3.75, 1.6, -5), (4.5, 3.2, 0.2), wall),
        solid("FrontWallTop", (0, 2.85, -5), (3, 0.7, 0.2), wall),
        solid("Roof", (0, 3.3, 0), (12.6, 0.25, 10.6), trim),
        solid("Awning", (0, 2.6, -5.6), (12.6, 0.12, 1.2), "#e74c3c", rot=(-12, 0, 0), collide=False),
        # Service: the counter where customers order, the delivery spot and the till.
        solid("Counter", (0, 0.55, -1.5), (5, 1.1, 0.9), "#8e5a3c"),
        obj("CounterTarget", [], transform=t((0, 1.2, -1.5)), id="counterTarget"),
        solid("CounterTop", (0, 1.13, -1.5), (5.2, 0.06, 1.0), "#d35400"),
        solid("Till", (1.8, 1.3, -1.5), (0.5, 0.3, 0.4), DARK),
        solid("DeliverySpot", (-1.2, 1.17, -1.5), (0.8, 0.02, 0.6), "#27ae60", collide=False),
        # Kitchen: grill, burger station, dispensers.
        solid("Grill", (-3.5, 0.5, 3.8), (2.2, 1.0, 1.0), "#5d6d7e"),
        solid("GrillPlate", (-3.5, 1.03, 3.8), (2.0, 0.06, 0.8), "#212f3c"),
        solid("BurgerStation", (-0.5, 0.5, 3.8), (2.6, 1.0, 1.0), "#bdc3c7"),
        solid("Board", (-0.5, 1.03, 3.8), (1.2, 0.05, 0.6), "#f5cba7"),
        solid("KetchupBottle", (0.5, 1.25, 3.9), (0.14, 0.4, 0.14), "#e74c3c", mesh="cylinder", collide=False),
        solid("MayoBottle", (0.75, 1.25, 3.9), (0.14, 0.4, 0.14), "#fdfefe", mesh="cylinder", collide=False),
        # Shelves along the right wall, with their slots.
        group("Shelves", [
            solid(f"Shelf{i}", (0, 0.4 + 0.55 * i, 0), (0.9, 0.06, 3.2), "#a0522d") for i in range(3)
        ] + [solid("ShelfBack", (0.42, 0.95, 0), (0.06, 1.9, 3.2), "#8b4513")], pos=(5.4, 0, 0.5)),
        # The pizza corner: table, mixer, oven.
        solid("PizzaTable", (3.2, 0.5, 3.9), (2.4, 1.0, 1.1), "#d7bde2"),
        solid("Mixer", (2.5, 1.3, 3.9), (0.5, 0.6, 0.5), "#f1948a", mesh="cylinder", collide=False),
        solid("Oven", (5.2, 0.9, 3.9), (1.1, 1.8, 1.1), "#34495e"),
        solid("OvenWindow", (5.2, 1.0, 3.33), (0.7, 0.45, 0.02), "#f39c12", collide=False),
        # Tables for customers.
        solid("Table1", (-3.5, 0.4, -3.2), (1.2, 0.8, 1.2), "#784212"),
        solid("Table2", (3.5, 0.4, -3.2), (1.2, 0.8, 1.2), "#784212"),
        solid("Sign", (0, 3.95, -5.3), (5.5, 0.9, 0.15), DARK, collide=False),
        solid("SignStripe", (0, 3.95, -5.39), (5.0, 0.18, 0.02), ORANGE, collide=False),
    ]
    return group("Shop", parts)


def street():
    parts = [
        solid("Ground", (0, -0.05, 0), (80, 0.1, 80), "#7dcea0"),
        solid("Road", (0, 0.0, -13), (80, 0.04, 7), "#566573", collide=False),
        solid("Sidewalk", (0, 0.02, -8), (80, 0.1, 3.2), "#d5d8dc"),
        solid("StripeA", (-10, 0.03, -13), (3, 0.01, 0.2), CREAM, collide=False),
        solid("StripeB", (0, 0.03, -13), (3, 0.01, 0.2), CREAM, collide=False),
        solid("StripeC", (10, 0.03, -13), (3, 0.01, 0.2), CREAM, collide=False),
        solid("HouseA", (-16, 3, 2), (8, 6, 9), "#aed6f1"),
        solid("HouseARoof", (-16, 6.2, 2), (8.4, 0.4, 9.4), "#5d6d7e"),
        solid("HouseB", (16, 2.5, 2), (8, 5, 9), "#f9e79f"),
        solid("HouseBRoof", (16, 5.2, 2), (8.4, 0.4, 9.4), "#a04000"),
        solid("Delivery", (-3, 0.6, -7.2), (2.2, 1.2, 1.2), "#f0b27a"),
    ]
    for i, x in enumerate((-9, 9, -24, 24)):
        parts.append(solid(f"TreeTrunk{i}", (x, 1.0, -6.5), (0.3, 2.0, 0.3), "#6e2c00", mesh="cylinder"))
        parts.append(solid(f"TreeTop{i}", (x, 2.6, -6.5), (1.8, 1.8, 1.8), "#239b56", mesh="sphere", collide=False))
    for i, x in enumerate((-6.5, 6.5)):
        parts.append(solid(f"Lamp{i}", (x, 1.6, -6.9), (0.12, 3.2, 0.12), DARK, mesh="cylinder"))
        parts.append(solid(f"LampHead{i}", (x, 3.25, -6.9), (0.4, 0.25, 0.4), "#f7dc6f", mesh="sphere", collide=False))
    return group("Street", parts)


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
                obj("ParentPos", [], transform=t((0.25, -0.3, 0.8)), id="parentPos"),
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
        # A focus shot on the counter: the first day opens with it.
        obj("CounterFocus", [{
            "type": "CameraFocus", "FocusTimer": 2.5, "VirtualCameraFocus": {"ref": "counterCam"},
            "BlendModeStart": {"style": "EaseInOut", "time": 1.5}, "BlendModeEnd": {"style": "EaseInOut", "time": 1.5},
        }], [
            obj("CounterCam", [{"type": "VirtualCamera", "priority": 0, "fieldOfView": 50,
                                "lookAt": {"ref": "counterTarget"}}], id="counterCam",
                transform=t((2.5, 2.6, -4.2))),
        ], id="counterFocus"),
    ]


def hud_button(name, r, color, caption, on_click=(), size=30, id=None, active=True, sprite="UI/Circle"):
    o = obj(name, [r, image(color, sprite, sliced=(sprite == "UI/Rounded")), {"type": "Button", "onClick": list(on_click)}],
            [label("Label", caption, size, "#ffffff", bold=True)], id=id)
    if not active:
        o["active"] = False
    return o


def panel(name, children, id, color="#1f1a24d8", active=False):
    return obj(name, [fill(), image(color)], children, id=id, active=active)


def window(name, title, children, id, title_color=CREAM):
    return panel(name, [
        obj("Window", [rect(size=(620, 460)), image("#fff4e0", "UI/Rounded", sliced=True)], [
            obj("Header", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 96)),
                           image(ORANGE, "UI/Rounded", sliced=True, raycast=False)], [
                label("Title", title, 44, title_color, bold=True),
            ]),
            *children,
        ]),
    ], id)


def ui_call(op, argument=None):
    return call("hud", op, "UIManager", argument)


def hud():
    controls = obj("Controls", [fill(), {"type": "PanelGroup"}], [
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
    indicators = obj("Indicators", [fill(), {"type": "PanelGroup", "interactable": False, "blocksRaycasts": False}], [
        obj("Crosshair", [rect(size=(18, 18)), image("#ffffff", "UI/Circle", raycast=False)], id="crosshair"),
        obj("CustomerPanel", [rect((0, 1), pivot=(0, 1), pos=(28, -24), size=(430, 64)),
                              image("#2b2233d0", "UI/Rounded", sliced=True, raycast=False)], [
            label("Counter", "<color=cyan> Customers Dealt: </color><color=green>0</color> / 3", 26, "#ffffff",
                  "MiddleCenter", True, id="customerText"),
        ], id="customerPanel", active=False),
    ], id="indicators")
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
    ], "pausePanel")
    complete = window("MissionComplete", "Day Complete!", [
        obj("Reward", [rect(pos=(0, 60), size=(520, 110)), image("#2b2233", "UI/Rounded", sliced=True, raycast=False)], [
            obj("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(64, 64)), image("#ffd23f", "UI/Circle", raycast=False)]),
            label("Earned", "$0", 52, "#ffd23f", "MiddleCenter", True, id="missionReward"),
        ], id="rewardPanel", active=False),
        hud_button("Next", rect(pos=(-140, -120), size=(240, 80)), ORANGE, "Next", [ui_call("Next")], 32, sprite="UI/Rounded"),
        hud_button("Home", rect(pos=(140, -120), size=(240, 80)), GREY, "Home", [ui_call("Home")], 32, sprite="UI/Rounded"),
        hud_button("Rate", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(200, 56)), TEAL, "Rate Us", [ui_call("RateUs")], 24,
                   sprite="UI/Rounded"),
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
    return canvas([controls, indicators, hint, day, tips, tip_template, letter, pause, complete, failed, loading, cover],
                  name="HUD Canvas")


def activities():
    acts, entries = [], []
    starts = [(0, 0.1, -10.5), (2.2, 0.1, 2.5), (0, 0.1, -3.5), (0, 0.1, -3.5)]
    for k, (name, hint_text) in enumerate(DAYS):
        acts.append(obj(f"Activity{k} {name}", [{
            "type": "Activity",
            "PlayerInitPosition": {"ref": f"start{k}"},
            "OnInitDelayTimer": 0.5,
            "OnInit": (stocking.first_day_start() if k == 0 else [ui_call("HandleHint", f"Day {k + 1}: {hint_text}")]),
        }], [obj("PlayerStart", [], transform=t(starts[k]), id=f"start{k}")], id=f"activity{k}"))
        entries.append({"LevelIndex": k, "m_Activity": {"ref": f"activity{k}"}})
    return acts, entries


def gameplay():
    acts, entries = activities()
    return {
        "scene": "GamePlay",
        "objects": [
            obj("Sun", [{"type": "Light", "intensity": 1.05}], transform=t(rot=(48, -35, 0))),
            obj("Lighting", [{"type": "LightingSettings", "ambientSky": "#8f9db0", "ambientGround": "#6b5e4e"}]),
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
            obj("ActivityManager", [{"type": "ActivityManager", "Activity": entries}]),
            *cameras(),
            *acts,
            street(),
            shop(),
            player(),
            *stocking.objects(),
            hud(),
        ],
    }


if __name__ == "__main__":
    write_scene(os.path.join(ROOT, "GamePlay.scene"),
                "The gameplay scene: the shop and the street around it, the player, the scene's managers, one\n"
                "activity per level of the menu's list, and the HUD.", gameplay())
    print("wrote GamePlay.scene")
