"""The gameplay scene's ad screens: the ad countdown panel that announces an interstitial (after a
long quiet period of play; its slider counts down before the ad)."""

from uikit import *  # noqa: F403


def objects():
    bar = obj("Slider", [rect(pos=(0, -10), size=(420, 26)), image("#2b2233", "UI/Rounded", sliced=True, raycast=False),
                         {"type": "Slider", "fillRect": {"ref": "adFill", "component": "RectTransform"}, "interactable": False}], [
        obj("Fill", [fill(), image("#ffd23f", "UI/Rounded", sliced=True, raycast=False)], id="adFill")], id="adSlider")
    panel = obj("AdCountdown", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(480, 110)),
                                image("#2b2233e0", "UI/Rounded", sliced=True, raycast=False)], [
        label("Title", "An ad is coming up", 26, "#ffffff", r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -8), size=(0, 36))),
        bar,
        label("Count", "5", 28, "#ffd23f", display=True, r=rect((1, 0.5), pivot=(1, 0.5), pos=(-8, -10), size=(40, 40)),
              id="adCount"),
    ], id="adPanel", active=False)
    return [
        # The quiet period and the countdown run in game time, so pauses and outcome panels hold them.
        obj("AdCountdownPanel", [{"type": "AdPanelHandler", "adPanel": {"ref": "adPanel"},
                                  "adSlider": {"ref": "adSlider", "component": "Slider"},
                                  "SliderCountdownTxt": {"ref": "adCount", "component": "Text"}}]),
        canvas([panel], name="AdScreensCanvas", sort=30),
    ]
