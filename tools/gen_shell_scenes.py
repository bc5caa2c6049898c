#!/usr/bin/env python3
"""Writes the shell's scene files: the managers, the top currency bar and the bottom
tab bar (shell_hud.json), and the panels on top of everything (shell_panels.json).

Canvas: 1080 x 1920 reference units, origin at the centre, y up. The top ~220 units
hold the currency bar, the bottom ~220 the tab bar; the pot and the book sit between.
Run from the repository root: python3 tools/gen_shell_scenes.py
"""
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "resources", "scenes")

BROWN = "#5b3b1f"
WHITE = "#ffffff"
OUTLINE = "#3a2a20cc"
DIM = "#1a120bb0"


def obj(name, pos=(0, 0), size=None, comps=(), children=(), active=True):
    o = {"name": name, "pos": [pos[0], pos[1], 0]}
    if size:
        o["size"] = list(size)
    if not active:
        o["active"] = False
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=None, raycast=None, radius=None, fill=None, aspect=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    if radius:
        c["cornerRadius"] = radius
    if fill is not None:
        c["fillMethod"] = fill
        c["fillAmount"] = 1
    if aspect:
        c["preserveAspect"] = True
    return c


def text(t, size=40, color=BROWN, bold=False, align=1, outline=None, wrap=True):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "align": align}
    if bold:
        c["bold"] = True
    if outline:
        c["outlineColor"] = outline
    if not wrap:
        c["wrap"] = False
    return c


def call(component_op, target=None, args=None):
    b = {"call": component_op}
    if target:
        b["target"] = target
    if args is not None:
        b["args"] = args
    return b


def button(*calls, interactable=True):
    c = {"type": "Button", "onClick": list(calls)}
    if not interactable:
        c["interactable"] = False
    return c


def label(name, t, pos, size, font, **kw):
    return obj(name, pos, size, [text(t, font, **kw)])


GM_PATH = "/ShellManagers/GM"
SEEDS_PATH = "/ShellManagers/SeedCountCtrl"
BOOK_PATH = "/HomeManagers/PlantsCollectionCtrl"
VIEWS_PATH = "/GardenCamCtrl"


# ---- top currency bar -------------------------------------------------------------

def chip(name, x, icon, count_name, count_text):
    return obj(name, (x, 25), (300, 96), [image("ui/topbar_chip", raycast=False)], [
        obj("Icon", (-108, 4), (92, 92), [image(icon, raycast=False, aspect=True)]),
        label(count_name, count_text, (28, 4), (190, 80), 48, color=BROWN, bold=True),
    ])


top_bar = obj("TopBar", (0, 850), (1080, 220), children=[
    chip("DiaChip", -372, "ui/dia", "Count", "5"),
    chip("PearlChip", -62, "ui/pearl", "Count", "0"),
    chip("SeedChip", 248, "ui/seed", "KeyText", "5/5"),
    obj("SeedTimer", (248, -50), (300, 56), children=[
        obj("TimerRoot", (0, 0), (230, 52), [image(color="#00000066", raycast=False, radius=26)], active=False),
        label("TimerText", "Complete", (0, 0), (280, 52), 36, color=WHITE, bold=True, outline=OUTLINE),
    ]),
    obj("OptionButton", (470, 25), (104, 104), [image("ui/btn_round"), button(call("GM.OptionWindow_Open", GM_PATH))], [
        obj("Icon", (0, 2), (70, 70), [image("ui/icon_settings", raycast=False, aspect=True)]),
    ]),
])

