"""The player's comforts shared by the menu and the gameplay HUD: the settings panel, the gamepad's
focus frame and menu navigation, the key/button badges on the HUD's buttons, the crosshair's
"usable" shape and the relaxed-day note. The generators call these; the scenes' own layouts stay
theirs."""

from uikit import *  # noqa: F403

P = palette.hex_of  # noqa: F405
CREAM, DARK = P("Cream"), P("Espresso")
ROW_TEXT = "#3b2a2f"
ARROW = P("Mint")
KEY = P("Sky")

# In the order of GameSettings::Setting and GameSettings::Action.
SETTINGS = ["Music", "Effects", "Look speed", "Invert look", "Field of view", "Quality", "Window", "Text size",
            "Relaxed mode", "Pause in background"]
ACTIONS = ["Forward", "Back", "Left", "Right", "Use", "Place", "Flip", "Throw", "Pause"]


def settings_panel(owner):
    """The full-screen settings panel (hidden) and the SettingsMenu component for the object with id
    `owner`, which must stay active (the menu object, the HUD object)."""
    menu = lambda op, arg=None: [call(owner, op, "SettingsMenu", arg)]  # noqa: E731
    rows, keys = [], []
    top, step = 172, 42
    for i, name in enumerate(SETTINGS):
        y = top - i * step
        rows.append(obj(f"Row{i}", [rect(pos=(-285, y), size=(540, 40))], [
            label("Label", name, 24, ROW_TEXT, "MiddleLeft", r=rect((0, 0), (0, 1), pivot=(0, 0.5), size=(250, 0))),
            button("Previous", rect((0, 0.5), pivot=(0, 0.5), pos=(262, 0), size=(48, 40)), ARROW, "<",
                   menu("Previous", i), 24),
            label("Value", "", 24, ROW_TEXT, bold=True, r=rect((0, 0.5), pivot=(0, 0.5), pos=(312, 0), size=(170, 40)),
                  id=f"settingValue{i}"),
            button("Next", rect((0, 0.5), pivot=(0, 0.5), pos=(486, 0), size=(48, 40)), ARROW, ">", menu("Next", i), 24),
        ]))
    for i, name in enumerate(ACTIONS):
        y = top - i * step
        keys.append(obj(f"Key{i}", [rect(pos=(290, y), size=(420, 40))], [
            label("Label", name, 24, ROW_TEXT, "MiddleLeft", r=rect((0, 0), (0, 1), pivot=(0, 0.5), size=(200, 0))),
            button("Bind", rect((1, 0.5), pivot=(1, 0.5), size=(200, 40)), KEY, "", menu("Rebind", i), 22,
                   face_children=[label("Key", "", 22, "#ffffff", bold=True, id=f"settingKey{i}")]),
        ]))
    panel = obj("SettingsPanel", [fill(), image("#1f1a24e0")], [
        panel_shadow((1180, 640)),
        obj("Window", [rect(size=(1180, 640)), image("#fff4e0", "UI/Rounded", sliced=True)], [
            obj("Header", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 80)),
                           image(P("Tomato"), "UI/Rounded", sliced=True, raycast=False)], [
                title("Title", "Settings", 44, r=fill()),
            ]),
            label("SoundAndView", "Sound, view and play", 26, P("Tomato"), bold=True,
                  r=rect(pos=(-285, 214), size=(540, 34))),
            label("KeysHeading", "Keys: click one, then press", 26, P("Tomato"), bold=True,
                  r=rect(pos=(290, 214), size=(420, 34))),
            *rows, *keys,
            label("Message", "", 24, "#c0392b", bold=True, r=rect(pos=(0, -238), size=(1100, 34)), id="settingsMessage"),
            button("Reset", rect(pos=(-160, -282), size=(300, 56)), P("Mustard"), "Reset to defaults",
                   menu("ResetToDefaults"), 24),
            button("Back", rect(pos=(160, -282), size=(240, 56)), "#8a7a86", "Back", menu("Close"), 26),
        ]),
    ], id="settingsPanel", active=False)
    component = {
        "type": "SettingsMenu", "Panel": {"ref": "settingsPanel"},
        "Values": [{"ref": f"settingValue{i}", "component": "Text"} for i in range(len(SETTINGS))],
        "Keys": [{"ref": f"settingKey{i}", "component": "Text"} for i in range(len(ACTIONS))],
        "Message": {"ref": "settingsMessage", "component": "Text"},
    }
    return panel, component


def open_settings(owner):
    return [call(owner, "Open", "SettingsMenu")]


def focus_frame():
    """The gamepad's focus frame; the MenuNavigator moves it onto the focused button."""
    return obj("FocusFrame", [rect(size=(100, 100)), image(P("Mustard"), "UI/RoundedFrame", sliced=True, raycast=False)],
               id="focusFrame", active=False)


def navigator(layers, root=None):
    c = {"type": "MenuNavigator", "Layers": [{"ref": r} for r in layers],
         "Highlight": {"ref": "focusFrame", "component": "RectTransform"}}
    if root:
        c["Root"] = {"ref": root}
    return c


def _find(o, id):
    """The object with this id (or, failing that, this name) in the tree."""
    if o.get("id") == id or (o.get("name") == id and "id" not in o):
        return o
    for c in o.get("children", []):
        f = _find(c, id)
        if f:
            return f
    return None


PROMPTED = [("actionButton", (0.18, 0.82)), ("placeButton", (0.16, 0.84)), ("flipButton", (0.16, 0.84)),
            ("throwButton", (0.16, 0.84)), ("PauseButton", (0.12, 0.12))]


def add_prompt_badges(controls):
    """Puts a badge on each of the HUD's context buttons and the pause button (found by id under
    `controls`), and returns the ButtonPrompts component that writes them."""
    for k, (button_id, at) in enumerate(PROMPTED):
        b = _find(controls, button_id)
        if b is None:
            continue
        b.setdefault("children", []).append(
            obj("Prompt", [rect(at, pivot=(0.5, 0.5), size=(40, 40)), image("#2b2233e6", "UI/Rounded", sliced=True, raycast=False)], [
                label("Key", "", 22, "#ffffff", bold=True, id=f"prompt{k}"),
            ]))
    return {"type": "ButtonPrompts", "Prompts": [{"ref": f"prompt{k}", "component": "Text"} for k in range(len(PROMPTED))]}


def add_crosshair_shape(indicators):
    """A ring and a "use" tag round the crosshair that open while it shows something usable."""
    dot = _find(indicators, "crosshair")
    dot.setdefault("children", []).append(obj("Usable", [rect(size=(18, 18))], [
        obj("Ring", [rect(size=(46, 46)), image("#36d96a", "UI/Ring", raycast=False)]),
        label("Tag", "use", 20, "#ffffff", bold=True, r=rect(pos=(0, -40), size=(80, 26)), outline="#2b2233"),
    ], id="crosshairUsable", active=False))
    dot["components"].append({"type": "CrosshairShape", "Dot": {"ref": "crosshair", "component": "Image"},
                              "Usable": {"ref": "crosshairUsable"}})


def relaxed_note(pos=(0, 262)):
    """The day-complete window's tag for a day played in relaxed mode (RelaxedDayNote shows it): a
    green pill just above the window, clear of whatever the window itself lists."""
    return obj("RelaxedNote", [rect(pos=pos, size=(560, 44)), image("#2b7a4b", "UI/Rounded", sliced=True, raycast=False)], [
        label("Text", "Played in relaxed mode: no timers today", 24, "#ffffff", bold=True),
    ], id="relaxedNote", active=False)
