"""The first day's stocking in the gameplay scene: the coordinator with its start points and box
spawns, the food box templates, the shelves with their slots, previews and shelved items, the bin,
the swinging doors with their trigger volumes, and the no-throw zones. make_gameplay.py places
what objects() returns; ids and names here are what other scene code refers to."""

from uikit import call, obj
from gameplay_shop import model

INTERACTABLE, HELD, IGNORE_RAY = 6, 7, 2
# The aim ray stops at the default layer (walls) and acts on the interactable one; trigger volumes
# sit on the ignore-ray layer so they never catch the aim.
RAY_LAYERS = (1 << 0) | (1 << INTERACTABLE)
RAY_DISTANCE = 3.2

OAK, OAK_DARK, TOMATO, MUSTARD, CREAM, MINT, ESPRESSO = "#b9834f", "#8a5a34", "#e8553d", "#f4b63f", "#fff3dc", "#5cc8a8", "#3b2a2f"

# The shelf kinds, top board to bottom: what the boxes hold and the burger station takes by hand.
KINDS = [
    # (category, label, item colour, ghost mesh, ghost scale, item model, item collider size, centre height)
    ("Buns", "Buns", MUSTARD, "sphere", (0.22, 0.12, 0.22), "BunTop", (0.22, 0.13, 0.22), 0.05),
    ("KetchUp", "Ketchup", TOMATO, "cylinder", (0.07, 0.2, 0.07), "KetchupBottle", (0.14, 0.41, 0.14), 0.0),
    ("Mayo", "Mayo", CREAM, "cylinder", (0.07, 0.2, 0.07), "MayoBottle", (0.14, 0.41, 0.14), 0.0),
]
SLOTS = 3
SHELF_POS = (5.4, 0, 0.5)          # the shelf unit along the right wall (the shop's "Shelves" model)
BOARD_HEIGHTS = [1.5, 0.95, 0.4]   # top to bottom: the model's board tops
SLOT_Z = [-1.067, 0.0, 1.067]      # the model's slot nodes along the wall
SLOT_X = -0.02
# The boxes arrive on the delivery pallet by the street (its drop nodes); the back one last.
BOX_SPAWNS = [{"path": "Street/Delivery/DeliveryPallet/Drop0"}, {"path": "Street/Delivery/DeliveryPallet/Drop1"}, {"path": "Street/Delivery/DeliveryPallet/Drop2"}]


def half_height(shape, scale):
    """Half the height of a built-in mesh at a scale (cylinders are 2 m tall, the rest 1 m)."""
    return scale[1] if shape == "cylinder" else scale[1] * 0.5


def t(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(pos), "rotation": list(rot), "scale": list(scale) if isinstance(scale, tuple) else scale}


def mesh(name, pos, size, color, shape="box", rot=(0, 0, 0)):
    return obj(name, [{"type": "MeshRenderer", "mesh": shape, "material": color}], transform=t(pos, rot, size))


def zone(name, pos, size, components, id=None):
    """A trigger volume on the ignore-ray layer."""
    o = obj(name, [{"type": "BoxCollider", "isTrigger": True}] + components, transform=t(pos, scale=size), id=id)
    o["layer"] = IGNORE_RAY
    return o


def trigger(name, pos, size, on_enter=(), on_exit=(), id=None, tags=("Player",), kind="TriggerEvents"):
    return zone(name, pos, size, [{"type": kind, "TriggerTags": list(tags),
                                   "OnTriggerEnterEvent": list(on_enter), "OnTriggerExitEvent": list(on_exit)}], id)


# --- food boxes ------------------------------------------------------------------------------------

def box_template(kind, label, color, shape, scale, item_model, size, base):
    """An open crate of three items of one kind, with its marker and its no-throw probe."""
    root = f"box{kind}"
    items = []
    for i in range(SLOTS):
        x = (i - 1) * 0.15
        # Buns lie a little smaller in the crate; bottles stand up out of it.
        item = model(f"Item{i}", item_model, (x, 0.05 + base * 0.7, 0), id=f"{root}Item{i}")
        if kind == "Buns":
            item["transform"]["position"][1] = 0.21
            item["transform"]["scale"] = [0.68, 0.68, 0.68]
        items.append(item)
    return obj(f"FoodBox {label}", [
        {"type": "BoxCollider", "size": [0.56, 0.3, 0.42], "center": [0, 0.15, 0]},
        {"type": "Rigidbody", "mass": 2},
        {"type": "CategoryDefiner", "ObjectCategory": kind},
        {"type": "Outline", "color": MUSTARD, "width": 4, "enabled": False},
        # A soft shadow on the floor under the crate, in the hand or on the ground.
        {"type": "BlobShadow", "radius": 0.4},
        {"type": "GetPicker", "Outliner": {"ref": root}, "DefineCategory": {"ref": root}, "Hud": {"ref": f"{root}Marker"},
         "ObjectsToPlace": [{"ref": f"{root}Item{i}"} for i in range(SLOTS)],
         "ObjectsForChangingLayers": [{"ref": root}], "Trigger": {"ref": f"{root}Probe"}},
    ], [
        # The crate itself, with the kind printed on both long sides.
        model("Crate", f"Crate{label}"),
        *items,
        obj("Marker", [], [
            mesh("Arrow", (0, 0, 0), (0.16, 0.16, 0.16), TOMATO, "sphere"),
            mesh("Stem", (0, 0.17, 0), (0.06, 0.2, 0.06), TOMATO, "cylinder"),
        ], transform=t((0, 0.85, 0)), id=f"{root}Marker"),
        # Slightly larger than the crate: touching a wall or shelf withdraws the throw.
        obj("Probe", [{"type": "BoxCollider", "size": [0.62, 0.36, 0.48], "center": [0, 0.15, 0], "isTrigger": True},
                      {"type": "CheckForThrow", "Picker": {"ref": root}}], id=f"{root}Probe"),
    ], id=root, active=False, layer=INTERACTABLE)