speed_boost = obj("SpeedBoost", (-440, 300), (140, 140), [
    image("ui/btn_round"),
    button(call("SeedSpeedTimer.OnClickBtn")),
    {"type": "SeedSpeedTimer", "itemSlider": "./RadialBG/Radial", "BtnTextobj": "./BtnText",
     "RadialBG": "./RadialBG", "Speedbarx2": "./Speedbarx2", "Boutton": ".",
     "TimerText": "./RadialBG/TimerText"},
], [
    obj("BtnText", (0, 0), (140, 140), children=[
        obj("Icon", (0, 14), (84, 84), [image("ui/icon_speed", raycast=False, aspect=True)]),
        obj("PriceIcon", (-20, -44), (40, 40), [image("ui/dia", raycast=False, aspect=True)]),
        label("Price", "2", (18, -44), (50, 44), 36, color=WHITE, bold=True, outline=OUTLINE),
    ]),
    obj("RadialBG", (0, 0), (124, 124), [image(color="#00000099", raycast=False, radius=62)], [
        obj("Radial", (0, 0), (124, 124), [image(color="#ffd54acc", raycast=False, radius=62, fill=3)]),
        label("TimerText", "10", (0, 0), (120, 70), 60, color=WHITE, bold=True, outline=OUTLINE),
    ], active=False),
    obj("Speedbarx2", (50, 60), (84, 50), [image(color="#ff7043", raycast=False, radius=25)], [
        label("Text", "x2", (0, 0), (84, 50), 34, color=WHITE, bold=True),
    ], active=False),
])

gift_box = obj("GiftBox", (440, 120), (140, 140), [image("ui/btn_round")], [
    obj("Icon", (0, 4), (96, 96), [image("ui/icon_gift", raycast=False, aspect=True)]),
], active=False)

TABS = [("ui/icon_home", "Home"), ("ui/icon_garden", "Garden"), ("ui/icon_book", "Collect"),
        ("ui/icon_gift", "Draw"), ("ui/icon_shop", "Shop")]


def tab(i, icon, caption):
    calls = [call("BottomBGbar.BottomButtonIcon", "/Canvas/BottomBar", [i])]
    if i == 0:
        calls += [call("GardenCamCtrl.OnClickBtn_Home", VIEWS_PATH),
                  call("PlantsCollectionCtrl.CollectionPanel_off", BOOK_PATH), call("GM.ShopPanel_Close", GM_PATH)]
    if i == 1:
        calls += [call("GardenCamCtrl.OnClickBtn_Garden", VIEWS_PATH)]
    if i == 2:
        calls += [call("PlantsCollectionCtrl.CollectionPanel_on", BOOK_PATH)]
    if i == 4:
        calls += [call("GM.ShopPanel_Open", GM_PATH)]
    children = [
        obj("Off", (0, 0), (200, 170), [image("ui/tabbtn_off")]),
        obj("On", (0, 0), (200, 170), [image("ui/tabbtn_on")], active=(i == 0)),
        obj("Icon", (0, 20), (92, 92), [image(icon, raycast=False, aspect=True)]),
        label("Label", caption, (0, -50), (196, 48), 34, color=BROWN, bold=True),
    ]
    if i == 1:
        children.append(obj("NewMark", (66, 62), (44, 44), [image("ui/badge", raycast=False)], active=False))
    return obj(f"Tab{i}", (-432 + 216 * i, -4), (200, 170), [button(*calls)], children)


bottom_bar = obj("BottomBar", (0, -860), (1080, 200), [
    image("ui/bottombar"),
    {"type": "BottomBGbar",
     "IconList_on": [f"./Tab{i}/On" for i in range(5)],
     "IconList_off": [f"./Tab{i}/Off" for i in range(5)],
     "GNewmark": "./Tab1/NewMark"},
], [tab(i, icon, caption) for i, (icon, caption) in enumerate(TABS)])

hud = {"objects": [top_bar, speed_boost, gift_box, bottom_bar]}


# ---- panels -----------------------------------------------------------------------

def close_button(op, target, pos):
    return obj("Close", pos, (96, 96), [image("ui/close"), button(call(op, target))])


def green_button(name, pos, caption_obj, *calls, sprite="ui/btn_green", size=(360, 130)):
    return obj(name, pos, size, [image(sprite), button(*calls)], caption_obj)


def ribbon(t, pos, name="Title"):
    return obj("Ribbon", pos, (700, 140), [image("ui/ribbon", raycast=False)], [
        label(name, t, (0, 12), (560, 80), 46, color=WHITE, bold=True, outline=OUTLINE),
    ])


