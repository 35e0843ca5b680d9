#!/usr/bin/env python3
"""Writes the front-end scenes (Splash, MainMenu) into assets/scenes/."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from uikit import *  # noqa: E402,F403

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
LEVELS = ["First Day", "The Pizza Order", "A Busier Day", "The Last Day"]
ORANGE, DARK, CREAM, TEAL = "#ff8c2b", "#2b2233", "#fff4e0", "#2bb5a5"


def camera(color):
    return obj("Main Camera", [{"type": "Camera", "backgroundColor": color}], tag="MainCamera")


def loading_panel():
    return obj(
        "LoadingPanel",
        [fill(), image("#1f1a24f0")],
        [
            burger_icon("Icon", rect(pos=(0, 60), size=(260, 200)), 0.7),
            label("Text", "Loading...", 40, CREAM, bold=True, r=rect(pos=(0, -80), size=(600, 60))),
        ],
        id="loadingPanel",
        active=False,
    )


def splash():
    return {
        "scene": "Splash",
        "objects": [
            camera("#f6a04d"),
            obj("Splasher", [{"type": "Splasher", "Delay": 4}, {"type": "loading", "Loading": {"ref": "loadingPanel"}}]),
            obj("DataManager", [{"type": "DataManager"}]),
            # The ad layer: settings, remote IDs, region, the façade, both network adapters, analytics and
            # reminders. The settings object keeps this object alive for the whole run.
            obj("AdsLayer", [
                {"type": "Adds"},  # Banner "TopBanner" or "SmartBanner" turns network banners on
                {"type": "AdsProvider"},
                {"type": "GetRegion"},
                {"type": "AddsCalling"},
                {"type": "AppLovinAdsManager"},
                {"type": "LevelPlayAdsManager"},
                {"type": "ZephAnalytics"},
                {"type": "ZephAppNotifications"},
                {"type": "NotificationController"},
                {"type": "GDPRScript"},
            ]),
            # The audio carrier: menu music that keeps playing through every scene change.
            obj("AudioCarrier", [
                {"type": "AudioSource", "clip": "synth:music", "loop": True, "volume": 0.35, "playOnAwake": True},
                {"type": "KeepAudioAlive", "btnclip": "synth:click"},
            ]),
            canvas([
                obj("Background", [fill(), image("#f6a04d", raycast=False)]),
                obj("Street", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 170)), image("#c9652c", raycast=False)]),
                burger_icon("Burger", rect(pos=(0, 90), size=(300, 230))),
                label("Title", "Burger Corner", 84, DARK, bold=True, r=rect(pos=(0, -90), size=(1000, 110))),
                label("Tagline", "fry it, box it, serve it", 30, "#5a3b2e", r=rect(pos=(0, -160), size=(800, 50))),
                loading_panel(),
            ]),
        ],
    }


def level_button(k, name):
    return button(
        f"Level{k}",
        rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(-330 + 220 * k, 0), size=(200, 200)),
        ORANGE,
        f"Day {k + 1}\n<size=20>{name}</size>",
        caption_size=34,
        id=f"level{k}",
    )


def main_menu():
    show_levels = [call("levelPanel", "SetActive", argument=True)]
    hide_levels = [call("levelPanel", "SetActive", argument=False)]
    menu = lambda op: [call("menu", op, "Mainmenu")]  # noqa: E731
    link = lambda op: menu(op) + [call("menuAds", "RestrictAppOpen", "AdsManagerEvents")]  # noqa: E731
    return {
        "scene": "MainMenu",
        "objects": [
            camera("#f6a04d"),
            obj("Menu", [
                {"type": "Mainmenu", "Cointext": {"ref": "coins", "component": "Text"},
                 "VolumeOn": {"ref": "soundOn", "component": "Button"},
                 "VolumeOff": {"ref": "soundOff", "component": "Button"},
                 "UIsoundSource": {"ref": "menu", "component": "AudioSource"}, "UIsoundClip": "synth:click"},
                {"type": "AudioSource", "playOnAwake": False},
                {"type": "loading", "Loading": {"ref": "loadingPanel"}},
                # On the always-active menu object so the list is set up when the menu starts.
                {"type": "levelselection",
                 "buttons": [{"ref": f"level{k}", "component": "Button"} for k in range(len(LEVELS))]},
                # Esc closes the level list; Quit ends the game (hidden in phone-style play).
                {"type": "DesktopMenu", "LevelPanel": {"ref": "levelPanel"}, "QuitButton": {"ref": "quit"}},
            ], id="menu"),
            obj("Ads", [{"type": "AdsManagerEvents"}], id="menuAds"),
            canvas([
                obj("Background", [fill(), image("#f6a04d", raycast=False)]),
                obj("Street", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 150)), image("#c9652c", raycast=False)]),
                burger_icon("Burger", rect(pos=(-330, 40), size=(300, 230))),
                label("Title", "Burger\nCorner", 96, DARK, bold=True, r=rect(pos=(-330, -170), size=(560, 120))),
                obj("CoinPanel", [rect((0, 1), pivot=(0, 1), pos=(28, -24), size=(240, 72)),
                                  image("#2b2233d0", "UI/Rounded", sliced=True, raycast=False)], [
                    obj("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(48, 48)),
                                 image("#ffd23f", "UI/Circle", raycast=False)]),
                    label("Coins", "$0", 36, "#ffd23f", "MiddleLeft", True,
                          r=rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(76, 0), size=(-84, 0)), id="coins"),
                ]),
                button("SoundOn", rect((1, 1), pivot=(1, 1), pos=(-28, -24), size=(200, 72)), TEAL, "Sound: On",
                       menu("MakeVolumeOff"), 26, id="soundOn"),
                button("SoundOff", rect((1, 1), pivot=(1, 1), pos=(-28, -24), size=(200, 72)), "#7d7186", "Sound: Off",
                       menu("MakeVolumeOn"), 26, id="soundOff"),
                button("Play", rect(pos=(300, 120), size=(420, 120)), ORANGE, "PLAY", menu("Play"), 56),
                button("Levels", rect(pos=(300, -20), size=(420, 96)), "#e0533a", "LEVELS", show_levels, 40),
                button("Rate", rect(pos=(150, -150), size=(200, 72)), TEAL, "Rate Us", link("RateUS"), 26),
                button("MoreGames", rect(pos=(450, -150), size=(200, 72)), TEAL, "More Games", link("MoreGames"), 24),
                button("Privacy", rect((1, 0), pivot=(1, 0), pos=(-28, 24), size=(200, 56)), "#5a3b2e", "Privacy",
                       link("Privacy"), 22),
                button("Quit", rect((0, 0), pivot=(0, 0), pos=(28, 24), size=(160, 56)), "#5a3b2e", "Quit",
                       [call("menu", "Quit", "DesktopMenu")], 22, id="quit"),
                obj("LevelPanel", [fill(), image("#1f1a24e6")], [
                    label("Heading", "Choose a day", 54, CREAM, bold=True, r=rect(pos=(0, 210), size=(900, 80))),
                    obj("Levels", [rect(size=(900, 220))], [level_button(k, n) for k, n in enumerate(LEVELS)], id="levels"),
                    label("Hint", "Finish a day to unlock the next one", 26, "#d8c8b8",
                          r=rect(pos=(0, -150), size=(900, 40))),
                    button("Back", rect(pos=(0, -240), size=(260, 80)), "#7d7186", "Back", hide_levels, 32),
                ], id="levelPanel", active=False),
                loading_panel(),
            ]),
        ],
    }


if __name__ == "__main__":
    write_scene(os.path.join(ROOT, "Splash.scene"),
                "The splash screen: the title picture while the menu music starts; then the main menu.", splash())
    write_scene(os.path.join(ROOT, "MainMenu.scene"),
                "The main menu: coins, the sound switch, play, the level list, rating and privacy pages.", main_menu())
    print("wrote Splash.scene and MainMenu.scene")
