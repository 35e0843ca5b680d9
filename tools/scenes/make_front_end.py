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


def promo_surface(texture):
    """The video surface under a promo picture: a raw image showing the render texture that the
    slot's video player fills (off until a video plays)."""
    return obj("Video", [fill(), {"type": "RawImage", "renderTexture": texture},
                         {"type": "VideoPlayer", "targetTexture": texture, "playWhenPrepared": True, "isLooping": True,
                          "muted": False, "volume": 0.6}], active=False)


def close_button(slot, ident):
    """The close button of a full-screen slot: ring, cancel mark and countdown text (children 0, 1, 2)."""
    return obj("Close", [rect((1, 1), pivot=(0.5, 0.5), pos=(-10, -10), size=(64, 64)), image("#3b2a2f", "UI/Circle"),
                         {"type": "Button", "onClick": [call(slot, "HideInhouseAd", "CrossPromoController")]}], [
        obj("Ring", [fill(), {"type": "Image", "color": "#F4B63F", "sprite": "UI/Ring", "fields": {"type": "Filled"},
                              "raycastTarget": False}]),
        label("Cancel", "X", 30, "#ffffff", display=True),
        label("Count", "5", 30, "#ffffff", display=True)], id=ident)


def banner_slot(name, slot_id, fmt, promos, r, height):
    """A banner-like slot: a strip with the promo picture, the app's picture refreshed every 5 s."""
    win = f"{slot_id}W"
    window = obj(f"{name}Window", [r, image("#3b2a2fe0")], [
        obj("Promo", [rect((0, 0.5), pivot=(0, 0.5), pos=(8, 0), size=(height * 16 / 9 - 16, height - 12)), image("#ffffff")], [
            obj("Video", [fill(), {"type": "RawImage"}], active=False)], id=f"{slot_id}P"),
        label("Label", "Ad", 20, "#ffffffa0", r=rect((1, 1), pivot=(1, 1), pos=(-8, -4), size=(40, 24))),
        button("Install", rect((1, 0.5), pivot=(1, 0.5), pos=(-12, 0), size=(160, height - 24)), "#5CC8A8", "Install",
               caption_size=24, id=f"{slot_id}B"),
    ], id=win, active=False)
    slot = obj(f"{name}Slot", [{"type": "CrossPromoController", "inHouse": fmt, "DescriptorUrl": promos,
                                "PromoWindow": {"ref": win},
                                "PromoImage": {"ref": f"{slot_id}P", "component": "Image"},
                                "PlayBtn": {"ref": f"{slot_id}B", "component": "Button"}}], id=slot_id)
    return slot, window