def dim_panel(name, card_size, card_sprite, children, active=False, extra=()):
    # The dim layer takes every press, so nothing behind the panel reacts.
    return obj(name, (0, 0), (1080, 1920), [image(color=DIM)] + list(extra), [
        obj("Card", (0, 0), card_size, [image(card_sprite)], children),
    ], active=active)


option_panel = dim_panel("OptionPanel", (820, 620), "ui/panel_small", [
    obj("Header", (0, 290), (700, 140), [image("ui/ribbon", raycast=False)], [
        obj("Icon", (0, 12), (80, 80), [image("ui/icon_settings", raycast=False, aspect=True)]),
    ]),
    label("optionText_0", "BG Sound", (-150, 80), (360, 70), 44, bold=True),
    obj("MusicToggle", (200, 80), (140, 140), [image("ui/btn_round")], [
        obj("Icon", (0, 0), (80, 80), [image("ui/icon_auto", raycast=False, aspect=True)])]),
    label("optionText_1", "Effect Sound", (-150, -100), (360, 70), 44, bold=True),
    obj("EffectToggle", (200, -100), (140, 140), [image("ui/btn_round")], [
        obj("Icon", (0, 0), (80, 80), [image("ui/icon_auto", raycast=False, aspect=True)])]),
    close_button("GM.OptionWindow_Close", GM_PATH, (370, 270)),
])

shop_panel = dim_panel("ShopPanel", (900, 1300), "ui/panel", [
    obj("Header", (0, 630), (700, 140), [image("ui/ribbon", raycast=False)], [
        obj("Icon", (0, 12), (84, 84), [image("ui/icon_shop", raycast=False, aspect=True)]),
    ]),
    obj("FreeDia", (0, 330), (780, 300), [image(color="#f3e2c2", raycast=False, radius=36)], [
        obj("Icon", (-270, 40), (150, 150), [image("ui/dia", raycast=False, aspect=True)]),
        label("Amount", "x5", (-270, -80), (200, 60), 44, bold=True),
        obj("bar_0", (80, 60), (420, 40), [image("ui/bar_bg", raycast=False),
                                           {"type": "Slider", "fill": "./Fill"}], [
            obj("Fill", (0, 0), (420, 40), [image("ui/bar_fill", raycast=False, fill=1)]),
            label("bar_0countText", "0/5", (0, 0), (200, 40), 30, color=WHITE, bold=True, outline=OUTLINE),
        ]),
        label("TimerText", " ", (80, -10), (300, 50), 36, bold=True),
        obj("AdButton", (80, -95), (300, 110), [image("ui/btn_orange"),
                                                button(call("ShopDiaAdsTimer_Ctrl.KeyUse", "/ShellManagers/ShopDiaAdsTimer_Ctrl"))], [
            obj("Icon", (0, 6), (80, 80), [image("ui/icon_roulette", raycast=False, aspect=True)]),
        ]),
        obj("Warningbar", (0, 0), (760, 280), [image(color="#3a2a20dd", raycast=True, radius=36),
                                               {"type": "FXfalseCtrl"},
                                               button(call("FXfalseCtrl.FXfalse"))], [
            obj("Icon", (-60, 0), (120, 120), [image("ui/dia", raycast=False, aspect=True)]),
            obj("Closed", (70, 0), (96, 96), [image("ui/close", raycast=False)]),
        ], active=False),
    ]),
    obj("Gems", (0, -150), (780, 560), [image(color="#f3e2c2", raycast=False, radius=36)], [
        obj(f"Pack{i}", (-260 + 260 * i, 0), (230, 400), [image("ui/slot", raycast=False)], [
            obj("Icon", (0, 60), (150, 150), [image("ui/dia", raycast=False, aspect=True)]),
            label("Amount", f"x{n}", (0, -80), (200, 60), 46, bold=True),
        ]) for i, n in enumerate((30, 80, 200))
    ]),
    obj("Close", (410, 610), (96, 96), [image("ui/close"), button(
        call("GM.ShopPanel_Close", GM_PATH), call("BottomBGbar.BottomButtonIcon", "/Canvas/BottomBar", [0]))]),
])

