"""Small helpers that build scene-file objects for UI screens (used by the scene generators here)."""

import json
import os
import sys

# After the scene generators' own folder: only the palette is wanted from there.
sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import palette  # noqa: E402

_ids = 0
# How far a button's face stands above its darker base, in canvas units; a press sinks it.
BUTTON_DEPTH = 6
ESPRESSO = palette.hex_of("Espresso")


def next_id(prefix):
    global _ids
    _ids += 1
    return f"{prefix}{_ids}"


def shade(color, k=0.72):
    """A darker version of '#rrggbb(aa)', for a button's base."""
    h = color.lstrip("#")
    rgb = [max(0, min(255, int(int(h[i:i + 2], 16) * k))) for i in (0, 2, 4)]
    return "#" + "".join(f"{c:02x}" for c in rgb) + h[6:8]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {
        "type": "RectTransform",
        "anchorMin": list(anchor_min),
        "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
        "pivot": list(pivot),
        "anchoredPosition": list(pos),
        "sizeDelta": list(size),
    }


def fill():
    return rect((0, 0), (1, 1), size=(0, 0))


def obj(name, components, children=(), id=None, active=True, **extra):
    o = {"name": name, "components": list(components)}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def image(color, sprite=None, sliced=False, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["fields"] = {"type": "Sliced"}
        c["sliceBorder"] = [24, 24, 24, 24]
        c["pixelsPerUnitMultiplier"] = 2
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=28, color="#ffffff", align="MiddleCenter", bold=False, display=False, shadow=None, outline=None):
    """A text; `display` picks the rounded title face, `shadow`/`outline` a colour drawn under it."""
    t = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        t["bold"] = True
    if display:
        t["display"] = True
    if shadow:
        t["shadowColor"] = shadow
        t["shadowOffset"] = [0, -max(2, round(size / 14))]
    if outline:
        t["outlineColor"] = outline
        t["outlineWidth"] = max(1.5, round(size / 22, 1))
    return t


def label(name, value, size=28, color="#ffffff", align="MiddleCenter", bold=False, r=None, id=None, display=False,
          shadow=None, outline=None, extra_components=()):
    return obj(name, [r or fill(), text(value, size, color, align, bold, display, shadow, outline), *extra_components],
               id=id)


def title(name, value, size=48, color=None, r=None, id=None):
    """A heading in the display face with an Espresso outline and a soft drop shadow."""
    return label(name, value, size, color or palette.hex_of("Cream"), r=r, id=id, display=True,
                 shadow="#3b2a2f80", outline=ESPRESSO)


def button(name, r, color, caption, on_click=(), caption_size=30, id=None, caption_color="#ffffff", extra=(),
           sprite="UI/Rounded", icon=None, locked_badge=False, face_children=()):
    """A button with depth: a darker base, the coloured face standing BUTTON_DEPTH above it (it sinks
    while pressed), a caption in the display face with a dark drop shadow, an optional icon sprite
    left of the caption, and optionally a lock badge shown while the button cannot be pressed."""
    sliced = sprite == "UI/Rounded"
    face_id = next_id("face")
    caption_r = None
    children = []
    if icon:
        children.append(obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(caption_size * 1.5, caption_size * 1.5)),
                                     image("#ffffff", icon, raycast=False)]))
        caption_r = rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(caption_size * 0.8, 0), size=(-caption_size * 1.6, 0))
    children.append(label("Label", caption, caption_size, caption_color, r=caption_r, display=True,
                          shadow="#3b2a2f90"))
    children.extend(face_children)
    comps = [r, image(shade(color), sprite, sliced=sliced),
             {"type": "Button", "onClick": list(on_click), "targetGraphic": {"ref": face_id, "component": "Image"},
              "disabledColor": "#7a7a7ae0"}]
    press = {"type": "ButtonPress", "face": {"ref": face_id, "component": "RectTransform"}, "depth": BUTTON_DEPTH}
    kids = [obj("Face", [rect((0, 0), (1, 1), pos=(0, BUTTON_DEPTH / 2), size=(0, -BUTTON_DEPTH)),
                         image(color, sprite, sliced=sliced, raycast=False)], children, id=face_id)]
    if locked_badge:
        badge_id = next_id("lock")
        kids.append(obj("Lock", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(64, 64)),
                                 image("#ffffff", "Icons/Lock", raycast=False)], id=badge_id, active=False))
        press["lockedBadge"] = {"ref": badge_id}
    comps += [press, *extra]
    return obj(name, comps, kids, id=id)


def portrait_notice():
    """The notice a portrait screen gets: the game is landscape only. Put it last on a canvas so it
    covers everything; its PortraitNotice keeps it switched on exactly while the screen is portrait."""
    notice_id = next_id("portrait")
    return obj("PortraitNotice", [fill(), {"type": "PortraitNotice", "notice": {"ref": notice_id}}], [
        obj("Panel", [fill(), image("#3b2a2ff4")], [
            obj("Icon", [rect(pos=(0, 90), size=(140, 140)), image("#ffffff", "Icons/Play", raycast=False),
                         {"type": "TweenSet", "tweens": [{"kind": "LocalRotate", "value": [0, 0, -90], "duration": 1.2,
                                                          "loops": -1, "loopType": "Yoyo", "ease": "InOutSine",
                                                          "unscaled": True}]}]),
            title("Title", "Turn sideways", 56, r=rect(pos=(0, -40), size=(900, 80))),
            label("Text", "Burger Corner is played in landscape.\nTurn your phone or widen the window.", 28,
                  "#e8dccb", r=rect(pos=(0, -130), size=(900, 90))),
        ], id=notice_id, active=False),
    ])


def panel_shadow(size, pos=(0, 0), radius_sprite="UI/Rounded"):
    """A soft dark shape a little below a panel: its drop shadow (place it before the panel)."""
    return obj("Shadow", [rect(pos=(pos[0], pos[1] - 10), size=(size[0] + 16, size[1] + 12)),
                          image("#3b2a2f50", radius_sprite, sliced=True, raycast=False)])


def call(ref, operation, component=None, argument=None):
    target = {"ref": ref}
    if component:
        target["component"] = component
    c = {"target": target, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def canvas(children, name="Canvas", sort=0, id=None):
    return obj(
        name,
        [
            {"type": "RectTransform"},
            {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": sort},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
             "matchWidthOrHeight": 0.5},
        ],
        children,
        id=id,
    )


def burger_icon(name, r, scale=1.0, extra=()):
    """The burger rendered from its model (tools/art/make_food_icons.py), kept square in its rect."""
    del scale  # the rect sets the size
    return obj(name, [r, {"type": "Image", "color": "#ffffff", "sprite": "Icons/Burger", "raycastTarget": False,
                          "preserveAspect": True}, *extra])


def pizza_icon(name, r, extra=()):
    """The pizza rendered from its model, like the burger."""
    return obj(name, [r, {"type": "Image", "color": "#ffffff", "sprite": "Icons/Pizza", "raycastTarget": False,
                          "preserveAspect": True}, *extra])


def write_scene(path, header_comment, scene):
    # BC_SCENE_OUT sends the file to another folder (the check that committed scenes are current).
    out_dir = os.environ.get("BC_SCENE_OUT")
    if out_dir:
        path = os.path.join(out_dir, os.path.basename(path))
    with open(path, "w") as f:
        for line in header_comment.strip().splitlines():
            f.write("// " + line + "\n")
        script = os.path.basename(sys.argv[0])
        f.write(f"// Generated by tools/scenes/{script}; edit that script, not this file.\n")
        json.dump(scene, f, indent=1)
        f.write("\n")
