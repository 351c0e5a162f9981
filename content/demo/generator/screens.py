"""Pictures drawn over the whole screen or its middle: the conversation window, balloons
and cursor, the cut-ins (rule book, cards, dice, roulette), the shade and daylight
overlays, the title pictures and the onomatopoeia."""

import math

import numpy as np
from PIL import Image, ImageDraw

from art import CAST, INK, KEY, canvas, d10, font, harden, save, text_centred


# --- conversation ----------------------------------------------------------------------

def make_window_tile():
    """128 x 128: eleven copies side by side make the window along the bottom (y 472..600);
    a navy glass band with a light rim at its top, at y 474 where the balloons rest."""
    image, draw = canvas(128, 128)
    top = 2
    for y in range(top, 128):
        t = (y - top) / (128 - top)
        draw.line((0, y, 127, y), fill=_glass(t))
    draw.line((0, top, 127, top), fill=RIM)
    draw.line((0, top + 1, 127, top + 1), fill=(120, 140, 200))
    draw.line((0, top + 3, 127, top + 3), fill=(60, 72, 130))
    return image


RIM = (210, 220, 246)


def _glass(t):
    """The window's navy at t (0 its top, 1 its bottom)."""
    return (int(24 + 10 * t), int(30 + 12 * t), int(66 + 24 * t))


def make_balloon(kind):
    """What a page's balloon adds to the window: drawn with its bottom on the window's rim
    at the speaker's end (the left end as drawn, the right end mirrored), it rises from the
    window toward the speaker's standing picture, so the window reads as the speaker's
    balloon: a speech tail, a jagged shout or the bubbles of a thought. 160 x 56, so it
    stays inside the screen at either end."""
    width, height = 320, 112  # drawn at twice the size, then smoothed down
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    glass = _glass(0) + (255,)
    rim = RIM + (255,)
    if kind == "speech":
        draw.polygon([(40, height + 4), (176, height + 4), (262, 6)], fill=glass, outline=rim,
                     width=5)
    elif kind == "shout":
        # a wedge whose edges zigzag, ending in a spike
        left = [(60, height + 4), (96, 84), (84, 70), (130, 52), (118, 36), (170, 26), (270, 2)]
        right = [(206, 38), (192, 50), (196, 66), (170, 76), (176, 92), (164, height + 4)]
        draw.polygon(left + right, fill=glass, outline=rim, width=5)
    else:
        for cx, cy, r in ((120, 92, 14), (176, 62, 20), (248, 28, 26)):
            draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=glass, outline=rim, width=5)
    return harden(image.resize((160, 56), Image.Resampling.LANCZOS))


def make_cursor():
    """A small downward triangle, 20 x 16."""
    image, draw = canvas(20, 16)
    draw.polygon([(1, 2), (18, 2), (9, 14)], fill=(250, 232, 140), outline=(120, 90, 30))
    return image


# --- cut-ins ---------------------------------------------------------------------------

def _panel(width, height, fill, rim):
    image, draw = canvas(width, height)
    draw.rounded_rectangle((0, 0, width - 1, height - 1), 18, fill=rim)
    draw.rounded_rectangle((6, 6, width - 7, height - 7), 14, fill=fill)
    return image, draw


def make_rule_page(number):
    """The rule book, two pages (rule00 the cover, rule01 the rules), 256 x 256."""
    if number == 0:
        image, draw = _panel(256, 256, (120, 40, 44), (70, 24, 28))
        draw.rectangle((24, 24, 231, 231), outline=(220, 190, 110), width=3)
        text_centred(draw, (128, 100), "カルネラ", 40, (240, 214, 130), mincho=True)
        text_centred(draw, (128, 150), "遊び方の本", 22, (240, 214, 130), mincho=True)
        for i, member in enumerate(CAST[:8]):
            x = 40 + i * 23
            draw.ellipse((x, 190, x + 14, 204), fill=member[1], outline=INK)
        return image
    image, draw = _panel(256, 256, (250, 246, 232), (170, 150, 110))
    text_centred(draw, (128, 30), "きまり", 22, (120, 40, 44), mincho=True)
    rules = ["一、サイコロを振って進む", "二、白いカードは約束", "三、黒いカードは試練",
             "四、コインは命綱", "五、七巡で勝負が決まる"]
    for i, line in enumerate(rules):
        draw.text((26, 62 + i * 34), line, font=font(16, mincho=True), fill=INK)
    return image