review_icons = [obj(f"Icon{i}", (-330 + 94 * i, 0), (86, 86), [image("ui/slot", raycast=False)], [
    obj("Plant", (0, 0), (74, 74), [image("ui/seed", raycast=False, aspect=True)])]) for i in range(8)]

review_panel = dim_panel("ReviewPanel", (820, 620), "ui/panel_small", [
    obj("Reviewbar_0", (0, 0), (820, 620), children=[
        label("ReviewText_0", "You have already collected 8 plants.\nenjoying the game right now?",
              (0, 170), (740, 150), 38, bold=True),
        obj("Icons", (0, 20), (760, 100), children=review_icons),
        green_button("Yes", (0, -190), [label("Text", "OK", (0, 6), (300, 100), 52, color=WHITE, bold=True,
                                             outline=OUTLINE)], call("GM.ReviewWindow_Yes", GM_PATH)),
    ]),
    obj("Reviewbar_1", (0, 0), (820, 620), children=[
        obj("Stars", (0, 150), (500, 110), children=[
            obj(f"Star{i}", (-200 + 100 * i, 0), (90, 90), [image("ui/sparkle", raycast=False, aspect=True)])
            for i in range(5)]),
        label("ReviewText_1", "Can you leave a review?", (0, 10), (740, 100), 42, bold=True),
        green_button("Review", (0, -190), [label("Text", "OK", (0, 6), (300, 100), 52, color=WHITE, bold=True,
                                                outline=OUTLINE)], call("GM.ReviewLinkurl", GM_PATH)),
    ], active=False),
    close_button("GM.ReviewWindow_Close", GM_PATH, (370, 270)),
])

exit_panel = dim_panel("ExitPanel", (820, 620), "ui/panel_small", [
    label("ExitText", "Exit the game?", (0, 220), (740, 80), 46, bold=True),
    obj("Other", (0, 40), (740, 220), [image(color="#f3e2c2", raycast=False, radius=30)], [
        obj("Logo", (-250, 0), (200, 200), [image("Rare/rare_0", raycast=False, aspect=True)]),
        label("ExitShareText", "Meet Brindle Port", (90, 50), (500, 70), 40, bold=True),
        obj("Slider", (90, -10), (420, 36), [image("ui/bar_bg", raycast=False),
                                             {"type": "Slider", "fill": "./Fill"},
                                             {"type": "ExitSpecialSlider", "slider": ".", "countText": "./Count",
                                              "current": 4, "max": 5}], [
            obj("Fill", (0, 0), (420, 36), [image("ui/bar_fill", raycast=False, fill=1)]),
            label("Count", "4/5", (0, 0), (200, 36), 26, color=WHITE, bold=True, outline=OUTLINE),
        ]),
        green_button("Download", (90, -70), [label("ExitDownLoadBtnText", "DownLoad", (0, 4), (240, 60), 34,
                                                   color=WHITE, bold=True, outline=OUTLINE)],
                     call("GM.BrindleportUrl", GM_PATH), sprite="ui/btn_blue", size=(260, 84)),
    ]),
    green_button("No", (-180, -200), [obj("Icon", (0, 6), (80, 80), [image("ui/close", raycast=False)])],
                 call("GM.ExitPanel_No", GM_PATH), sprite="ui/btn_grey", size=(300, 120)),
    green_button("Yes", (180, -200), [label("Text", "OK", (0, 6), (260, 90), 52, color=WHITE, bold=True,
                                            outline=OUTLINE)],
                 call("GM.ExitPanel_Yes", GM_PATH), size=(300, 120)),
])