def shelved_item(kind, label, color, shape, scale, item_model, size, base):
    """What a filled slot shows: an item the burger station takes by hand. Its origin is the
    model's, at the base of the item (a bun's sits a little above its underside)."""
    return model(f"Shelved {label}", item_model, components=[
        {"type": "BoxCollider", "size": list(size), "center": [0, size[1] / 2 - base, 0]},
        {"type": "CategoryDefiner", "ObjectCategory": kind},
        {"type": "PickMe", "makeIncreaser": kind != "Buns", "Definer": {"ref": f"shelved{kind}"}},
    ], id=f"shelved{kind}", active=False)


# --- shelves --------------------------------------------------------------------------------------

def shelf_slots():
    """The slots of each board (a child group of the shelf unit) and one holder record per kind."""
    boards, holders = [], []
    for b, (kind, label, color, shape, scale, item_model, size, base) in enumerate(KINDS):
        slots, anchors = [], []
        for i, z in enumerate(SLOT_Z):
            sid = f"slot{kind}{i}"
            slots.append(obj(f"Slot{i}", [
                {"type": "BoxCollider", "size": [0.5, 0.32, 0.5], "center": [0, 0.16, 0]},
                {"type": "Dropper", "Index": i, "DropObject": {"DroperCategory": kind},
                 "SpawnPos": {"ref": f"{sid}Anchor"}, "Colliders": {"ref": sid}},
            ], [
                # The ghost of the item the slot waits for.
                obj("Ghost", [{"type": "MeshRenderer", "mesh": shape, "material": color + "55"}],
                    transform=t((0, half_height(shape, scale), 0), scale=scale), id=f"{sid}Ghost"),
                # Where the placed item's origin comes to rest (and its home spot): on the board.
                obj("Anchor", [], transform=t((0, base, 0)), id=f"{sid}Anchor"),
            ], transform=t((SLOT_X, 0.0, z)), id=sid, layer=INTERACTABLE))
            anchors.append(sid)
        preview = obj("Preview", [], [
            mesh("Glow", (0, 0.01, 0), (0.95, 0.02, 3.25), MINT + "90"),
            mesh("Tag", (-0.47, 0.1, 0), (0.02, 0.12, 0.6), MINT),
        ], id=f"preview{kind}", active=False)
        boards.append(obj(f"{label} Slots", [], slots + [preview],
                          transform=t((0, BOARD_HEIGHTS[b], 0)), id=f"board{kind}"))
        holders.append({
            "ObjectCategory": kind,
            "Skins_Renderers": {"ref": f"preview{kind}"},
            "Objects_To_Instantiate": {"ref": f"shelved{kind}"},
            "TotalCanStore": SLOTS, "LeftinTotalPlace": SLOTS,
            "PositionToHoldThem": [{"ref": f"{a}Anchor"} for a in anchors],
            "Renders": [{"ref": f"{a}Ghost"} for a in anchors],
            "Colliders": [{"ref": a} for a in anchors],
        })
    return obj("Stocking Shelves", [], boards, transform=t(SHELF_POS), id="stockingShelves"), holders


# --- bin, doors, zones ------------------------------------------------------------------------------

def bin_object():
    # The catch volume reaches above the rim, so a box thrown flat from the hand still lands in it.
    return obj("Bin", [
        {"type": "BoxCollider", "size": [0.8, 2.0, 0.8], "center": [0, 1.0, 0]},
        {"type": "BinInteractor", "Renderers": {"ref": "binGlow"}},
    ], [
        model("Body", "Bin"),
        obj("Glow", [], [
            mesh("Ring", (0, 0.99, 0), (0.78, 0.01, 0.78), MINT + "70", "cylinder"),
            mesh("Arrow", (0, 1.45, 0), (0.18, 0.18, 0.18), MINT, "sphere"),
        ], id="binGlow", active=False),
    ], transform=t((5.3, 0, -2.4)), id="bin")


WHO_OPENS = ("Player", "Customer")