def make_card(white, fulfilled):
    """A card cut-in, 256 x 256: white or black, and torn through once it is fulfilled."""
    face = (250, 250, 246) if white else (34, 34, 40)
    mark = (60, 60, 70) if white else (236, 236, 240)
    image, draw = canvas(256, 256)
    draw.rounded_rectangle((58, 18, 198, 238), 14, fill=face, outline=(150, 150, 160) if white else (200, 200, 210), width=4)
    draw.rounded_rectangle((70, 30, 186, 226), 10, outline=mark, width=2)
    text_centred(draw, (128, 78), "白" if white else "黒", 56, mark, mincho=True)
    text_centred(draw, (128, 202), "カード", 24, mark, mincho=True)
    if fulfilled:
        # a tear from edge to edge below the colour's letter, the key showing through the
        # gap, and the red stamp on the tear between the letter and the word
        points_left = [(58, 140), (92, 130), (112, 152), (140, 136), (164, 158), (198, 144)]
        gap = [(x, y + 10) for x, y in points_left]
        draw.polygon(points_left + list(reversed(gap)), fill=KEY)
        draw.rounded_rectangle((84, 126, 172, 170), 8, outline=(210, 40, 40), width=4)
        text_centred(draw, (128, 148), "達成", 32, (210, 40, 40), stroke=3, stroke_fill=(255, 255, 255))
    return image


def make_dice_face(face):
    """dice00..dice09: the face shown once the roll settles, 256 x 256: the game's
    ten-sided die on a light disc, the face's numeral on top."""
    image, draw = canvas(256, 256)
    draw.ellipse((28, 28, 227, 227), fill=(252, 244, 214), outline=(200, 170, 90), width=4)
    d10(draw, (128, 128), 170, face)
    return image


def make_dice_roll(step):
    """diceroll00..03: four layers that fade in one after another while the die spins: a
    dark disc, then motion rings, then a tumbling die, then a spark ring, 256 x 256."""
    image, draw = canvas(256, 256)
    if step == 0:
        draw.ellipse((16, 16, 239, 239), fill=(26, 30, 54), outline=(90, 100, 160), width=3)
    elif step == 1:
        for r in (100, 84, 68):
            draw.arc((128 - r, 128 - r, 128 + r, 128 + r), 20 + r, 160 + r, fill=(120, 140, 220), width=3)
            draw.arc((128 - r, 128 - r, 128 + r, 128 + r), 200 + r, 340 + r, fill=(120, 140, 220), width=3)
    elif step == 2:
        tumble = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
        d10(ImageDraw.Draw(tumble), (128, 128), 120)
        tumble = tumble.rotate(27, resample=Image.Resampling.BICUBIC)
        image = harden(Image.alpha_composite(Image.new("RGBA", (256, 256), (0, 0, 0, 0)), tumble))
    else:
        for i in range(12):
            angle = 2 * math.pi * i / 12
            x0, y0 = 128 + 96 * math.cos(angle), 128 + 96 * math.sin(angle)
            x1, y1 = 128 + 118 * math.cos(angle), 128 + 118 * math.sin(angle)
            draw.line((x0, y0, x1, y1), fill=(250, 220, 120), width=4)
    return image


# The roulette's sectors, in its own order (not the players' order).
ROULETTE_ORDER = ["senior", "sister", "junior", "girlfriend", "frivolous", "crab", "hero", "pal"]