seed_offer = obj("Offer", (0, -60), (820, 760), [image("ui/panel_small")], [
    ribbon("Seed charge", (0, 330), "EFText_0"),
    label("EFText_1", "Instantly charge your seed", (0, 200), (740, 70), 40, bold=True),
    obj("Seeds", (0, 80), (300, 130), children=[
        obj("Icon", (-60, 0), (120, 120), [image("ui/icon_seed_bag", raycast=False, aspect=True)]),
        label("seedText", "5", (60, 0), (120, 90), 64, bold=True),
    ]),
    green_button("PayDia", (-200, -120), [
        obj("Icon", (-50, 6), (70, 70), [image("ui/dia", raycast=False, aspect=True)]),
        label("FastdiaText", "5", (30, 6), (90, 90), 56, color=WHITE, bold=True, outline=OUTLINE),
    ], call("SeedCountCtrl.OnClickBtn_SeedChargeDia", SEEDS_PATH), size=(320, 120)),
    green_button("AdButton", (200, -120), [
        label("EFText_4", "Ads", (-40, 6), (170, 70), 44, color=WHITE, bold=True, outline=OUTLINE),
        label("AdsCountText", "0/10", (90, 6), (110, 60), 30, color=WHITE, bold=True, outline=OUTLINE),
        obj("Timerbar", (0, 0), (320, 120), [image(color="#3a2a20dd", raycast=False, radius=40)], [
            label("TimerText", "Full", (0, 4), (280, 70), 44, color=WHITE, bold=True),
        ], active=False),
    ], sprite="ui/btn_orange", size=(320, 120)),
    green_button("FreeDiaBtn", (0, -270), [
        obj("Icon", (0, 4), (80, 80), [image("ui/icon_gift", raycast=False, aspect=True)]),
    ], call("SeedCountCtrl.OnClickBtn_FreeDia", SEEDS_PATH), sprite="ui/btn_blue", size=(240, 100)),
    close_button("SeedCountCtrl.SeedChargePanel_Close", SEEDS_PATH, (370, 340)),
])
seed_offer["children"][-2]["active"] = False  # the free charge shows only while unused

seed_charged = obj("Charged", (0, -60), (820, 760), [image("ui/panel_small")], [
    ribbon("Seed charge", (0, 330), "EFText_2"),
    obj("Burst", (0, 60), (360, 360), [image("ui/popup_burst", raycast=False)]),
    obj("Icon", (0, 60), (170, 170), [image("ui/icon_seed_bag", raycast=False, aspect=True)]),
    label("EFText_3", "Seed is charged.", (0, -150), (740, 70), 42, bold=True),
    green_button("Complete", (0, -270), [label("Text", "OK", (0, 6), (300, 100), 52, color=WHITE, bold=True,
                                              outline=OUTLINE)],
                 call("SeedCountCtrl.OnClickBtn_SeedChargeComplete", SEEDS_PATH)),
], active=False)

# The first child is the offer, the second the charged stock; the dim layer is the
# panel's own image.
seed_charge_panel = obj("SeedChargePanel", (0, 0), (1080, 1920), [image(color=DIM)],
                        [seed_offer, seed_charged], active=False)

fastdia_panel = dim_panel("FastdiaPanel", (820, 620), "ui/panel_small", [
    obj("Icon", (0, 110), (160, 160), [image("ui/dia", raycast=False, aspect=True)]),
    label("diaText", "0", (0, -20), (300, 90), 60, bold=True),
    green_button("Use", (0, -190), [label("Text", "OK", (0, 6), (300, 100), 52, color=WHITE, bold=True,
                                         outline=OUTLINE)],
                 call("TimerDiaCtrl.OnClickTimerDiaUse", "/ShellManagers/TimerDiaCtrl")),
    close_button("TimerDiaCtrl.OnClickFastdiaPanel_no", "/ShellManagers/TimerDiaCtrl", (370, 270)),
])

# Message 4 (too few diamonds) has no words: a crossed-out diamond says it.
NO_DIA_ICONS = ["Msg4/Icon", "Msg4/Cross"]

WARNING_FADE = {"name": "Show", "length": 2.0, "tracks": [
    {"path": ".", "property": "alpha", "keys": [[0, 0], [0.15, 0.85], [1.5, 0.85], [2.0, 0]]}] + [
    {"path": path, "property": "alpha", "keys": [[0, 0], [0.15, 1], [1.5, 1], [2.0, 0]]}
    for path in [f"Msg{i}" for i in range(7)] + NO_DIA_ICONS],
    "events": [{"time": 2.0, "call": {"call": "FXfalseCtrl.FXfalse"}}]}


