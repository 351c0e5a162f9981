"""Map pictures: the three tilesets, the map item sheet, the character balloon sheet and
the character chips (4 walking frames x 4 facings of 32 x 48)."""

import numpy as np


import tiles as T
from art import CAST, INK, KEY, SKIN, canvas, d10, font, save, shade

TILE = 32

def _rng(seed):
    return np.random.default_rng(seed)

def _speckle(image, box, colour, amount, seed):
    """Sprinkles a few darker pixels over a box so flat floors do not look empty."""
    rng = _rng(seed)
    x0, y0, x1, y1 = box
    pixels = image.load()
    for _ in range(amount):
        x = int(rng.integers(x0, x1))
        y = int(rng.integers(y0, y1))
        pixels[x, y] = colour

def _tile_box(number):
    x = (number % 8) * TILE
    y = (number // 8) * TILE
    return x, y, x + TILE - 1, y + TILE - 1

THEMES = {
    # floor, floor_alt, rug, wall, wall_top, trim, wood
    "lab": dict(floor=(196, 160, 118), alt=(178, 182, 186), rug=(120, 140, 170),
                wall=(226, 220, 204), top=(92, 84, 80), trim=(150, 120, 92),
                wood=(150, 104, 64)),
    "campus": dict(floor=(200, 196, 184), alt=(112, 168, 84), rug=(90, 146, 70),
                   wall=(210, 186, 160), top=(120, 96, 84), trim=(160, 140, 120),
                   wood=(140, 100, 60)),
    "indoor": dict(floor=(214, 196, 150), alt=(190, 196, 140), rug=(168, 80, 70),
                   wall=(236, 230, 214), top=(100, 90, 84), trim=(140, 110, 80),
                   wood=(160, 116, 74)),
}

def _floor(image, draw, number, colour, seed, planks=True):
    x0, y0, x1, y1 = _tile_box(number)
    draw.rectangle((x0, y0, x1, y1), fill=colour)
    if planks:
        for y in range(y0 + 7, y1, 8):
            draw.line((x0, y, x1, y), fill=shade(colour, 0.88))
        for i, y in enumerate(range(y0, y1, 8)):
            x = x0 + (5 + 13 * i) % 32
            draw.line((x, y, x, y + 7), fill=shade(colour, 0.85))
    else:
        draw.line((x0, y0, x1, y0), fill=shade(colour, 0.9))
        draw.line((x0, y0, x0, y1), fill=shade(colour, 0.9))
    _speckle(image, (x0, y0, x1 + 1, y1 + 1), shade(colour, 0.92), 12, seed)

def _wall(draw, number, theme, base=False):
    x0, y0, x1, y1 = _tile_box(number)
    draw.rectangle((x0, y0, x1, y1), fill=theme["wall"])
    for x in range(x0 + 3, x1, 8):
        draw.line((x, y0, x, y1), fill=shade(theme["wall"], 0.96))
    if base:
        draw.rectangle((x0, y1 - 5, x1, y1), fill=theme["trim"])
        draw.line((x0, y1 - 6, x1, y1 - 6), fill=shade(theme["trim"], 0.7))

def _paint_common(image, draw, theme, seed):
    _floor(image, draw, T.FLOOR, theme["floor"], seed + 1)
    _floor(image, draw, T.FLOOR_ALT, theme["alt"], seed + 2, planks=False)
    x0, y0, x1, y1 = _tile_box(T.RUG)
    draw.rectangle((x0, y0, x1, y1), fill=theme["rug"])
    draw.rectangle((x0 + 3, y0 + 3, x1 - 3, y1 - 3), outline=shade(theme["rug"], 1.3))
    x0, y0, x1, y1 = _tile_box(T.WALL_TOP)
    draw.rectangle((x0, y0, x1, y1), fill=theme["top"])
    draw.line((x0, y1, x1, y1), fill=shade(theme["top"], 1.4))
    _wall(draw, T.WALL, theme)
    _wall(draw, T.WALL_BASE, theme, base=True)
    # Door: a wooden door in its frame; the upper half carries a small window.
    for number, lower in ((T.DOOR_UPPER, False), (T.DOOR, True)):
        x0, y0, x1, y1 = _tile_box(number)
        _wall(draw, number, theme, base=lower)
        draw.rectangle((x0 + 3, y0, x1 - 3, y1), fill=theme["wood"], outline=INK)
        if lower:
            draw.ellipse((x1 - 10, y0 + 4, x1 - 6, y0 + 8), fill=(230, 200, 90))
        else:
            draw.rectangle((x0 + 9, y0 + 8, x1 - 9, y0 + 22), fill=(180, 210, 230), outline=INK)
    x0, y0, x1, y1 = _tile_box(T.WINDOW)
    _wall(draw, T.WINDOW, theme)
    draw.rectangle((x0 + 3, y0 + 4, x1 - 3, y1 - 6), fill=(170, 206, 236), outline=INK)
    draw.line((x0 + 16, y0 + 4, x0 + 16, y1 - 6), fill=INK)
    draw.line((x0 + 6, y0 + 20, x0 + 12, y0 + 8), fill=(230, 244, 252))
    # Table top and its front edge.
    wood = theme["wood"]
    x0, y0, x1, y1 = _tile_box(T.TABLE)
    draw.rectangle((x0, y0, x1, y1), fill=shade(wood, 1.25))
    draw.line((x0, y0 + 15, x1, y0 + 15), fill=shade(wood, 1.15))
    x0, y0, x1, y1 = _tile_box(T.TABLE_EDGE)
    draw.rectangle((x0, y0, x1, y1), fill=KEY)
    draw.rectangle((x0, y0, x1, y0 + 18), fill=shade(wood, 1.25))
    draw.rectangle((x0, y0 + 19, x1, y0 + 25), fill=shade(wood, 0.8))
    # Chairs.
    seat = (70, 90, 130)
    for number, facing in ((T.CHAIR_UP, "up"), (T.CHAIR_DOWN, "down"),
                           (T.CHAIR_LEFT, "left"), (T.CHAIR_RIGHT, "right")):
        x0, y0, x1, y1 = _tile_box(number)
        draw.rectangle((x0, y0, x1, y1), fill=KEY)
        draw.rectangle((x0 + 6, y0 + 8, x1 - 6, y1 - 6), fill=seat, outline=INK)
        back = {"up": (x0 + 6, y1 - 10, x1 - 6, y1 - 4),
                "down": (x0 + 6, y0 + 4, x1 - 6, y0 + 10),
                "left": (x1 - 10, y0 + 6, x1 - 4, y1 - 4),
                "right": (x0 + 4, y0 + 6, x0 + 10, y1 - 4)}[facing]
        draw.rectangle(back, fill=shade(seat, 0.7), outline=INK)
    x0, y0, x1, y1 = _tile_box(T.CHAIR_FALLEN)
    draw.rectangle((x0, y0, x1, y1), fill=KEY)
    draw.polygon([(x0 + 4, y0 + 20), (x0 + 20, y0 + 6), (x1 - 3, y0 + 14), (x0 + 12, y1 - 3)],
                 fill=seat, outline=INK)
    draw.line((x0 + 8, y0 + 24, x1 - 6, y1 - 2), fill=INK, width=2)
    # Desk with a computer, sofa.
    x0, y0, x1, y1 = _tile_box(T.DESK)
    draw.rectangle((x0, y0, x1, y1), fill=KEY)
    draw.rectangle((x0 + 1, y0 + 6, x1 - 1, y1 - 4), fill=shade(wood, 1.1), outline=INK)
    draw.rectangle((x0 + 8, y0 + 2, x1 - 8, y0 + 16), fill=(50, 56, 66), outline=INK)
    draw.rectangle((x0 + 10, y0 + 4, x1 - 10, y0 + 14), fill=(120, 180, 220))
    x0, y0, x1, y1 = _tile_box(T.SOFA)
    draw.rectangle((x0, y0, x1, y1), fill=KEY)
    draw.rounded_rectangle((x0 + 1, y0 + 4, x1 - 1, y1 - 2), 5, fill=(150, 70, 60), outline=INK)
    draw.rectangle((x0 + 5, y0 + 12, x1 - 5, y1 - 6), fill=(176, 92, 80))
    # The board game's board on its low stand, three tiles wide.
    x0, y0, _, _ = _tile_box(T.BOARD_LEFT)
    for number in (T.BOARD_LEFT, T.BOARD_MID, T.BOARD_RIGHT):
        bx0, by0, bx1, by1 = _tile_box(number)
        draw.rectangle((bx0, by0, bx1, by1), fill=KEY)
    draw.rectangle((x0 + 2, y0 + 4, x0 + 93, y0 + 27), fill=(40, 92, 60), outline=INK)
    colours = [c[1] for c in CAST[:8]]
    for i, colour in enumerate(colours):
        cx = x0 + 8 + i * 11
        draw.rectangle((cx, y0 + 9, cx + 8, y0 + 22), fill=colour, outline=INK)
    # Overhead door lintel: a frame top that actors pass under.
    x0, y0, x1, y1 = _tile_box(T.LINTEL)
    draw.rectangle((x0, y0, x1, y1), fill=KEY)
    draw.rectangle((x0, y0 + 18, x1, y1), fill=theme["top"])
    draw.line((x0, y1, x1, y1), fill=shade(theme["top"], 1.5))
    # Sunlight from a window, drawn over the floor and whoever stands in it: a slanting
    # pane of dithered light on the key, denser near the window. It lies on the map, so it
    # moves with the camera and falls only where a room has windows.
    for number, density, shift in ((T.SUN_NEAR, 0.42, 0), (T.SUN_FAR, 0.22, 8)):
        x0, y0, x1, y1 = _tile_box(number)
        draw.rectangle((x0, y0, x1, y1), fill=KEY)
        bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
        for py in range(32):
            left = 3 + shift + py // 4
            for px in range(max(0, left), min(32, left + 22)):
                if bayer[py % 4][px % 4] / 16.0 < density:
                    draw.point((x0 + px, y0 + py), fill=(255, 250, 226))
    # Floor with the shadow of the wall above it; papers on the floor.
    x0, y0, x1, y1 = _tile_box(T.SHADOW)
    _floor(image, draw, T.SHADOW, theme["floor"], seed + 3)
    draw.rectangle((x0, y0, x1, y0 + 5), fill=shade(theme["floor"], 0.75))
    x0, y0, x1, y1 = _tile_box(T.PAPERS)
    _floor(image, draw, T.PAPERS, theme["floor"], seed + 4)
    for dx, dy in ((4, 6), (15, 14), (7, 20)):
        draw.polygon([(x0 + dx, y0 + dy), (x0 + dx + 11, y0 + dy - 2),
                      (x0 + dx + 13, y0 + dy + 7), (x0 + dx + 2, y0 + dy + 9)],
                     fill=(246, 246, 240), outline=(150, 150, 150))
    x0, y0, x1, y1 = _tile_box(T.WALL_DARK)
    draw.rectangle((x0, y0, x1, y1), fill=(30, 28, 34))

def _paint_outdoor(image, draw, theme, seed):
    x0, y0, x1, y1 = _tile_box(T.TREE_TOP)
    draw.rectangle((x0, y0, x1, y1), fill=KEY)
    draw.ellipse((x0, y0, x1, y1), fill=(60, 128, 64), outline=(30, 80, 40))
    draw.ellipse((x0 + 6, y0 + 4, x0 + 18, y0 + 14), fill=(96, 160, 80))
    x0, y0, x1, y1 = _tile_box(T.PATH)
    draw.rectangle((x0, y0, x1, y1), fill=theme["alt"])
    for bx, by in ((2, 2), (17, 3), (3, 17), (18, 18)):
        draw.rounded_rectangle((x0 + bx, y0 + by, x0 + bx + 12, y0 + by + 11), 3,
                               fill=(206, 200, 186), outline=(150, 144, 130))
    x0, y0, x1, y1 = _tile_box(T.FLOWERS)
    draw.rectangle((x0, y0, x1, y1), fill=theme["alt"])
    rng = _rng(seed + 9)
    for _ in range(7):
        fx, fy = int(rng.integers(3, 28)), int(rng.integers(3, 28))
        colour = [(240, 120, 150), (250, 230, 90), (250, 250, 250)][int(rng.integers(0, 3))]
        draw.ellipse((x0 + fx - 2, y0 + fy - 2, x0 + fx + 2, y0 + fy + 2), fill=colour)
    x0, y0, x1, y1 = _tile_box(T.BENCH)
    draw.rectangle((x0, y0, x1, y1), fill=KEY)
    draw.rectangle((x0, y0 + 8, x1, y0 + 20), fill=theme["wood"], outline=INK)
    draw.line((x0, y0 + 14, x1, y0 + 14), fill=shade(theme["wood"], 0.7))
    x0, y0, x1, y1 = _tile_box(T.WATER)
    draw.rectangle((x0, y0, x1, y1), fill=(80, 140, 200))
    for y in (8, 20):
        draw.arc((x0 + 4, y0 + y, x0 + 16, y0 + y + 6), 200, 340, fill=(190, 220, 250))
    # Tall pieces: a tree two tiles wide, a street lamp.
    tx, ty = T.TREE[0] * TILE, T.PIECE_TOP * TILE
    draw.rectangle((tx, ty, tx + 63, ty + 63), fill=KEY)
    draw.rectangle((tx + 27, ty + 36, tx + 36, ty + 62), fill=(110, 76, 50), outline=INK)
    draw.ellipse((tx + 2, ty + 0, tx + 61, ty + 44), fill=(60, 128, 64), outline=(30, 80, 40))
    draw.ellipse((tx + 14, ty + 8, tx + 32, ty + 22), fill=(96, 160, 80))
    lx = T.LAMP[0] * TILE
    draw.rectangle((lx, ty, lx + 31, ty + 63), fill=KEY)
    draw.rectangle((lx + 14, ty + 12, lx + 17, ty + 60), fill=(70, 70, 80))
    draw.ellipse((lx + 8, ty + 2, lx + 23, ty + 15), fill=(250, 236, 170), outline=INK)

def _paint_tall(draw, theme, name):
    campus = name == "campus"
    ty = T.PIECE_TOP * TILE
    books = [(180, 60, 60), (60, 100, 170), (220, 180, 70), (70, 140, 90), (120, 80, 150)]

    def shelf(col0, col1):
        x0, x1 = col0 * TILE, (col1 + 1) * TILE - 1
        draw.rectangle((x0, ty, x1, ty + 63), fill=KEY)
        draw.rectangle((x0 + 1, ty + 2, x1 - 1, ty + 62), fill=theme["wood"], outline=INK)
        for row, y in enumerate(range(ty + 6, ty + 58, 14)):
            draw.rectangle((x0 + 4, y, x1 - 4, y + 11), fill=shade(theme["wood"], 0.55))
            for i, bx in enumerate(range(x0 + 5, x1 - 5, 4)):
                colour = books[(i * 3 + row) % len(books)]
                height = 9 + (i + row) % 3
                draw.rectangle((bx, y + 11 - height, bx + 2, y + 11), fill=colour)

    if not campus:
        shelf(*T.SHELF)
        shelf(*T.SHELF_WIDE)
    px = T.PLANT[0] * TILE
    if not campus:
        draw.rectangle((px, ty, px + 31, ty + 63), fill=KEY)
        draw.polygon([(px + 9, ty + 46), (px + 23, ty + 46), (px + 21, ty + 62), (px + 11, ty + 62)],
                     fill=(180, 100, 60), outline=INK)
        for dx, dy in ((-9, -18), (0, -28), (9, -18), (-5, -8), (6, -6)):
            draw.ellipse((px + 16 + dx - 7, ty + 40 + dy - 9, px + 16 + dx + 7, ty + 40 + dy + 9),
                         fill=(70, 140, 70), outline=(30, 80, 40))
    lk = T.LOCKER[0] * TILE
    draw.rectangle((lk, ty, lk + 31, ty + 63), fill=KEY)
    if campus:
        # vending machine
        draw.rectangle((lk + 2, ty + 4, lk + 29, ty + 62), fill=(200, 60, 60), outline=INK)
        draw.rectangle((lk + 6, ty + 10, lk + 25, ty + 34), fill=(230, 240, 250), outline=INK)
        for i in range(4):
            draw.rectangle((lk + 7 + i * 5, ty + 14, lk + 10 + i * 5, ty + 22),
                           fill=books[i])
        draw.rectangle((lk + 8, ty + 48, lk + 23, ty + 54), fill=(40, 40, 40))
    else:
        draw.rectangle((lk + 2, ty + 4, lk + 29, ty + 62), fill=(150, 160, 170), outline=INK)
        draw.line((lk + 16, ty + 4, lk + 16, ty + 62), fill=INK)
        for x in (lk + 6, lk + 20):
            for y in (ty + 10, ty + 14, ty + 18):
                draw.line((x, y, x + 6, y), fill=(100, 108, 118))
    if name == "lab":
        wx = T.WHITEBOARD[0] * TILE
        draw.rectangle((wx, ty, wx + 95, ty + 63), fill=KEY)
        draw.rectangle((wx + 10, ty + 40, wx + 13, ty + 62), fill=(120, 120, 130))
        draw.rectangle((wx + 82, ty + 40, wx + 85, ty + 62), fill=(120, 120, 130))
        draw.rectangle((wx + 2, ty + 2, wx + 93, ty + 44), fill=(248, 250, 250), outline=INK)
        draw.rectangle((wx + 4, ty + 44, wx + 91, ty + 47), fill=(160, 160, 170), outline=INK)
        draw.text((wx + 48, ty + 16), "カルネラ", font=font(14), fill=(40, 70, 160), anchor="mm")
        draw.line((wx + 14, ty + 30, wx + 80, ty + 30), fill=(200, 60, 60))
        draw.line((wx + 14, ty + 36, wx + 60, ty + 36), fill=(60, 60, 60))

def make_tileset(name, seed):
    theme = THEMES[name]
    image, draw = canvas(256, 256)
    _paint_common(image, draw, theme, seed)
    _paint_outdoor(image, draw, theme, seed)
    _paint_tall(draw, theme, name)
    if name == "indoor":
        x0, y0, x1, y1 = _tile_box(T.COUNTER)
        draw.rectangle((x0, y0, x1, y1), fill=KEY)
        draw.rectangle((x0, y0 + 2, x1, y1 - 4), fill=(200, 200, 206), outline=INK)
        draw.line((x0, y0 + 10, x1, y0 + 10), fill=(150, 150, 160))
    x0, y0, x1, y1 = _tile_box(T.TRAY_TABLE)
    draw.rectangle((x0, y0, x1, y1), fill=shade(theme["wood"], 1.25))
    draw.rectangle((x0 + 6, y0 + 6, x1 - 6, y1 - 8), fill=(210, 130, 90), outline=INK)
    draw.ellipse((x0 + 10, y0 + 9, x0 + 20, y0 + 19), fill=(250, 250, 250), outline=INK)
    if name == "indoor":
        # standing clock in the place of the plant
        cx = T.CLOCK[0] * TILE
        ty = T.PIECE_TOP * TILE
        draw.rectangle((cx, ty, cx + 31, ty + 63), fill=KEY)
        draw.rectangle((cx + 6, ty + 2, cx + 25, ty + 62), fill=(120, 76, 44), outline=INK)
        draw.ellipse((cx + 8, ty + 6, cx + 23, ty + 21), fill=(250, 246, 230), outline=INK)
        draw.line((cx + 15, ty + 13, cx + 15, ty + 8), fill=INK)
        draw.line((cx + 15, ty + 13, cx + 20, ty + 13), fill=INK)
        draw.line((cx + 15, ty + 28, cx + 15, ty + 50), fill=(220, 190, 80), width=2)
        draw.ellipse((cx + 11, ty + 48, cx + 19, ty + 56), fill=(220, 190, 80))
    return image

# --- map items -----------------------------------------------------------------------

def _item_cell(number):
    return (number % 8) * TILE, (number // 8) * TILE

def make_item_sheet():
    image, draw = canvas(256, 256)

    def at(number):
        return _item_cell(number)

    # 0 cup, 1 book, 2 notebook, 3 die, 4 coin, 5 white card, 6 black card, 7 hourglass
    x, y = at(0)
    draw.rectangle((x + 10, y + 12, x + 21, y + 26), fill=(250, 250, 250), outline=INK)
    draw.arc((x + 18, y + 14, x + 26, y + 22), 270, 90, fill=INK, width=2)
    draw.rectangle((x + 12, y + 13, x + 19, y + 15), fill=(120, 70, 40))
    x, y = at(1)
    draw.rectangle((x + 6, y + 10, x + 25, y + 24), fill=(170, 50, 50), outline=INK)
    draw.line((x + 6, y + 21, x + 25, y + 21), fill=(250, 240, 220), width=2)
    x, y = at(2)
    draw.rectangle((x + 8, y + 6, x + 23, y + 26), fill=(250, 250, 240), outline=INK)
    for ly in range(y + 10, y + 24, 4):
        draw.line((x + 10, ly, x + 21, ly), fill=(150, 170, 220))
    x, y = at(3)
    d10(draw, (x + 16, y + 16), 22)
    x, y = at(4)
    draw.ellipse((x + 8, y + 8, x + 23, y + 23), fill=(240, 200, 60), outline=(150, 110, 20))
    draw.ellipse((x + 12, y + 12, x + 19, y + 19), outline=(200, 150, 30))
    for number, face, mark in ((5, (250, 250, 246), INK), (6, (36, 36, 42), (240, 240, 240))):
        x, y = at(number)
        draw.rounded_rectangle((x + 9, y + 5, x + 22, y + 26), 2, fill=face, outline=INK)
        draw.text((x + 16, y + 16), "札", font=font(10), fill=mark, anchor="mm")
    x, y = at(7)
    draw.polygon([(x + 10, y + 5), (x + 22, y + 5), (x + 16, y + 16)], fill=(230, 210, 150), outline=INK)
    draw.polygon([(x + 10, y + 27), (x + 22, y + 27), (x + 16, y + 16)], fill=(230, 210, 150), outline=INK)
    draw.polygon([(x + 12, y + 26), (x + 20, y + 26), (x + 16, y + 20)], fill=(200, 160, 80))
    # 8 laptop, 9 papers, 10 pen, 11 teapot, 12 snacks, 13 phone, 14 key, 15 letter
    x, y = at(8)
    draw.rectangle((x + 6, y + 6, x + 25, y + 19), fill=(60, 64, 72), outline=INK)
    draw.rectangle((x + 8, y + 8, x + 23, y + 17), fill=(140, 190, 230))
    draw.rectangle((x + 4, y + 20, x + 27, y + 25), fill=(170, 174, 182), outline=INK)
    x, y = at(9)
    for i in range(3):
        draw.rectangle((x + 6 + i * 2, y + 8 + i * 3, x + 22 + i * 2, y + 22 + i * 3),
                       fill=(248, 248, 244), outline=(140, 140, 140))
    x, y = at(10)
    draw.line((x + 8, y + 24, x + 24, y + 8), fill=(40, 70, 160), width=3)
    x, y = at(11)
    draw.ellipse((x + 7, y + 10, x + 24, y + 26), fill=(90, 140, 120), outline=INK)
    draw.line((x + 24, y + 16, x + 28, y + 12), fill=INK, width=2)
    x, y = at(12)
    draw.polygon([(x + 8, y + 8), (x + 24, y + 8), (x + 22, y + 26), (x + 10, y + 26)],
                 fill=(240, 150, 40), outline=INK)
    x, y = at(13)
    draw.rounded_rectangle((x + 11, y + 6, x + 20, y + 25), 2, fill=(40, 40, 44), outline=INK)
    draw.rectangle((x + 12, y + 8, x + 19, y + 21), fill=(120, 200, 240))
    x, y = at(14)
    draw.ellipse((x + 6, y + 12, x + 14, y + 20), outline=(200, 170, 60), width=2)
    draw.line((x + 14, y + 16, x + 26, y + 16), fill=(200, 170, 60), width=2)
    x, y = at(15)
    draw.rectangle((x + 5, y + 9, x + 26, y + 23), fill=(250, 246, 236), outline=INK)
    draw.line((x + 5, y + 9, x + 16, y + 17), fill=INK)
    draw.line((x + 26, y + 9, x + 16, y + 17), fill=INK)
    # 16..23 the players' pawns in their colours; 24..31 coin stacks of 1..8
    for i, member in enumerate(CAST[:8]):
        x, y = at(16 + i)
        draw.ellipse((x + 11, y + 5, x + 20, y + 14), fill=member[1], outline=INK)
        draw.polygon([(x + 9, y + 26), (x + 22, y + 26), (x + 16, y + 12)], fill=member[1], outline=INK)
        x, y = at(24 + i)
        for k in range(i + 1):
            draw.ellipse((x + 9, y + 22 - k * 2, x + 22, y + 27 - k * 2), fill=(240, 200, 60),
                         outline=(150, 110, 20))
    _board_group(draw, 32, (40, 92, 60), fresh=True)
    _board_group(draw, 48, (34, 76, 52), fresh=False)
    _kotatsu(draw)
    return image

def _board_group(draw, first, felt, fresh):
    """The board game "カルネラ" laid on the table as a block of 3 x 2 items: pictures
    first..first+2 on one row of the sheet and first+8..first+10 on the next."""
    x0, y0 = _item_cell(first)
    draw.rectangle((x0, y0, x0 + 95, y0 + 63), fill=KEY)
    draw.rectangle((x0 + 2, y0 + 2, x0 + 93, y0 + 61), fill=felt, outline=INK)
    draw.rectangle((x0 + 6, y0 + 6, x0 + 89, y0 + 57), outline=(220, 200, 120))
    # a ring of eight spaces in the player colours around a title
    colours = [c[1] for c in CAST[:8]]
    spots = [(12, 10), (34, 10), (56, 10), (78, 10), (78, 44), (56, 44), (34, 44), (12, 44)]
    for (sx, sy), colour in zip(spots, colours):
        draw.rectangle((x0 + sx, y0 + sy, x0 + sx + 8, y0 + sy + 8), fill=colour, outline=INK)
    # the title left of the middle, so the cards beside it and the coins below it leave
    # every letter in sight
    draw.text((x0 + 42, y0 + 32), "カルネラ", font=font(14), fill=(250, 236, 170), anchor="mm")
    if fresh:
        for k in range(3):
            draw.rounded_rectangle((x0 + 74 + k * 2, y0 + 24 + k * 2, x0 + 84 + k * 2, y0 + 38 + k * 2), 2,
                                   fill=(250, 250, 246), outline=INK)
    else:
        # later in the game: cards torn, coins spilled between the spaces
        draw.polygon([(x0 + 74, y0 + 22), (x0 + 86, y0 + 26), (x0 + 80, y0 + 40)],
                     fill=(36, 36, 42), outline=(240, 240, 240))
        for cx, cy in ((22, 44), (25, 49), (46, 46)):
            draw.ellipse((x0 + cx, y0 + cy, x0 + cx + 7, y0 + cy + 7), fill=(240, 200, 60), outline=INK)

def _kotatsu(draw):
    """A kotatsu seen from above, 2 x 3 items (pictures 38, 39, 46, 47, 54, 55): a checked
    quilt spread wider than the table and falling in folds at the front, the wooden top
    on it with a basket of mandarins and a cup of tea."""
    x0, y0 = _item_cell(38)
    draw.rectangle((x0, y0, x0 + 63, y0 + 95), fill=KEY)
    quilt, check, hem = (170, 56, 64), (196, 92, 92), (110, 40, 52)
    draw.rounded_rectangle((x0 + 1, y0 + 6, x0 + 62, y0 + 93), 12, fill=quilt, outline=INK)
    for cx in range(x0 + 6, x0 + 58, 10):
        for cy in range(y0 + 10, y0 + 88, 10):
            if (cx - x0 + cy - y0) % 20 == 6:
                draw.rectangle((cx, cy, cx + 4, cy + 4), fill=check)
    draw.rounded_rectangle((x0 + 3, y0 + 8, x0 + 60, y0 + 91), 10, outline=hem, width=2)
    for fx in (x0 + 14, x0 + 26, x0 + 38, x0 + 50):  # folds of the quilt at the front
        draw.line((fx, y0 + 74, fx - 2, y0 + 90), fill=hem, width=2)
    wood, edge, grain = (190, 138, 84), (120, 80, 46), (210, 162, 106)
    draw.rectangle((x0 + 5, y0 + 14, x0 + 58, y0 + 70), fill=edge, outline=INK)
    draw.rectangle((x0 + 8, y0 + 17, x0 + 55, y0 + 66), fill=wood)
    for gy in (y0 + 24, y0 + 36, y0 + 50, y0 + 60):
        draw.line((x0 + 10, gy, x0 + 53, gy + 1), fill=grain)
    draw.ellipse((x0 + 12, y0 + 24, x0 + 38, y0 + 46), fill=(206, 168, 100), outline=INK)
    for mx, my in ((19, 31), (29, 29), (25, 37)):
        draw.ellipse((x0 + mx - 5, y0 + my - 5, x0 + mx + 5, y0 + my + 5),
                     fill=(248, 148, 30), outline=(150, 70, 10))
        draw.line((x0 + mx, y0 + my - 5, x0 + mx + 3, y0 + my - 7), fill=(60, 140, 60), width=2)
    draw.ellipse((x0 + 41, y0 + 48, x0 + 51, y0 + 58), fill=(110, 150, 120), outline=INK)
    draw.ellipse((x0 + 43, y0 + 50, x0 + 49, y0 + 55), fill=(170, 190, 90))


def make_balloon_sheet():
    """32 x 96: silence, surprise and question, top to bottom."""
    image, draw = canvas(32, 96)
    marks = ["…", "！", "？"]
    for i, mark in enumerate(marks):
        y = i * 32
        draw.rounded_rectangle((2, y + 2, 29, y + 23), 8, fill=(255, 255, 255), outline=INK, width=2)
        draw.polygon([(10, y + 22), (16, y + 22), (9, y + 30)], fill=(255, 255, 255), outline=INK)
        draw.line((11, y + 22, 15, y + 22), fill=(255, 255, 255), width=2)
        colour = [(60, 60, 60), (210, 40, 40), (40, 90, 200)][i]
        draw.text((16, y + 13), mark, font=font(16), fill=colour, anchor="mm")
    return image

# --- character chips -----------------------------------------------------------------

def _chip_frame(draw, ox, oy, facing, step, member):
    """One 32 x 48 frame; facing 0 down, 1 left, 2 up, 3 right; step 0 stand, 1/3 legs
    apart, 2 the other way."""
    _, colour, hair, style, second = member
    bob = 1 if step in (1, 3) else 0
    leg = {0: 0, 1: 3, 2: 0, 3: -3}[step]
    cx = ox + 16
    # shadow
    draw.ellipse((ox + 8, oy + 42, ox + 23, oy + 47), fill=(50, 60, 60))
    # legs
    trousers = (60, 60, 80) if colour != (44, 44, 50) else (30, 30, 36)
    if facing in (0, 2):
        draw.rectangle((cx - 6, oy + 34 - bob, cx - 2, oy + 43 + (leg if leg > 0 else 0) - bob),
                       fill=trousers, outline=INK)
        draw.rectangle((cx + 1, oy + 34 - bob, cx + 5, oy + 43 + (-leg if leg < 0 else 0) - bob),
                       fill=trousers, outline=INK)
    else:
        draw.rectangle((cx - 3 - leg, oy + 34 - bob, cx + 1 - leg, oy + 44 - bob), fill=trousers, outline=INK)
        draw.rectangle((cx - 1 + leg, oy + 34 - bob, cx + 3 + leg, oy + 44 - bob), fill=trousers, outline=INK)
    # body in the player colour
    body = colour if colour != (240, 240, 236) else (236, 236, 232)
    draw.rounded_rectangle((cx - 8, oy + 21 - bob, cx + 7, oy + 36 - bob), 4, fill=body, outline=INK)
    draw.line((cx - 4, oy + 23 - bob, cx + 3, oy + 23 - bob), fill=second, width=2)
    # arms
    swing = {0: 0, 1: 2, 2: 0, 3: -2}[step]
    if facing in (0, 2):
        draw.rectangle((cx - 11, oy + 23 - bob + swing, cx - 8, oy + 33 - bob + swing), fill=body, outline=INK)
        draw.rectangle((cx + 7, oy + 23 - bob - swing, cx + 10, oy + 33 - bob - swing), fill=body, outline=INK)
    else:
        ax = cx - 2 + swing
        draw.rectangle((ax, oy + 23 - bob, ax + 4, oy + 33 - bob), fill=shade(body, 0.85), outline=INK)
    # head
    hy = oy + 3 - bob
    draw.ellipse((cx - 10, hy, cx + 9, hy + 19), fill=SKIN, outline=INK)
    # hair by style and facing
    if style != "bald":
        if facing == 2:
            draw.ellipse((cx - 10, hy, cx + 9, hy + 19), fill=hair, outline=INK)
        else:
            draw.chord((cx - 10, hy - 1, cx + 9, hy + 16), 180, 360, fill=hair, outline=INK)
            if facing == 1:
                draw.rectangle((cx + 2, hy + 4, cx + 9, hy + 12), fill=hair)
            elif facing == 3:
                draw.rectangle((cx - 10, hy + 4, cx - 3, hy + 12), fill=hair)
        if style == "long":
            draw.rectangle((cx - 11, hy + 8, cx - 7, hy + 24), fill=hair, outline=INK)
            draw.rectangle((cx + 6, hy + 8, cx + 10, hy + 24), fill=hair, outline=INK)
        elif style == "bob":
            draw.rectangle((cx - 11, hy + 6, cx - 7, hy + 17), fill=hair, outline=INK)
            draw.rectangle((cx + 6, hy + 6, cx + 10, hy + 17), fill=hair, outline=INK)
        elif style == "spiky":
            for sx in (-8, -3, 2, 7):
                draw.polygon([(cx + sx - 3, hy + 3), (cx + sx, hy - 4), (cx + sx + 3, hy + 3)], fill=hair)
    else:
        draw.chord((cx - 10, hy + 4, cx + 9, hy + 16), 150, 210, fill=hair)
        draw.chord((cx - 10, hy + 4, cx + 9, hy + 16), 330, 30, fill=hair)
    # face
    if facing == 0:
        draw.rectangle((cx - 5, hy + 10, cx - 4, hy + 12), fill=INK)
        draw.rectangle((cx + 3, hy + 10, cx + 4, hy + 12), fill=INK)
    elif facing == 1:
        draw.rectangle((cx - 7, hy + 10, cx - 6, hy + 12), fill=INK)
    elif facing == 3:
        draw.rectangle((cx + 5, hy + 10, cx + 6, hy + 12), fill=INK)
    if member[0] == "boss" and facing != 2:
        # glasses
        draw.rectangle((cx - 7, hy + 9, cx - 2, hy + 13), outline=INK)
        draw.rectangle((cx + 1, hy + 9, cx + 6, hy + 13), outline=INK)

def make_chip(member):
    image, draw = canvas(128, 192)
    for facing in range(4):
        for step in range(4):
            _chip_frame(draw, step * 32, facing * 48, facing, step, member)
    return image

def write_all(root):
    for seed, name in enumerate(("lab", "campus", "indoor")):
        save(make_tileset(name, seed * 100), root, "graphic", "マップチップ", name + ".bmp")
    save(make_item_sheet(), root, "graphic", "マップチップ", "map_item.bmp")
    save(make_balloon_sheet(), root, "graphic", "キャラチップ", "キャラバルーン.bmp")
    for member in CAST:
        save(make_chip(member), root, "graphic", "キャラチップ", member[0] + ".bmp")

__all__ = ["write_all", "make_tileset", "make_item_sheet", "make_chip", "Image", "ImageDraw"]