def in_house_ads():
    """The in-house (cross-promotion) layer: the slot manager, the start-up switch with the video
    list, an Icon slot that only loads the apps' icons, the full-screen interstitial with its close
    countdown, the app-open screen, the Big slot that stands in for an app-open ad, the banner and
    native slots, and the loading prompt before a delayed interstitial. It lives under the ad layer,
    so it survives scene loads with it."""
    promos = "{services}/crosspromo/promos.json"
    # The full-screen windows freeze the game while they are up.
    window = obj("InterstitialWindow", [fill(), image("#3b2a2fe8"), {"type": "PauseOnShow"}], [
        obj("Card", [rect(size=(820, 560)), image("#FFF3DC", "UI/Rounded", sliced=True)], [
            obj("Promo", [rect(pos=(0, 40), size=(740, 416)), image("#ffffff"), {"type": "AspectRatioFitter"}], [
                promo_surface("ihVideo@320x180")], id="ihPromo"),
            obj("TitlePanel", [rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 20), size=(-40, 80))], [
                obj("Row", [fill()], [
                    obj("AppIcon", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(72, 72)), image("#ffffff")], id="ihAppIcon"),
                    label("Title", "", 34, "#3b2a2f", align="MiddleLeft", display=True,
                          r=rect((0, 0), (1, 1), pos=(50, 0), size=(-100, 0)), id="ihTitle")])]),
            button("Install", rect((1, 0), pivot=(1, 0), pos=(-30, 24), size=(220, 76)), "#5CC8A8", "Install", id="ihInstall"),
            close_button("ihSlot", "ihClose"),
        ]),
    ], id="ihWindow", active=False)
    # The app-open screen: the game's name and icon above the promoted app's picture, its title and
    # icon, and an install button. Its layout follows the orientation while it opens.
    app_open = obj("AppOpenWindow", [fill(), image("#3b2a2ff4"), {"type": "PauseOnShow"}], [
        obj("Card", [rect((0, 0.5), (1, 0.5), size=(0, 850)), {"type": "ScreenOrientation_Handler", "m_Inhouse": "AppOpen",
                                                            "uiElement": {"ref": "aoCard", "component": "RectTransform"}}], [
            obj("Header", [rect(pos=(0, 285), size=(760, 90))], [
                obj("GameIcon", [rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(84, 84)), image("#ffffff")], id="aoGameIcon"),
                title("GameName", "", 46, r=rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(96, 0), size=(-96, 0)), id="aoGameName"),
                label("Note", "Continue to the game", 22, "#e8dccb", "MiddleRight",
                      r=rect((1, 0), pivot=(1, 1), pos=(0, -4), size=(300, 30)))]),
            obj("Promo", [rect(pos=(0, 10), size=(640, 356)), image("#ffffff"),
                          {"type": "AspectRatioFitter", "aspectMode": "HeightControlsWidth", "aspectRatio": 1.8}], [
                promo_surface("aoVideo@320x180")], id="aoPromo"),
            obj("Footer", [rect(pos=(0, -250), size=(760, 96)), image("#FFF3DC", "UI/Rounded", sliced=True)], [
                obj("AppIcon", [rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(72, 72)), image("#ffffff"),
                                tweens({"id": "AppOpen_Icon", "kind": "Scale", "value": [0.6, 0.6, 1], "from": True,
                                        "duration": 0.5, "ease": "OutBack", "unscaled": True})], id="aoAppIcon"),
                label("Title", "", 32, "#3b2a2f", "MiddleLeft", display=True,
                      r=rect((0, 0), (1, 1), pos=(50, 0), size=(-340, 0)), id="aoTitle"),
                button("Install", rect((1, 0.5), pivot=(1, 0.5), pos=(-14, 0), size=(200, 70)), "#5CC8A8", "Install",
                       id="aoInstall")]),
            button("Close", rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 300), size=(150, 56)), "#8a7a86", "Close",
                   [call("aoSlot", "HideInhouseAd", "CrossPromoController")], 24),
        ], id="aoCard"),
    ], id="aoWindow", active=False)
    big = obj("BigWindow", [fill(), image("#3b2a2fe8"), {"type": "PauseOnShow"}], [
        obj("Promo", [rect(pos=(0, 30), size=(900, 506)), image("#ffffff")], [promo_surface("bigVideo@320x180")], id="bigPromo"),
        button("Install", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(260, 80)), "#5CC8A8", "Install", id="bigInstall"),
        button("Close", rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(150, 56)), "#8a7a86", "Close",
               [call("bigSlot", "HideInhouseAd", "CrossPromoController")], 24),
    ], id="bigW", active=False)
    top, top_window = banner_slot("TopBanner", "tbSlot", "TopBanner", promos,
                                  rect((0.5, 1), pivot=(0.5, 1), size=(728, 100)), 100)
    smart, smart_window = banner_slot("SmartBanner", "sbSlot", "SmartBanner", promos,
                                      rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 90)), 90)
    native, native_window = banner_slot("Native", "nvSlot", "Native", promos,
                                        rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(640, 150)), 150)
    slot = lambda ident: {"ref": ident, "component": "CrossPromoController"}  # noqa: E731
    return obj("InHouseAds", [
        {"type": "IH_AdsManager", "InHouseAd": slot("ihSlot"), "Icon": slot("ihIcons"), "Big": slot("bigSlot"),
         "TopBanner": slot("tbSlot"), "SmartBanner": slot("sbSlot"), "Native": slot("nvSlot")},
        {"type": "IH_VideoAdsManager", "DescriptorUrl": "{services}/crosspromo/videos.json"},
        # The video list loads when the layer starts.
        {"type": "EventTriggers", "OnStartEvent": [call("inHouse", "FetchVideos", "IH_VideoAdsManager")]},
        {"type": "NativeAdsManager"},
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
        # Not one of the manager's slots, so it loads on its own at start (it keeps no cached file).
        obj("AppOpenSlot", [{"type": "CrossPromoController", "inHouse": "AppOpen", "DescriptorUrl": promos, "UseOldFile": True,
                             "PromoWindow": {"ref": "aoWindow"},
                             "PromoImage": {"ref": "aoPromo", "component": "Image"},
                             "PlayBtn": {"ref": "aoInstall", "component": "Button"},
                             "AppName": {"ref": "aoGameName", "component": "Text"},
                             "AppIcon": {"ref": "aoGameIcon", "component": "Image"},
                             "AppOpenAppName": {"ref": "aoTitle", "component": "Text"},
                             "AppOpenAppIcon": {"ref": "aoAppIcon", "component": "Image"}}], id="aoSlot"),
        obj("BigSlot", [{"type": "CrossPromoController", "inHouse": "Big", "DescriptorUrl": promos,
                         "PromoWindow": {"ref": "bigW"},
                         "PromoImage": {"ref": "bigPromo", "component": "Image"},
                         "PlayBtn": {"ref": "bigInstall", "component": "Button"}}], id="bigSlot"),
        top, smart, native,
        canvas([top_window, smart_window, native_window, big, window, app_open,
                obj("AdLoadingPrompt", [fill(), {"type": "AdLoadingPrompt", "Panel": {"ref": "adLoading"}}], [
                    obj("Panel", [fill(), image("#3b2a2fd0")], [
                        title("Text", "Loading ad...", 44, r=rect(size=(700, 80)))], id="adLoading", active=False)]),
                ], name="InHouseCanvas", sort=50),
    ], id="inHouse")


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
    """A level card: day number and name on the face under what the day serves (a burger, or the pizza
    on the pizza day), dimmed with a lock until it is unlocked."""
    colors = [TOMATO_CARD, MUSTARD, TEAL, SKY_CARD]
    dish = (pizza_icon if "Pizza" in name else burger_icon)("Dish", rect(pos=(0, 74), size=(54, 54)))
    return button(
        f"Level{k}",
        rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(-330 + 220 * k, 0), size=(200, 220)),
        colors[k % len(colors)],
        f"Day {k + 1}\n<size=20>{name}</size>\n ",
        caption_size=34,
        id=f"level{k}",
        locked_badge=True,
        face_children=[dish],
    )


