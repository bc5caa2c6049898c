#!/usr/bin/env python3
"""Writes the garden's scene files: resources/scenes/garden.json (the world garden,
its tiles, blocked areas, cameras and controllers), garden_ui.json and
templates_garden.json (the plant template).

Run from anywhere:  python3 tools/gen_garden.py

The map picture garden/map is 2400 x 1800 px; it is drawn 40 x 30 world units
(60 px a unit) centred on (110, -22), the garden camera's home. Its landmarks (see
resources/sprites/garden/README.md) become the blocked "barrier" areas below.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SCENES = os.path.join(ROOT, 'resources', 'scenes')

MAP_CENTRE = (110, -22)
MAP_SIZE = (40, 30)
MAP_PX = (2400, 1800)
PX_PER_UNIT = MAP_PX[0] / MAP_SIZE[0]

# Tiles stand on whole-number coordinates, in plots on the grass between the paths;
# new plants fill them in this order: the plot above the fork first (in view at the
# camera's home), then the plot left of the south path, then the one right of it.
TILE_PLOTS = [
    [(x, -16) for x in (107, 109, 111, 113, 115)],
    [(x, -19) for x in (108, 110, 112, 114)],
    [(x, y) for y in (-26, -29) for x in (103, 105, 107)],
    [(x, y) for y in (-25, -28) for x in (112, 114, 116)] + [(118, -25)],
    # one tile for every plant of the book: then east along the top plot, around the
    # pedestal and the rocks, under the fence, beside the pond, and the south corners
    [(x, -16) for x in (117, 119, 121, 123, 125, 127)],
    [(119, -20), (121, -20), (127, -20), (125, -25)],
    [(x, y) for y in (-27, -30) for x in (127, 129)],
    [(x, -12) for x in (93, 95, 97, 99, 101, 103, 105, 107, 109, 120, 128)],
    [(x, -15) for x in (93, 95, 97)],
    [(x, -29) for x in (93, 95, 97, 99, 101)],
    [(x, -32) for x in (101, 103, 105)] + [(110, -34), (125, -33)],
]

FALLBACK = (112, -27)

# The pedestal with one of twelve plants, in the grass east of the fork.
FEATURED = (124, -22)


def map_point(px, py):
    """A point of the map picture (origin top left, y down) in world units."""
    left = MAP_CENTRE[0] - MAP_SIZE[0] / 2
    top = MAP_CENTRE[1] + MAP_SIZE[1] / 2
    return (round(left + px / PX_PER_UNIT, 2), round(top - py / PX_PER_UNIT, 2))


def pixel_of(world):
    """The map pixel under a world point."""
    left = MAP_CENTRE[0] - MAP_SIZE[0] / 2
    top = MAP_CENTRE[1] + MAP_SIZE[1] / 2
    return ((world[0] - left) * PX_PER_UNIT, (top - world[1]) * PX_PER_UNIT)


def units(px):
    return round(px / PX_PER_UNIT, 2)


def circle_barrier(name, centre_px, radius_px):
    x, y = map_point(*centre_px)
    return {"name": name, "tag": "barrier", "layer": "IgnoreRaycast", "pos": [x, y, 0],
            "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": units(radius_px)}]}


def box_barrier(name, left_px, top_px, right_px, bottom_px):
    x0, y0 = map_point(left_px, top_px)
    x1, y1 = map_point(right_px, bottom_px)
    return {"name": name, "tag": "barrier", "layer": "IgnoreRaycast",
            "pos": [round((x0 + x1) / 2, 2), round((y0 + y1) / 2, 2), 0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True,
                            "boxSize": [round(abs(x1 - x0), 2), round(abs(y1 - y0), 2)]}]}


def barriers():
    # pond: water radii 230 x 190 px at (720, 630); its stone rim reaches 275 x 235
    pond = [circle_barrier("Pond_0", (720, 630), 230),
            circle_barrier("Pond_1", (720 - 135, 630), 140),
            circle_barrier("Pond_2", (720 + 135, 630), 140)]
    rocks = [circle_barrier("Rocks_0", (1920, 1260), 190),
             circle_barrier("Rocks_1", (1880, 1230), 100),
             circle_barrier("Rocks_2", (2010, 1300), 80)]
    fences = [box_barrier("Fence_Top", 0, 0, 2400, 160),
              box_barrier("Fence_Left", 0, 0, 60, 440),
              box_barrier("Fence_Right", 2340, 0, 2400, 440)]
    beds = [box_barrier("Bed_0", 1280, 260, 1700, 410),
            box_barrier("Bed_1", 1880, 300, 2180, 440),
            box_barrier("Bed_2", 200, 1380, 580, 1540),
            box_barrier("Bed_3", 1500, 1460, 1800, 1590)]
    bushes = [circle_barrier("Bush_%d" % i, c, 95)
              for i, c in enumerate([(120, 620), (2280, 980), (560, 1700), (1450, 1700), (2240, 1640)])]
    pedestal = [circle_barrier("Pedestal", pixel_of(FEATURED), 60)]
    return {"name": "Barriers", "children": pond + rocks + fences + beds + bushes + pedestal}


def tile(i, x, y):
    return {"name": "Tile_%02d" % i, "layer": "IgnoreRaycast", "pos": [x, y, 0],
            "components": [
                {"type": "SpriteRenderer", "sprite": "garden/tile", "sortingLayer": "Background",
                 "orderInLayer": 10, "size": [1.3, 1.3]},
                {"type": "BoxCollider2D", "isTrigger": True, "boxSize": [1, 1]},
                {"type": "TileDropCheck"}],
            "children": [
                # shown only while tiles are being edited
                {"name": "EditMark", "active": False,
                 "components": [{"type": "SpriteRenderer", "sprite": "garden/tile", "color": "#fff3a0c0",
                                 "sortingLayer": "Background", "orderInLayer": 11, "size": [1.5, 1.5]}]}]}


def tiles():
    out = []
    for plot in TILE_PLOTS:
        for x, y in plot:
            out.append(tile(len(out), x, y))
    return out


def featured_plants():
    """A pedestal showing one of twelve plants, drawn anew whenever it is shown."""
    names = ["Rare/rare_%d" % i for i in range(10)] + ["Flower/flower_7", "Cactus/cactus_4"]
    pictures = [{"name": "Pick_%02d" % i, "active": i == 0, "pos": [0, 1.1, 0],
                 "components": [{"type": "SpriteRenderer", "sprite": s, "sortingLayer": "Garden",
                                 "orderInLayer": 2000, "size": [2, 2]}]}
                for i, s in enumerate(names)]
    return {"name": "FeaturedPlant", "pos": [FEATURED[0], FEATURED[1], 0],
            "components": [{"type": "LoadForest_Ctrl",
                            "TFList": ["./Pick_%02d" % i for i in range(len(names))]}],
            "children": [{"name": "Shadow", "pos": [0, 0.05, 0],
                          "components": [{"type": "SpriteRenderer", "sprite": "garden/shadow",
                                          "sortingLayer": "Garden", "orderInLayer": 1, "size": [1.8, 0.7]}]}]
            + pictures}


def garden():
    objects = [
        # ground under the garden: plants can be picked where it lies
        {"name": "GardenFloor", "layer": "Floor", "pos": [MAP_CENTRE[0], MAP_CENTRE[1], 0],
         "components": [{"type": "BoxCollider2D", "isTrigger": True, "boxSize": list(MAP_SIZE)}]},
        {"name": "GardenMap", "tag": "maptag", "layer": "PanZoom", "pos": [MAP_CENTRE[0], MAP_CENTRE[1], 0],
         "components": [
             {"type": "SpriteRenderer", "sprite": "garden/map", "sortingLayer": "Background",
              "orderInLayer": 0, "size": list(MAP_SIZE)},
             {"type": "BoxCollider2D", "isTrigger": True, "boxSize": list(MAP_SIZE)}]},
        {"name": "TileMap", "components": [{"type": "TileMapCtrl", "TileMapRoot": "."}],
         "children": tiles()},
        barriers(),
        featured_plants(),
        # the garden root stands at the origin, unrotated and unscaled: a plant's saved
        # world x, y are its restored local x, y
        {"name": "GardenRoot", "pos": [0, 0, 0],
         "components": [{"type": "TileSavePosition", "plantTemplate": "/Templates/GardenPlant",
                         "ParentRoot": ".", "tileMapCtrl": "/TileMap"}]},
        {"name": "GardenCamera", "pos": [110, -22, -100],
         "components": [
             {"type": "Camera", "orthographicSize": 10, "backgroundColor": "#4f7d3f", "depth": 1},
             {"type": "CameraResolution"},
             {"type": "CamZoomInOut"},
             {"type": "PanZoom", "cam": ".", "zoomOutMin": 4, "zoomOutMax": 15,
              "mapRenderer": "/GardenMap", "camZoomInOut": "."}]},
        {"name": "DragAndDrop",
         "components": [{"type": "DragAndDrop", "panZoom": "/GardenCamera", "tileMapCtrl": "/TileMap",
                         "tileSavePosition": "/GardenRoot"}]},
        {"name": "GardenCamCtrl",
         "components": [{"type": "GardenCamCtrl", "screenType": 0, "MainCam": "/HomeCamera",
                         "Cam_garden": "/GardenCamera", "Canvas_9000": "/Canvas",
                         "HomeBtnList": ["/Canvas/Home/Pot", "/Canvas/Home/BookButton", "/Canvas/SpeedBoost"],
                         "bottomBGbar": "/Canvas/BottomBar", "homeView": ["/Canvas/Home", "/Canvas/GiftBox"]}]},
    ]
    return {"objects": objects}


def plant_template():
    idle = {"name": "Idle", "length": 1.6, "loop": True,
            "tracks": [{"path": "./Body", "property": "scaleY", "keys": [[0, 1], [0.8, 1.06], [1.6, 1]]},
                       {"path": "./Body", "property": "scaleX", "keys": [[0, 1], [0.8, 0.97], [1.6, 1]]}]}
    return {"objects": [
        {"name": "GardenPlant", "template": True, "tag": "Target", "layer": "Default",
         "components": [
             {"type": "Rigidbody2D", "bodyType": "Kinematic"},
             # the body by which the plant is picked and which meets blocked places
             {"type": "BoxCollider2D", "isTrigger": True, "boxSize": [1.1, 1.5], "offset": [0, 0.65]},
             {"type": "GardenInfo", "StrType": "F", "Number": 0, "Mysprite": "./Body",
              "anim": ".", "gardenPatrol": "."},
             {"type": "GardenPatrolCtrl", "mysprite": "./Body", "sortingOrderBase": 3000, "offset": 1000},
             {"type": "Animator", "clips": [idle], "playOnActivate": "Idle"}],
         "children": [
             {"name": "Shadow", "pos": [0, 0.02, 0],
              "components": [{"type": "SpriteRenderer", "sprite": "garden/shadow", "sortingLayer": "Garden",
                              "orderInLayer": 1, "size": [1.1, 0.44]}]},
             {"name": "Body", "pos": [0, 0.7, 0],
              "components": [{"type": "SpriteRenderer", "sortingLayer": "Garden", "size": [1.6, 1.6]}]},
             # the plant's centre: occupies the tile under it
             {"name": "Cenpos", "tag": "Cenpos", "layer": "IgnoreRaycast",
              "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.2}]}]}]}


def write(name, doc):
    path = os.path.join(SCENES, name)
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write('\n')


if __name__ == '__main__':
    write('garden.json', garden())
    write('templates_garden.json', plant_template())
    write('garden_ui.json', {"objects": []})