def warning_message(i):
    msg = label(f"Msg{i}", "", (0, 0), (940, 110), 44, color=WHITE, bold=True)
    if i == 4:
        msg["children"] = [
            obj("Icon", (0, 0), (90, 90), [image("ui/dia", raycast=False, aspect=True)]),
            obj("Cross", (34, -24), (50, 50), [image("ui/close", raycast=False, aspect=True)]),
        ]
    return msg


warning_bar = obj("Warningbar", (0, 430), (1000, 120), [
    image("ui/warning_bar", raycast=False),
    {"type": "Animator", "clips": [WARNING_FADE], "playOnActivate": "Show"},
    {"type": "FXfalseCtrl"},
], [warning_message(i) for i in range(7)], active=False)

loading_panel = obj("LoadingPanel", (0, 0), (1080, 1920), [
    image("ui/loading_bg"),
    {"type": "LoadingCooltimer", "itemSlider": "./LoadingBar", "canSlider": True, "coolTime": 2,
     "LoadingPanel": "."},
], [
    obj("TitleLogo", (0, 700), (800, 300), [image("ui/logo", raycast=False)], [
        label("Title", "Fern Hollow", (0, 0), (600, 120), 84, color="#4f7a35", bold=True, outline="#ffffffcc"),
    ]),
    obj("LoadingImage", (0, 100), (560, 560), [image("Flower/flower_0", raycast=False, aspect=True)]),
    obj("LoadingBar", (0, -470), (600, 48), [image("ui/bar_bg", raycast=False), {"type": "Slider", "fill": "./Fill"}], [
        obj("Fill", (0, 0), (600, 48), [image("ui/bar_fill", raycast=False, fill=1)]),
    ]),
    label("LoadingText", "Please note that the data will be initialized \nwhen you delete the game.",
          (0, -585), (720, 130), 32, color=BROWN, bold=True),
])

# Drawn in this order. The shop opens over the charge panels when the diamonds run
# short, and the back key's exit panel over everything but the warning and loading.
panels = {"objects": [option_panel, review_panel, seed_charge_panel, fastdia_panel, shop_panel, exit_panel,
                      warning_bar, loading_panel]}


# ---- managers ---------------------------------------------------------------------

LANG_LABELS = {
    "LoadingText": "/Canvas/LoadingPanel/LoadingText",
    "ReviewText_0": "/Canvas/ReviewPanel/Card/Reviewbar_0/ReviewText_0",
    "ReviewText_1": "/Canvas/ReviewPanel/Card/Reviewbar_1/ReviewText_1",
    "ExitText": "/Canvas/ExitPanel/Card/ExitText",
    "ExitShareText": "/Canvas/ExitPanel/Card/Other/ExitShareText",
    "ExitDownLoadBtnText": "/Canvas/ExitPanel/Card/Other/Download/ExitDownLoadBtnText",
    **{f"BottomTap_{i}": f"/Canvas/BottomBar/Tab{i}/Label" for i in range(5)},
    **{f"CollectTapText_{i}": f"/Canvas/CollectionPanel/Card/Tabs/Tab_{k}/Label" for i, k in enumerate("ABCD")},
    "EFText_0": "/Canvas/SeedChargePanel/Offer/Ribbon/EFText_0",
    "EFText_1": "/Canvas/SeedChargePanel/Offer/EFText_1",
    "EFText_2": "/Canvas/SeedChargePanel/Charged/Ribbon/EFText_2",
    "EFText_3": "/Canvas/SeedChargePanel/Charged/EFText_3",
    "EFText_4": "/Canvas/SeedChargePanel/Offer/AdButton/EFText_4",
    "optionText_0": "/Canvas/OptionPanel/Card/optionText_0",
    "optionText_1": "/Canvas/OptionPanel/Card/optionText_1",
    "PopupFishText": "/Canvas/PopupPlantsPanel/Card/Ribbon/Title",
}

