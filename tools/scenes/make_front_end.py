#!/usr/bin/env python3
"""Writes the front-end scenes (Splash, MainMenu) into assets/scenes/."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from uikit import *  # noqa: E402,F403
import comforts  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
LEVELS = ["First Day", "The Pizza Order", "A Busier Day", "The Last Day"]
P = palette.hex_of
ORANGE, DARK, CREAM, TEAL = P("Tomato"), P("Espresso"), P("Cream"), P("Mint")
MUSTARD, SKY, OAK, GREY = P("Mustard"), P("Sky"), P("Oak"), "#8a7a86"
TOMATO_CARD, SKY_CARD = P("Tomato"), "#5b9fc8"


def camera(color):
    return obj("Main Camera", [{"type": "Camera", "backgroundColor": color}], tag="MainCamera")


def tweens(*records):
    return {"type": "TweenSet", "tweens": list(records)}


def bob(height=12, time=1.2, delay=0.0):
    """A gentle endless up-and-down of a UI object."""
    return {"kind": "AnchorPos", "value": [0, height, 0], "relative": True, "duration": time, "delay": delay,
            "loops": -1, "loopType": "Yoyo", "ease": "InOutSine", "unscaled": True}


def pop(delay=0.0, time=0.6):
    """Grows in from small with a little overshoot."""
    return {"kind": "Scale", "value": [0.4, 0.4, 1], "from": True, "duration": time, "delay": delay,
            "ease": "OutBack", "unscaled": True}


def backdrop():
    """The warm front-end backdrop: sky gradient bands, the street, a row of shop fronts."""
    bands = [obj(f"Sky{i}", [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -i * 90), size=(0, 90)),
                             image(c, raycast=False)]) for i, c in enumerate(["#8fc9e8", "#a6d3ea", "#bfdcea", "#d8e4e4"])]
    fronts = []
    colors = [P("HouseBlue"), P("HousePink"), P("HouseYellow"), P("HouseBlue"), P("HousePink")]
    for i, c in enumerate(colors):
        x = -0.1 + i * 0.25
        fronts.append(obj(f"House{i}", [rect((x, 0), (x + 0.22, 0), pivot=(0.5, 0), pos=(0, 150), size=(0, 200 + 40 * (i % 2))),
                                        image(c, "UI/Rounded", sliced=True, raycast=False)], [
            obj("Window", [rect((0.5, 0.6), pivot=(0.5, 0.5), size=(70, 60)), image(CREAM, "UI/Rounded", sliced=True, raycast=False)]),
        ]))
    return [obj("Background", [fill(), image("#f0e2c8", raycast=False)]), *bands, *fronts,
            obj("Street", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 150)), image(P("Oak"), raycast=False)]),
            obj("Kerb", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 150), size=(0, 14)), image(P("OakDark"), raycast=False)])]


def loading_panel():
    return obj(
        "LoadingPanel",
        [fill(), image("#3b2a2ff0")],
        [
            burger_icon("Icon", rect(pos=(0, 60), size=(260, 200)), 0.7, extra=[tweens(bob(10, 0.5))]),
            title("Text", "Loading...", 40, r=rect(pos=(0, -80), size=(600, 60))),
        ],
        id="loadingPanel",
        active=False,
    )


def in_house_ads():
    """The in-house (cross-promotion) layer: the slot manager, the start-up switch, an Icon slot that
    only loads the apps' icons, and the full-screen interstitial with its close countdown. It lives
    under the ad layer, so it survives scene loads with it."""
    promos = "{services}/crosspromo/promos.json"
    window = obj("InterstitialWindow", [fill(), image("#3b2a2fe8")], [
        obj("Card", [rect(size=(820, 560)), image("#FFF3DC", "UI/Rounded", sliced=True)], [
            obj("Promo", [rect(pos=(0, 40), size=(740, 416)), image("#ffffff"), {"type": "AspectRatioFitter"}], [
                obj("Video", [fill(), {"type": "RawImage"}], active=False)], id="ihPromo"),
            obj("TitlePanel", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 20), size=(-40, 80))], [
                obj("Row", [fill()], [
                    obj("AppIcon", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(72, 72)), image("#ffffff")], id="ihAppIcon"),
                    label("Title", "", 34, "#3b2a2f", align="MiddleLeft", display=True,
                          r=rect((0, 0), (1, 1), pos=(50, 0), size=(-100, 0)), id="ihTitle")])]),
            button("Install", rect((1, 0), pivot=(1, 0), pos=(-30, 24), size=(220, 76)), "#5CC8A8", "Install", id="ihInstall"),
            obj("Close", [rect((1, 1), pivot=(0.5, 0.5), pos=(-10, -10), size=(64, 64)), image("#3b2a2f", "UI/Circle"),
                          {"type": "Button", "onClick": [call("ihSlot", "HideInhouseAd", "CrossPromoController")]}], [
                obj("Ring", [fill(), {"type": "Image", "color": "#F4B63F", "sprite": "UI/Ring", "fields": {"type": "Filled"},
                                      "raycastTarget": False}]),
                label("Cancel", "X", 30, "#ffffff", display=True),
                label("Count", "5", 30, "#ffffff", display=True)], id="ihClose"),
        ]),
    ], id="ihWindow", active=False)
    return obj("InHouseAds", [
        {"type": "IH_AdsManager", "InHouseAd": {"ref": "ihSlot", "component": "CrossPromoController"},
         "Icon": {"ref": "ihIcons", "component": "CrossPromoController"}},
        {"type": "IH_VideoAdsManager"},
    ], [
        obj("IconSlot", [{"type": "CrossPromoController", "inHouse": "Icon", "DescriptorUrl": "{services}/crosspromo/icons.json",
                          "UseOldFile": False}], id="ihIcons"),
        obj("InterstitialSlot", [{"type": "CrossPromoController", "inHouse": "InhouseAd", "DescriptorUrl": promos,
                                  "PromoWindow": {"ref": "ihWindow"},
                                  "PromoImage": {"ref": "ihPromo", "component": "Image"},
                                  "PlayBtn": {"ref": "ihInstall", "component": "Button"},
                                  "OkBtn": {"ref": "ihClose", "component": "Button"},
                                  "AppOpenAppName": {"ref": "ihTitle", "component": "Text"},
                                  "AppOpenAppIcon": {"ref": "ihAppIcon", "component": "Image"}}], id="ihSlot"),
        canvas([window], name="InHouseCanvas", sort=50),
    ])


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
            ], [in_house_ads()]),
            # The audio carrier: menu music that keeps playing through every scene change.
            obj("AudioCarrier", [
                {"type": "AudioSource", "clip": "synth:music", "loop": True, "volume": 0.35, "playOnAwake": True, "music": True},
                {"type": "KeepAudioAlive", "btnclip": "synth:click"},
            ]),
            canvas([
                *backdrop(),
                # The animated splash: the burger drops in and bobs, the title pops, the tagline fades in.
                burger_icon("Burger", rect(pos=(0, 90), size=(300, 230)), extra=[tweens(pop(0.1, 0.7), bob(14, 1.1, 0.8))]),
                obj("TitleGroup", [rect(pos=(0, -90), size=(1000, 110)), tweens(pop(0.5))], [
                    title("Title", "Burger Corner", 84, r=fill()),
                ]),
                label("Tagline", "fry it, box it, serve it", 30, DARK, r=rect(pos=(0, -160), size=(800, 50)),
                      display=True, extra_components=[tweens({"kind": "GraphicFade", "floatValue": 0, "from": True,
                                                             "duration": 0.8, "delay": 1.0, "unscaled": True})]),
                loading_panel(),
                portrait_notice(),
            ]),
        ],
    }


def level_button(k, name):
    """A level card: day number and name on the face, dimmed with a lock until it is unlocked."""
    colors = [TOMATO_CARD, MUSTARD, TEAL, SKY_CARD]
    return button(
        f"Level{k}",
        rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(-330 + 220 * k, 0), size=(200, 220)),
        colors[k % len(colors)],
        f"Day {k + 1}\n<size=20>{name}</size>\n ",
        caption_size=34,
        id=f"level{k}",
        locked_badge=True,
    )


def main_menu():
    show_levels = [call("levelPanel", "SetActive", argument=True)]
    hide_levels = [call("levelPanel", "SetActive", argument=False)]
    menu = lambda op: [call("menu", op, "Mainmenu")]  # noqa: E731
    settings, settings_menu = comforts.settings_panel("menu")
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
                settings_menu,
                comforts.navigator(["settingsPanel", "levelPanel"], root="menuCanvas"),
            ], id="menu"),
            obj("Ads", [{"type": "AdsManagerEvents"}], id="menuAds"),
            canvas([
                *backdrop(),
                burger_icon("Burger", rect(pos=(-330, 40), size=(300, 230)), extra=[tweens(bob(12, 1.3))]),
                title("Title", "Burger\nCorner", 92, r=rect(pos=(-330, -170), size=(560, 120))),
                obj("CoinPanel", [rect((0, 1), pivot=(0, 1), pos=(28, -24), size=(240, 72)),
                                  image("#3b2a2fd8", "UI/Rounded", sliced=True, raycast=False)], [
                    obj("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(56, 56)),
                                 image("#ffffff", "Icons/Coin", raycast=False)]),
                    label("Coins", "$0", 36, MUSTARD, "MiddleLeft", display=True, shadow="#00000060",
                          r=rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(76, 0), size=(-84, 0)), id="coins"),
                ]),
                button("SoundOn", rect((1, 1), pivot=(1, 1), pos=(-28, -24), size=(200, 72)), TEAL, "On",
                       menu("MakeVolumeOff"), 28, id="soundOn", icon="Icons/SoundOn"),
                button("SoundOff", rect((1, 1), pivot=(1, 1), pos=(-28, -24), size=(200, 72)), GREY, "Off",
                       menu("MakeVolumeOn"), 28, id="soundOff", icon="Icons/SoundOff"),
                button("Play", rect(pos=(300, 120), size=(420, 120)), ORANGE, "PLAY", menu("Play"), 56, icon="Icons/Play"),
                button("Levels", rect(pos=(300, -20), size=(420, 96)), SKY_CARD, "LEVELS", show_levels, 40, icon="Icons/Star"),
                button("Rate", rect(pos=(150, -150), size=(200, 72)), TEAL, "Rate Us", link("RateUS"), 26),
                button("MoreGames", rect(pos=(450, -150), size=(200, 72)), TEAL, "More Games", link("MoreGames"), 24),
                button("Privacy", rect((1, 0), pivot=(1, 0), pos=(-28, 24), size=(200, 56)), P("OakDark"), "Privacy",
                       link("Privacy"), 22),
                button("Quit", rect((0, 0), pivot=(0, 0), pos=(28, 24), size=(160, 56)), P("OakDark"), "Quit",
                       [call("menu", "Quit", "DesktopMenu")], 22, id="quit"),
                button("Settings", rect((1, 1), pivot=(1, 1), pos=(-28, -108), size=(200, 64)), SKY_CARD, "Settings",
                       comforts.open_settings("menu"), 26),
                obj("LevelPanel", [fill(), image("#3b2a2fe6")], [
                    title("Heading", "Choose a day", 54, r=rect(pos=(0, 210), size=(900, 80))),
                    obj("Levels", [rect(size=(900, 220))], [level_button(k, n) for k, n in enumerate(LEVELS)], id="levels"),
                    label("Hint", "Finish a day to unlock the next one", 26, "#e8dccb",
                          r=rect(pos=(0, -150), size=(900, 40))),
                    button("Back", rect(pos=(0, -240), size=(260, 80)), GREY, "Back", hide_levels, 32),
                ], id="levelPanel", active=False),
                settings,
                comforts.focus_frame(),
                loading_panel(),
                portrait_notice(),
            ], id="menuCanvas"),
        ],
    }


if __name__ == "__main__":
    write_scene(os.path.join(ROOT, "Splash.scene"),
                "The splash screen: the title picture while the menu music starts; then the main menu.", splash())
    write_scene(os.path.join(ROOT, "MainMenu.scene"),
                "The main menu: coins, the sound switch, play, the level list, rating and privacy pages.", main_menu())
    print("wrote Splash.scene and MainMenu.scene")