def doors():
    """Two leaves on outer hinges in the doorway; they swing into the shop as the player comes in
    and out towards the street as they leave, and close a second after the player has gone."""
    def leaf(name, hinge_x, sign, id):
        # The door model hangs from its hinge edge and reaches along +x; the right leaf is turned round.
        return obj(name, [{"type": "DoorScript", "Triggers": [{"ref": "doorOutside"}, {"ref": "doorInside"}]}], [
            # The glass leaf is hinged at its model's origin and reaches 1.5 m towards -x: turned
            # round for the left leaf, which reaches towards +x.
            model("Leaf", "GlassDoor", rot=(0, 180 if sign > 0 else 0, 0)),
        ], transform=t((hinge_x, 0, 0)), id=id)

    def swing(left, right):
        return [call("doorLeft", "Check", "DoorScript", left), call("doorRight", "Check", "DoorScript", right)]

    close = [call("doorLeft", "Closeback", "DoorScript"), call("doorRight", "Closeback", "DoorScript")]
    return obj("Doors", [], [
        leaf("DoorLeft", -1.5, 1, "doorLeft"),
        leaf("DoorRight", 1.5, -1, "doorRight"),
        # Coming in from the street: both leaves swing into the shop; going out: towards the street.
        # Customers open them too on their way to the till and out. The volumes count who is in
        # them: the first one in opens, and the doors close once the last one has left.
        trigger("Outside", (0, 1.1, -1.3), (3.0, 2.2, 1.6), swing(False, True), id="doorOutside", tags=WHO_OPENS, kind="DoorwayTrigger"),
        trigger("Inside", (0, 1.1, 1.3), (3.0, 2.2, 1.6), swing(True, False), id="doorInside", tags=WHO_OPENS, kind="DoorwayTrigger"),
        trigger("Around", (0, 1.1, 0), (3.4, 2.2, 5.0), on_exit=close, tags=WHO_OPENS, kind="DoorwayTrigger"),
        # The first time in: what the day is about. The volume switches itself off.
        trigger("FirstTimeIn", (0, 1.1, 1.0), (3.0, 2.2, 0.6),
                [call("gamePlayManager", "HandleTextHint", "GamePlayManager", " Carry The Boxes In And Stock The Shelves "),
                 call("firstTimeIn", "SetActive", argument=False)], id="firstTimeIn"),
    ], transform=t((0, 0, -5.0)))


def no_throw_zones():
    """Boxes are not thrown over the kitchen, the counter or the doorway."""
    return obj("NoThrowZones", [], [
        zone("Kitchen", (-1.0, 1.2, 3.8), (6.0, 2.4, 2.2), [{"type": "checkForThrower"}]),
        zone("Counter", (0, 1.2, -1.5), (5.6, 2.4, 1.8), [{"type": "checkForThrower"}]),
        zone("Doorway", (0, 1.2, -5.0), (3.2, 2.4, 1.2), [{"type": "checkForThrower"}]),
        zone("Shelves", (4.9, 1.2, 0.5), (1.6, 2.4, 3.6), [{"type": "checkForThrower"}]),
    ])


# --- the coordinator ---------------------------------------------------------------------------------

def coordinator():
    return obj("GamePlayManager", [
        {"type": "GamePlayManager",
         "PlayerPosInShop": {"ref": "playerInShop"},
         "PlayerSpawnPos": [{"ref": "playerTutorialStart"}, {"ref": "playerStart"}],
         "InstantiationOfFoodItems": [{"ref": f"box{k[0]}"} for k in KINDS],
         "SpawnPositions": BOX_SPAWNS,
         "Fade": {"ref": "letterFade"},
         "Positioner": {"ref": "playerInShop"}},
        {"type": "GivingTheDataFromShop"},
    ], [
        obj("TutorialStart", [], transform=t((0, 0.1, -10.5)), id="playerTutorialStart"),
        # After the letter: on the pavement by the delivery, facing the boxes.
        obj("Start", [], transform=t((-3.0, 0.1, -10.2)), id="playerStart"),
        obj("InShop", [], transform=t((0, 0.1, 0.5), (0, 180, 0)), id="playerInShop"),
        # Clears the screen after the letter, as the player is moved to the start.
        obj("LetterFade", [{"type": "FadeCall", "Mode": "FadeOut", "Speed": 2, "wait": 0.2}], id="letterFade"),
    ], id="gamePlayManager")


def placer(holders):
    return obj("ObjectPlacer", [{"type": "ObjectPlacer", "HoldingTheCategories": holders, "Interactorbin": {"ref": "bin"}}])


def templates():
    return obj("Templates", [], [box_template(*k) for k in KINDS] + [shelved_item(*k) for k in KINDS])


def first_day_start():
    """What the first day's activity runs when it starts: the letter and the boxes outside."""
    return [call("gamePlayManager", "OpenLetter", "GamePlayManager"),
            call("gamePlayManager", "BringTheFoodItemsHere", "GamePlayManager")]


def hands_fields():
    return {"RayCastDistance": RAY_DISTANCE, "RayCastLayers": RAY_LAYERS}


def objects():
    shelves, holders = shelf_slots()
    return [coordinator(), placer(holders), templates(), shelves, bin_object(), doors(), no_throw_zones()]
