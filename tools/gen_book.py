#!/usr/bin/env python3
"""Writes the home screen's scene files: the pot and its meter, the rain drop
template, the new-plant popup, the collection book with its 60 entries, and the
managers that run them.

  resources/scenes/home.json           /Canvas/Home: background, pot, meter, rain
  resources/scenes/home_popups.json    /Canvas/PopupPlantsPanel, /Canvas/CollectionPanel
  resources/scenes/templates_home.json /Templates/RainPref
  resources/scenes/managers_home.json  /HomeManagers: PlantsGrowCtrl, BalanceController,
                                       PlantsCollectionCtrl

Layout, in reference units (canvas centre origin, y up): the top 220 and the bottom
220 of the 1080 x 1920 frame belong to the currency bar and the tab bar; the pot
stands in the lower middle; the left side column (x = -440) is free for the shell's
side buttons, the book button sits in the right column.

Run from the repository root: python3 tools/gen_book.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENES = os.path.join(ROOT, "resources", "scenes")

KINDS = [
    # CollectType, folder/prefix, save name prefix, count, tab label, bar icon
    (0, "Flower/flower_", "Flower_", 20, "Flower", "Flower/flower_0"),
    (1, "Leaf/leaf_", "Leaf_", 20, "Leaf", "Leaf/leaf_0"),
    (2, "Cactus/cactus_", "Cactus_", 10, "Cactus", "Cactus/cactus_0"),
    (3, "Rare/rare_", "Rare_", 10, "Rare", "Rare/rare_0"),
]
PAGES = ["PageA", "PageB", "PageC", "PageD"]

SILHOUETTE = "#1f2a25e8"  # an entry not yet owned shows as a dark shape
OWNED = "#ffffff"
TAB_SELECTED = "#ffffff"
TAB_OTHER = "#d9cfbb"

CREAM = "#fff8e7"
INK = "#4a3b2a"
HOME = "/Canvas/Home"
POT = HOME + "/Pot"
POPUP = "/Canvas/PopupPlantsPanel"
BOOK = "/Canvas/CollectionPanel"
BOOK_CARD = BOOK + "/Card"
BARS_HOME = HOME + "/CollectionRoot"
BARS = BARS_HOME + "/Collectionbar"
SCROLL = BOOK_CARD + "/ScrollView"

POT_Y = -245          # the pot's foot stands on the window sill (its top face at y = -390)
RAIN_ROOT_Y = 235     # drops start 30..70 below this and fall ~250 onto the pot's top edge
METER_Y = 540

# Slots of a page: 4 columns, rows 200 apart, the content's top at its own top edge.
COLUMNS = 4
PITCH_X = 200
PITCH_Y = 205
SLOT = 180
PAGE_W, PAGE_H = 840, 760


def image(sprite=None, color=None, raycast=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(extra)
    return c


def text(value, size=40, color=INK, bold=False, align=1, outline=None, wrap=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "align": align,
         "bold": bold, "wrap": wrap}
    if outline:
        c["outlineColor"] = outline
    return c


def button(call, target=None, args=None):
    b = {"call": call}
    if target:
        b["target"] = target
    if args is not None:
        b["args"] = args
    return {"type": "Button", "onClick": [b]}


def obj(name, pos=(0, 0), size=None, components=None, children=None, **extra):
    o = {"name": name, "pos": [pos[0], pos[1], 0]}
    if size:
        o["size"] = list(size)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    return o


def bar(name, pos, size, label_size, value_text):
    """A progress bar: track, fill and its "3/20" text."""
    path_fill = "./Fill"
    return obj(name, pos, size,
               components=[image("ui/bar_bg", raycast=False),
                           {"type": "Slider", "minValue": 0, "maxValue": 1, "fill": path_fill},
                           {"type": "CollectSlider", "slider": ".", "sliderText": "./Text",
                            "current": 0, "max": 0}],
               children=[obj("Fill", (0, 0), size, [image("ui/bar_fill", raycast=False, fillMethod=1,
                                                          fillAmount=0)]),
                         obj("Text", (0, 0), (size[0], size[1]),
                             [text(value_text, label_size, "#ffffff", bold=True, outline="#5b4630ff")])])


# ---- /Canvas/Home ---------------------------------------------------------------------

def drop_anim(start_y, end_y, length):
    return {"type": "Animator", "playOnActivate": "Play", "clips": [{
        "name": "Play", "length": length, "loop": False, "tracks": [
            {"path": ".", "property": "posY", "keys": [[0, start_y], [length * 0.8, end_y]]},
            {"path": ".", "property": "scale", "keys": [[0, 1.2], [length * 0.8, 0.8]]},
            {"path": ".", "property": "alpha", "keys": [[0, 1], [length * 0.7, 1], [length, 0]]}]}]}


def home():
    pot = obj("Pot", (0, POT_Y), (400, 360), tag="MainPot", layer="UI",
              components=[image("ui/pot"),
                          button("PlantsGrowCtrl.OnClickBtn_Tap", "/HomeManagers/PlantsGrowCtrl", [0]),
                          {"type": "BoxCollider2D", "isTrigger": True, "boxSize": [0, 0]}],
              children=[
                  # the sprout stands in the soil at the pot's rim; a tap on it taps the pot
                  obj("Sprout", (0, 236), (300, 300), [image("ui/sprout_0", preserveAspect=True)]),
                  obj("StartSeed", (0, 420), (72, 72), active=False,
                      components=[image("ui/seed", raycast=False), drop_anim(430, 165, 0.6)]),
              ])
    meter = obj("GrowMeter", (20, METER_Y), (700, 70),
                components=[image("ui/meter_bg", raycast=False),
                            {"type": "Slider", "minValue": 0, "maxValue": 1, "fill": "./Fill"},
                            {"type": "PlantsGrowSlider", "slider": ".", "sliderText": "./PercentText"}],
                children=[
                    obj("Fill", (0, 0), (700, 70), [image("ui/meter_fill", raycast=False, fillMethod=1,
                                                          fillAmount=0)]),
                    obj("PercentText", (0, 0), (400, 70),
                        [text("0.0%", 42, "#ffffff", bold=True, outline="#3e5a2cff")]),
                    obj("SproutIcon", (-380, 6), (130, 130),
                        [image("ui/sprout_6", raycast=False, preserveAspect=True)]),
                ])
    rain_cloud = obj("RainCloud", (0, RAIN_ROOT_Y + 70), (380, 210),
                     [image("ui/cloud", raycast=False, preserveAspect=True)])
    rain_root = obj("RainRoot", (0, RAIN_ROOT_Y), (10, 10))
    pearl_pos = obj("PearlPos", (150, POT_Y + 230), (10, 10))
    pearl_fx = obj("PearlObjFX", (150, POT_Y + 230), (96, 96), active=False,
                   components=[image("ui/pearl", raycast=False), {
                       "type": "Animator", "playOnActivate": "Pop", "clips": [{
                           "name": "Pop", "length": 1.0, "loop": False, "tracks": [
                               {"path": ".", "property": "scale", "keys": [[0, 0.3], [0.2, 1.3], [0.4, 1.0]]},
                               {"path": ".", "property": "posY",
                                "keys": [[0, POT_Y + 230], [1.0, POT_Y + 380]]},
                               {"path": ".", "property": "alpha", "keys": [[0, 1], [0.6, 1], [1.0, 0]]}]}]}])
    book_button = obj("BookButton", (440, 300), (140, 140),
                      components=[image("ui/btn_round"),
                                  button("PlantsCollectionCtrl.CollectionPanel_on",
                                         "/HomeManagers/PlantsCollectionCtrl")],
                      children=[obj("Icon", (0, 4), (100, 100), [image("ui/icon_book", raycast=False)]),
                                obj("Badge", (50, 50), (40, 40), active=False,
                                    components=[image("ui/badge", raycast=False)])])
    # where the bars rest while the book is closed (not shown)
    collection_root = obj("CollectionRoot", (0, 0), (10, 10), active=False, children=[bars()])
    return [obj("Home", (0, 0), (1080, 1920), children=[
        obj("Background", (0, 0), (1080, 1920), [image("ui/bg_home", raycast=False)]),
        meter, rain_cloud, pot, rain_root, pearl_pos, pearl_fx,
        obj("LeftSlot", (-440, 300), (140, 140)),  # free for a side button of the shell
        book_button, collection_root,
    ])]


def bars():
    """The book's five bars, laid out in the book card's own coordinates."""
    children = [
        obj("TotalIcon", (-330, -418), (80, 80), [image("ui/icon_book", raycast=False)]),
        bar("TotalBar", (40, -418), (600, 48), 30, "0/60"),
    ]
    for i, (_, _, _, count, label, icon) in enumerate(KINDS):
        x = -210 if i % 2 == 0 else 220
        y = -505 if i < 2 else -580
        children.append(obj(label + "Icon", (x - 150, y), (64, 64),
                            [image(icon, raycast=False, preserveAspect=True)]))
        children.append(bar(label + "Bar", (x + 30, y), (280, 40), 26, "0/%d" % count))
    return obj("Collectionbar", (0, 0), (900, 1300), components=[{
        "type": "Animator", "playOnActivate": "Show", "clips": [{
            "name": "Show", "length": 0.3, "loop": False, "tracks": [
                {"path": ".", "property": "alpha", "keys": [[0, 0], [0.3, 1]]},
                {"path": ".", "property": "scale", "keys": [[0, 0.92], [0.3, 1]]}]}]}],
               children=children)


# ---- /Canvas popups ---------------------------------------------------------------------

def popup():
    card = obj("Card", (0, 0), (900, 1100), children=[
        obj("Burst", (0, 80), (820, 820), [image("ui/popup_burst", raycast=False), {
            "type": "Animator", "playOnActivate": "Spin", "clips": [{
                "name": "Spin", "length": 12, "loop": True,
                "tracks": [{"path": ".", "property": "rotation", "keys": [[0, 0], [12, -360]]}]}]}]),
        obj("Ribbon", (0, 470), (760, 152), [image("ui/ribbon", raycast=False)], children=[
            obj("Title", (0, 14), (640, 80), [text("Found new collection.", 44, "#ffffff", bold=True,
                                                    outline="#8a4b2aff")])]),
        obj("PlantsImage", (0, 80), (420, 420), [image("Flower/flower_0", raycast=False, preserveAspect=True)]),
        obj("OkButton", (0, -360), (360, 130),
            components=[image("ui/btn_green"), button("PlantsGrowCtrl.PopupPlantsPanel_Close",
                                                       "/HomeManagers/PlantsGrowCtrl")],
            children=[obj("Text", (0, 6), (300, 100), [text("OK", 56, "#ffffff", bold=True,
                                                             outline="#2f6b2aff")])]),
    ])
    panel = obj("PopupPlantsPanel", (0, 0), (1080, 1920), active=False,
                components=[{"type": "Animator", "playOnActivate": "PopIn", "clips": [{
                    "name": "PopIn", "length": 0.5, "loop": False, "tracks": [
                        {"path": "./Card", "property": "scale", "keys": [[0, 0.2], [0.3, 1.12], [0.5, 1.0]]},
                        {"path": "./Card", "property": "alpha", "keys": [[0, 0], [0.2, 1]]}]}]}],
                children=[obj("Dim", (0, 0), (1080, 1920), [image(None, "#1c2a1fb3")]), card])
    return panel


def entry(kind, prefix, save_prefix, number, col, row):
    x = (col - (COLUMNS - 1) / 2) * PITCH_X
    y = -110 - row * PITCH_Y  # content's own top edge is at +size/2 (set below)
    return obj("Slot_%d" % number, (x, y), (SLOT, SLOT),
               components=[image("ui/slot", raycast=False),
                           {"type": "CollectInfo", "collectType": kind, "SaveName": save_prefix + str(number),
                            "Number": number, "image": "./Plant", "ColorList": [SILHOUETTE, OWNED]}],
               children=[obj("Plant", (0, 16), (128, 128), [image(prefix + str(number), SILHOUETTE,
                                                                  raycast=False, preserveAspect=True)]),
                         obj("No", (0, -58), (120, 28), [text("No.%d" % (number + 1), 20, "#8a7558",
                                                               bold=True)])])


def page(index):
    kind, prefix, save_prefix, count, _, _ = KINDS[index]
    rows = (count + COLUMNS - 1) // COLUMNS
    content_h = max(PAGE_H, rows * PITCH_Y + 20)
    slots = [entry(kind, prefix, save_prefix, n, n % COLUMNS, n // COLUMNS) for n in range(count)]
    # lay the slots out from the content's top edge
    for s in slots:
        s["pos"][1] += content_h / 2
    content = obj("Content", (0, (PAGE_H - content_h) / 2), (PAGE_W, content_h), children=slots)
    return obj(PAGES[index], (0, 0), (PAGE_W, PAGE_H),
               components=[image(None, "#f3e6c8", cornerRadius=28)], children=[content])


def tabs():
    out = []
    for i, (_, _, _, _, label, _) in enumerate(KINDS):
        selected = i == 0
        out.append(obj("Tab_" + "ABCD"[i], (-315 + 210 * i, 500), (206, 104),
                       components=[image("ui/tab_off", TAB_SELECTED if selected else TAB_OTHER),
                                   button("CollectBtnCtrl.Tap_%s_Btn" % "ABCD"[i], BOOK_CARD)],
                       children=[obj("On", (0, 0), (206, 104), active=selected,
                                     components=[image("ui/tab_on", raycast=False)]),
                                 obj("Off", (0, -6), (190, 80), active=not selected),
                                 obj("Label", (0, 4), (200, 60),
                                     [text(label, 34, "#5a4630", bold=True)])]))
    return out


def book():
    pages = [page(i) for i in range(4)]
    # page A starts in front (last child)
    pages = pages[1:] + pages[:1]
    card = obj("Card", (0, 0), (900, 1300),
               components=[image("ui/panel"),
                           {"type": "CollectBtnCtrl",
                            "scrollview_A": SCROLL + "/PageA", "scrollview_B": SCROLL + "/PageB",
                            "scrollview_C": SCROLL + "/PageC", "scrollview_D": SCROLL + "/PageD",
                            "ScrollView": SCROLL,
                            "ContentList": [SCROLL + "/%s/Content" % p for p in PAGES],
                            "BtnList": [BOOK_CARD + "/Tabs/Tab_" + c for c in "ABCD"],
                            "fakeRoot": BOOK_CARD + "/FakeRoot", "parentRoot": SCROLL,
                            "ColorList": [TAB_SELECTED, TAB_OTHER]}],
               children=[
                   obj("Ribbon", (0, 640), (700, 140), [image("ui/ribbon", raycast=False)], children=[
                       obj("Title", (0, 12), (560, 80), [text("Collection", 50, "#ffffff", bold=True,
                                                              outline="#8a4b2aff")])]),
                   obj("Tabs", (0, 0), (900, 1300), children=tabs()),
                   obj("ScrollView", (0, 50), (PAGE_W, PAGE_H),
                       components=[{"type": "ScrollArea", "content": "./PageA/Content",
                                    "vertical": True, "horizontal": False}],
                       children=pages),
                   obj("FakeRoot", (0, 50), (PAGE_W, PAGE_H)),
                   obj("CloseButton", (405, 605), (104, 104),
                       components=[image("ui/close"), button("PlantsCollectionCtrl.CollectionPanel_off",
                                                             "/HomeManagers/PlantsCollectionCtrl")]),
               ])
    return obj("CollectionPanel", (0, 0), (1080, 1920), active=False,
               children=[obj("Dim", (0, 0), (1080, 1920), [image(None, "#1c2a1fb3")]), card])


# ---- templates and managers ---------------------------------------------------------------

def templates():
    return [obj("RainPref", (0, 0), (48, 64), active=False, layer="UI",
                components=[image("ui/raindrop", raycast=False),
                            {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 3.2, "fixedRotation": True},
                            {"type": "CircleCollider2D", "isTrigger": True, "radius": 20},
                            {"type": "Rainpos"}])]


def managers():
    lists = {}
    for kind, _, _, count, label, _ in KINDS:
        lists[label] = [SCROLL + "/%s/Content/Slot_%d" % (PAGES[kind], n) for n in range(count)]
    grow = {"type": "PlantsGrowCtrl",
            "MainPot": POT,
            "SproutImage": POT + "/Sprout",
            "SproutImageList": ["ui/sprout_%d" % i for i in range(7)],
            "StartSeed": POT + "/StartSeed",
            "RainRoot": HOME + "/RainRoot",
            "RainPref": "/Templates/RainPref",
            "PopupPlantsPanel": POPUP,
            "PlantsImage": POPUP + "/Card/PlantsImage",
            "OkButton": POPUP + "/Card/OkButton",
            "PopupPlantsAni": POPUP,
            "PearlPos": HOME + "/PearlPos",
            "PearlObjFX": HOME + "/PearlObjFX",
            "plantsGrowSlider": HOME + "/GrowMeter",
            "seedSpeedTimer": "/Canvas/SpeedBoost"}
    book_ctrl = {"type": "PlantsCollectionCtrl",
                 "CollectionPanel": BOOK,
                 "CollectionRoot": BARS_HOME,
                 "Collectionbar": BARS,
                 "collectInfo_Flower": lists["Flower"],
                 "collectInfo_Leaf": lists["Leaf"],
                 "collectInfo_Cactus": lists["Cactus"],
                 "collectInfo_Rare": lists["Rare"],
                 "collectSlider": [BARS + "/%sBar" % k[4] for k in KINDS],
                 "TotalcollectSlider": BARS + "/TotalBar"}
    return [{"name": "HomeManagers", "children": [
        {"name": "PlantsGrowCtrl", "components": [grow]},
        {"name": "BalanceController", "components": [{"type": "BalanceController"}]},
        {"name": "PlantsCollectionCtrl", "components": [book_ctrl]},
    ]}]


def write(name, objects):
    path = os.path.join(SCENES, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write("home.json", home())
    write("home_popups.json", [popup(), book()])
    write("templates_home.json", templates())
    write("managers_home.json", managers())


if __name__ == "__main__":
    main()