def promo_tile(k):
    """A promo tile of the level list: an in-house LevelAd slot that starts from the cached
    descriptor (or downloads it), shows the app of its own index, and only joins the list once its
    picture is ready. The whole tile is its install button."""
    win, pic = f"tile{k}W", f"tile{k}P"
    return obj(f"PromoTile{k}", [rect(pos=(0, 90 - 100 * k), size=(176, 90)),
                                 {"type": "CrossPromoController", "inHouse": "LevelAd", "UseOldFile": True,
                                  "ShowAdOnStart": True, "DescriptorUrl": "{services}/crosspromo/promos.json",
                                  "PromoWindow": {"ref": win}, "PromoImage": {"ref": pic, "component": "Image"},
                                  "PlayBtn": {"ref": win, "component": "Button"}},
                                 {"type": "LevelsAdsHandler"}], [
        obj("Window", [fill(), image("#FFF3DC", "UI/Rounded", sliced=True), {"type": "Button"}], [
            obj("Promo", [rect((0, 0), (1, 1), size=(-10, -10)), image("#ffffff", raycast=False)], [
                obj("Video", [fill(), {"type": "RawImage", "raycastTarget": False},
                              {"type": "VideoPlayer", "playWhenPrepared": True, "isLooping": True}], active=False)],
                id=pic)], id=win),
    ])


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
            # The rate prompt (from the second start on) and the no-internet message.
            obj("RatePrompt", [{"type": "PopupView"}]),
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
                    # More games from the studio, beside the days (at most three tiles join).
                    # The column sits under the menu's settings button and above its privacy button, which
                    # show dimmed through the panel, down to landscape phones (800x360).
                    obj("PromoTiles", [rect((1, 0.5), pivot=(1, 0.5), pos=(-12, -40), size=(176, 340))], [
                        label("Heading", "More games", 22, "#e8dccb", r=rect((0.5, 1), pivot=(0.5, 1), size=(176, 30))),
                        *[promo_tile(k) for k in range(3)]], id="promoTiles"),
                    # The in-house native ad shows while the list is open, and no banner.
                    obj("NativeAds", [{"type": "NativeAdsController"}, {"type": "HideBanner"}]),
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