def make_roulette(part):
    """The roulette: the board (eight sectors of 45 degrees clockwise from straight up, the
    direction of the hand picture), the hand, the hub on top and a dark rim, 256 x 256."""
    colours = {member[0]: member[1] for member in CAST}
    if part == "bord":
        image = Image.new("RGBA", (512, 512), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        draw.ellipse((8, 8, 503, 503), fill=(90, 64, 40, 255))
        for i, key in enumerate(ROULETTE_ORDER):
            # PIL's angles run clockwise from 3 o'clock; sector i starts at 12 o'clock + 45 i.
            start = -90 + 45 * i
            draw.pieslice((28, 28, 483, 483), start, start + 45, fill=colours[key] + (255,),
                          outline=INK + (255,), width=4)
        draw.ellipse((28, 28, 483, 483), outline=(230, 200, 120, 255), width=6)
        return harden(image.resize((256, 256), Image.Resampling.LANCZOS))
    if part == "hand":
        image = Image.new("RGBA", (512, 512), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        draw.polygon([(256, 40), (276, 256), (256, 300), (236, 256)], fill=(250, 240, 220, 255),
                     outline=INK + (255,))
        return harden(image.resize((256, 256), Image.Resampling.LANCZOS))
    if part == "top":
        image = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        draw.ellipse((40, 40, 87, 87), fill=(210, 180, 90, 255), outline=INK + (255,), width=4)
        draw.ellipse((54, 54, 73, 73), fill=(250, 230, 160, 255))
        return harden(image.resize((64, 64), Image.Resampling.LANCZOS))
    # dark: a shadow ring drawn half-transparent over the rim, keyed inside and in the
    # corners, so nothing but the ring darkens what lies under it
    image, draw = canvas(256, 256)
    draw.ellipse((0, 0, 255, 255), fill=(10, 10, 20))
    draw.ellipse((10, 10, 245, 245), fill=KEY)
    return image


# --- lighting overlays -----------------------------------------------------------------

def _dither_overlay(weight, colour):
    """An 800 x 600 overlay drawn with the colour key and no blending: a pixel is solid
    `colour` where an ordered dither of `weight` (0..1 per pixel) says so, else the key."""
    bayer = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0
    threshold = np.tile(bayer, (150, 200))
    on = weight > threshold
    pixels = np.empty((600, 800, 3), dtype=np.uint8)
    pixels[:] = KEY
    pixels[on] = colour
    return Image.fromarray(pixels, "RGB")


def make_shade():
    """Dusk in a room: the window's edges darken toward its corners."""
    y, x = np.mgrid[0:600, 0:800]
    dx = (x - 400) / 320.0
    dy = (y - 300) / 240.0
    distance = np.sqrt(dx * dx + dy * dy)
    weight = np.clip((distance - 0.75) * 0.9, 0, 0.6)
    return _dither_overlay(weight, (16, 14, 28))


def make_daylight():
    """The daylight overlay is all colour key: daylight lies in the maps themselves, as the
    light of their windows on their floors, so nothing is drawn at a fixed place of the
    screen; the warm lightings still tint the map and the standing pictures."""
    image, _ = canvas(800, 600)
    return image


# --- title -----------------------------------------------------------------------------

def make_title(second):
    """800 x 600 title pictures: the board on a table under a lamp with the game's name;
    the second one, shown under the menus and their explanations, is only the lamp's glow,
    dimmed and framed, so nothing in it competes with the text drawn over it."""
    y, x = np.mgrid[0:600, 0:800]
    glow = np.exp(-(((x - 400) / 420.0) ** 2 + ((y - 250) / 320.0) ** 2))
    base = np.stack([30 + 70 * glow, 24 + 56 * glow, 40 + 40 * glow], axis=-1)
    image = Image.fromarray(base.astype(np.uint8), "RGB")
    draw = ImageDraw.Draw(image)
    if second:
        draw.rectangle((0, 0, 799, 599), outline=(120, 100, 70), width=8)
        return Image.blend(image, Image.new("RGB", (800, 600), (10, 10, 20)), 0.55)
    # table and board in perspective; the players' tokens sit below the menu's last line
    draw.polygon([(120, 600), (680, 600), (590, 360), (210, 360)], fill=(110, 72, 44), outline=INK)
    draw.polygon([(230, 560), (570, 560), (520, 400), (280, 400)], fill=(40, 92, 60), outline=INK)
    draw.polygon([(250, 548), (550, 548), (507, 412), (293, 412)], outline=(220, 200, 120))
    for i, member in enumerate(CAST[:8]):
        t = i / 7
        px = 300 + t * 200
        draw.ellipse((px - 9, 524 - 9, px + 9, 524 + 9), fill=member[1], outline=INK)
    d10(draw, (625, 495), 56, 7)
    d10(draw, (173, 523), 50, 3)
    text_centred(draw, (400, 190), "カルネラ", 110, (250, 232, 170), mincho=True, stroke=4,
                 stroke_fill=(60, 30, 30))
    text_centred(draw, (400, 290), "八人と七つの巡り", 28, (230, 220, 200), mincho=True)
    return image


# --- onomatopoeia ----------------------------------------------------------------------

ONOMATOPOEIA = {
    "don": ("ドン", (230, 60, 40)),
    "zawa": ("ざわ", (90, 90, 110)),
    "doki": ("ドキッ", (230, 90, 140)),
    "gaan": ("ガーン", (70, 70, 160)),
    "pika": ("ピカッ", (240, 200, 40)),
}


def make_onomatopoeia(word, colour):
    size = 44
    face = font(size)
    probe = ImageDraw.Draw(Image.new("RGB", (1, 1)))
    left, top, right, bottom = probe.textbbox((0, 0), word, font=face, stroke_width=4)
    width, height = right - left + 8, bottom - top + 8
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.text((4 - left, 4 - top), word, font=face, fill=colour + (255,), stroke_width=4,
              stroke_fill=(255, 255, 255, 255))
    return harden(image)


def write_all(root):
    save(make_window_tile(), root, "graphic", "会話", "会話ウィンドウ.bmp")
    for kind, name in (("speech", "発声"), ("shout", "叫び"), ("thought", "思案")):
        save(make_balloon(kind), root, "graphic", "会話", "吹き出し：" + name + ".bmp")
    save(make_cursor(), root, "graphic", "会話", "カーソル.bmp")
    for number in (0, 1):
        save(make_rule_page(number), root, "graphic", "カットイン", "rule%02d.bmp" % number)
    for name, white, fulfilled in (("card_w", True, False), ("card_wb", True, True),
                                   ("card_b", False, False), ("card_bb", False, True)):
        save(make_card(white, fulfilled), root, "graphic", "カットイン", name + ".bmp")
    for face in range(1, 11):
        save(make_dice_face(face), root, "graphic", "カットイン", "dice%02d.bmp" % (face - 1))
    for step in range(4):
        save(make_dice_roll(step), root, "graphic", "カットイン", "diceroll%02d.bmp" % step)
    for part in ("bord", "hand", "top", "dark"):
        save(make_roulette(part), root, "graphic", "カットイン", "roulette_" + part + ".bmp")
    save(make_shade(), root, "graphic", "システム", "シェード.bmp")
    save(make_daylight(), root, "graphic", "システム", "デイライト.bmp")
    save(make_title(False), root, "graphic", "メニュー", "タイトル画面１.bmp")
    save(make_title(True), root, "graphic", "メニュー", "タイトル画面２.bmp")
    for name, (word, colour) in ONOMATOPOEIA.items():
        save(make_onomatopoeia(word, colour), root, "graphic", "擬音", name + ".bmp")
