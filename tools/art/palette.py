"""The game's palette: every colour the art scripts, the scene generators and the UI kit use, by
name. Values are sRGB hex; `linear()` gives the linear values Blender and glTF store."""

COLORS = {
    # The brand and the accents.
    "Tomato": "#E8553D",
    "Mustard": "#F4B63F",
    "Cream": "#FFF3DC",
    "Espresso": "#3B2A2F",
    "Mint": "#5CC8A8",
    "Sky": "#8FC9E8",
    "Oak": "#B9834F",
    "OakDark": "#8A5B34",
    "Tile": "#D9D2C5",
    "TileDark": "#BFB5A6",
    "PattyRaw": "#C4545A",
    "PattyHalf": "#9A5A3A",
    "PattyDone": "#5A3623",
    "Cheese": "#F7C548",
    "Leaf": "#5FA347",
    # Supporting colours, all warm and a step away from pure white or black.
    "LeafDark": "#3F7D35",
    "Bun": "#E0953A",
    "BunTop": "#D9822B",
    "Seed": "#FFF0C8",
    "Wall": "#F2DDBB",
    "WallOutside": "#F6C98A",
    "Ceiling": "#FBF1E0",
    "Steel": "#A9B1B8",
    "SteelDark": "#5E666E",
    "Charcoal": "#3A3D42",
    "Glass": "#8FC9E8",
    "Paper": "#F1E3C6",
    "Cardboard": "#C99A62",
    "Ketchup": "#D63A2B",
    "Mayo": "#F5EBCB",
    "Flour": "#EFE6D6",
    "Dough": "#F0D7A8",
    "Sauce": "#C8402E",
    "Pepperoni": "#B23A2E",
    "Olive": "#3D3A32",
    "Mushroom": "#D8C6A8",
    "Cash": "#7FBF7A",
    "CashDark": "#4E8F57",
    "Coin": "#F4B63F",
    "Asphalt": "#5B5F66",
    "Pavement": "#C9C2B6",
    "Kerb": "#A39C91",
    "Grass": "#7DB860",
    "Bark": "#7A5134",
    "Roof": "#9C4A3A",
    "RoofBlue": "#5A6F86",
    "HouseBlue": "#A9CBE0",
    "HouseYellow": "#F2D98A",
    "HousePink": "#E9B8A8",
    "Fence": "#EDE3D1",
    "CarRed": "#D9503F",
    "CarBlue": "#4F86C6",
    "CarMint": "#5CC8A8",
    "Tyre": "#2F2B2C",
    "LampGlow": "#FFE9A8",
    "Plum": "#7D5A7A",
    "Skin1": "#F1C7A5",
    "Skin2": "#D9A077",
    "Skin3": "#A86E4B",
    "Skin4": "#6E4630",
    "Hair1": "#3B2A2F",
    "Hair2": "#8A5B34",
    "Hair3": "#E0B060",
    "Hair4": "#B8B0A8",
    "ShirtTeal": "#3FA7A0",
    "ShirtBlue": "#4F86C6",
    "ShirtPlum": "#8C5C8A",
    "ShirtOrange": "#E88A3D",
    "ShirtGreen": "#6FA050",
    "Denim": "#4A5A78",
    "Trousers": "#5B4D45",
    "Apron": "#FFF3DC",
    "Shoe": "#3B2A2F",
}

# Materials whose surfaces are rough or glossy; everything else is the default satin.
GLOSSY = {"Glass", "Steel", "Ketchup", "Mayo", "Bun", "BunTop", "Cheese", "Sauce", "CarRed", "CarBlue", "CarMint"}
# Drawn see-through.
TRANSPARENT = {"Glass": 0.45}


def hex_rgb(name):
    h = COLORS[name].lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def linear(name):
    return tuple(_to_linear(c) for c in hex_rgb(name))


def hex_of(name):
    """The '#rrggbb' form, for scene files and UI."""
    return COLORS[name].lower()


# The detail texture (tools/art/textures.py) each colour's faces carry; colours not listed stay
# plain (small accents, glass, lamps, print). Faces of one pattern share one material per part.
PATTERN = {
    **{n: "Wood" for n in ("Oak", "OakDark", "Cardboard", "Bark", "Fence")},
    **{n: "Plaster" for n in ("Wall", "Ceiling", "HouseBlue", "HouseYellow", "HousePink", "Cream", "Paper", "Tomato",
                              "Mayo")},
    **{n: "Brick" for n in ("WallOutside",)},
    **{n: "Speckle" for n in ("Tile", "TileDark", "Pavement", "Kerb", "Flour", "Roof", "Mustard")},
    **{n: "Fabric" for n in ("Apron", "ShirtTeal", "ShirtBlue", "ShirtPlum", "ShirtOrange", "ShirtGreen",
                             "Denim", "Trousers", "RoofBlue", "Plum", "Cash", "CashDark")},
    **{n: "Crumb" for n in ("Bun", "BunTop", "PattyRaw", "PattyHalf", "PattyDone", "Cheese", "Dough", "Sauce",
                            "Pepperoni", "Mushroom", "Ketchup", "Olive")},
    **{n: "Brushed" for n in ("Steel", "SteelDark", "Charcoal", "Coin")},
    **{n: "Grit" for n in ("Asphalt", "Grass", "Tyre", "Espresso")},
    **{n: "Leafy" for n in ("Leaf", "LeafDark")},
}