managers = {"objects": [obj("ShellManagers", children=[
    obj("DataController", comps=[
        {"type": "DataController"},
        {"type": "UIManager", "DiaDisplayer": "/Canvas/TopBar/DiaChip/Count",
         "PearlDisplayer": "/Canvas/TopBar/PearlChip/Count"},
    ]),
    obj("Language_Ctrl", comps=[dict({"type": "Language_Ctrl", "LanguageCode": 0,
                                      "Warningbar": "/Canvas/Warningbar",
                                      "TitleLogo": "/Canvas/LoadingPanel/TitleLogo"}, **LANG_LABELS)]),
    obj("GM", comps=[{"type": "GM", "LoadingPanel": "/Canvas/LoadingPanel",
                      "LoadingImage": "/Canvas/LoadingPanel/LoadingImage",
                      "OptionPanel": "/Canvas/OptionPanel", "ShopPanel": "/Canvas/ShopPanel",
                      "ExitPanel": "/Canvas/ExitPanel", "ReviewPanel": "/Canvas/ReviewPanel",
                      "Reviewbar_0": "/Canvas/ReviewPanel/Card/Reviewbar_0",
                      "Reviewbar_1": "/Canvas/ReviewPanel/Card/Reviewbar_1",
                      "ReviewIconList": [f"/Canvas/ReviewPanel/Card/Reviewbar_0/Icons/Icon{i}/Plant" for i in range(8)],
                      "goHomeTimerCtrl": "/ShellManagers/GoHomeTimerCtrl"}]),
    obj("GoHomeTimerCtrl", comps=[{"type": "GoHomeTimerCtrl", "MaxTime": 600}]),
    obj("SeedCountCtrl", comps=[{"type": "SeedCountCtrl", "MaxTime": 300,
                                 "TimerRoot": "/Canvas/TopBar/SeedTimer/TimerRoot",
                                 "TimerText": "/Canvas/TopBar/SeedTimer/TimerText",
                                 "KeyText": "/Canvas/TopBar/SeedChip/KeyText",
                                 "SeedChargePanel": "/Canvas/SeedChargePanel",
                                 "seedText": "/Canvas/SeedChargePanel/Offer/Seeds/seedText",
                                 "FastdiaText": "/Canvas/SeedChargePanel/Offer/PayDia/FastdiaText",
                                 "FreeDiaBtn": "/Canvas/SeedChargePanel/Offer/FreeDiaBtn"}]),
    obj("AdsLimitTimer", comps=[{"type": "AdsLimitTimer", "Maxcount": 10, "MaxTime": 3600,
                                 "TimerText": "/Canvas/SeedChargePanel/Offer/AdButton/Timerbar/TimerText",
                                 "AdsCountText": "/Canvas/SeedChargePanel/Offer/AdButton/AdsCountText",
                                 "Timerbar": "/Canvas/SeedChargePanel/Offer/AdButton/Timerbar"}]),
    obj("GiftboxTimer_Ctrl", comps=[{"type": "GiftboxTimer_Ctrl", "Maxcount": 1, "MaxTime": 1800,
                                     "giftbox": "/Canvas/GiftBox"}]),
    obj("ShopDiaAdsTimer_Ctrl", comps=[{"type": "ShopDiaAdsTimer_Ctrl", "KeyName": "ShopDiaAds", "Maxcount": 5,
                                        "AdsMaxcount": 5, "MaxTime": 86400,
                                        "TimerText": "/Canvas/ShopPanel/Card/FreeDia/TimerText",
                                        "bar_0countText": "/Canvas/ShopPanel/Card/FreeDia/bar_0/bar_0countText",
                                        "slider": "/Canvas/ShopPanel/Card/FreeDia/bar_0",
                                        "Warningbar": "/Canvas/ShopPanel/Card/FreeDia/Warningbar"}]),
    obj("TimerDiaCtrl", comps=[{"type": "TimerDiaCtrl", "FastdiaPanel": "/Canvas/FastdiaPanel",
                                "diaText": "/Canvas/FastdiaPanel/Card/diaText", "OpenType": 0}]),
])]}


def write(name, data):
    with open(os.path.join(SCENES, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


write("managers_shell.json", managers)
write("shell_hud.json", hud)
write("shell_panels.json", panels)
write("templates_shell.json", {"objects": []})
