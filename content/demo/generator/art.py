"""Shared drawing helpers: the colour key, the player colours, fonts and BMP output."""

import os

from PIL import Image, ImageDraw, ImageFont

# Pixels of this colour are left out when the engine draws a picture with its colour key.
KEY = (64, 128, 128)

# Line colour of every outline, a soft near-black so the style stays gentle.
INK = (40, 32, 36)
SKIN = (250, 222, 196)
SKIN_SHADE = (226, 188, 160)

GOTHIC = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"
MINCHO = "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf"

# One entry per character: key, player colour, hair colour, hair style, second colour.
# The player colour is what tells the characters apart on the map and in the cut-ins.
CAST = [
    ("senior", (236, 132, 40), (70, 46, 34), "long", (255, 236, 210)),
    ("frivolous", (140, 72, 178), (214, 170, 90), "spiky", (40, 30, 60)),
    ("girlfriend", (236, 204, 48), (120, 62, 40), "long", (255, 255, 240)),
    ("pal", (148, 206, 64), (40, 36, 40), "short", (250, 250, 250)),
    ("sister", (40, 52, 122), (30, 26, 40), "bob", (230, 230, 240)),
    ("crab", (22, 104, 64), (150, 60, 44), "spiky", (220, 200, 160)),
    ("junior", (44, 44, 50), (96, 70, 60), "short", (200, 60, 70)),
    ("hero", (240, 240, 236), (52, 40, 36), "short", (60, 90, 150)),
    ("boss", (108, 92, 80), (176, 176, 180), "bald", (200, 196, 186)),
]

EXPRESSIONS = ["normal", "smile", "angry", "sad", "surprised"]
BOSS_EXPRESSIONS = ["normal", "smile", "angry"]


def canvas(width, height, colour=KEY):
    image = Image.new("RGB", (width, height), colour)
    return image, ImageDraw.Draw(image)


def font(size, mincho=False):
    return ImageFont.truetype(MINCHO if mincho else GOTHIC, size)


def shade(colour, factor):
    """The colour darkened (factor < 1) or lightened (factor > 1) toward white."""
    if factor <= 1:
        return tuple(int(c * factor) for c in colour)
    return tuple(int(c + (255 - c) * (factor - 1)) for c in colour)


def key_safe(colour):
    """A drawn colour never equals the key, or it would vanish."""
    return (colour[0], colour[1] + 1, colour[2]) if tuple(colour) == KEY else tuple(colour)


def save(image, root, *parts):
    """Writes a 24-bit BMP at root/parts..., making its folders."""
    path = os.path.join(root, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.convert("RGB").save(path, format="BMP")
    return path


def text_centred(draw, centre, text, size, fill, mincho=False, stroke=0, stroke_fill=INK):
    face = font(size, mincho)
    draw.text(centre, text, font=face, fill=fill, anchor="mm", stroke_width=stroke,
              stroke_fill=stroke_fill)


def harden(image):
    """Turns an RGBA drawing into an RGB picture on the colour key: pixels at least half
    covered keep their colour, the rest become the key, so no key-coloured fringe shows."""
    rgba = image.convert("RGBA")
    out = Image.new("RGB", rgba.size, KEY)
    mask = rgba.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    out.paste(rgba.convert("RGB"), (0, 0), mask)
    return out


def d10(draw, centre, size, number=None, body=(250, 250, 250), numeral=(200, 30, 40)):
    """A ten-sided die seen from the front: the kite of its top face between four side
    faces, the face's numeral on the kite (6 and 9 underlined, as such dice mark them)."""
    cx, cy = centre
    s = size / 160

    def at(x, y):
        return cx + x * s, cy + y * s

    top, left, right, bottom = at(0, -80), at(-70, -8), at(70, -8), at(0, 80)
    low_left, low_right = at(-56, 44), at(56, 44)
    kite_left, kite_right, kite_bottom = at(-36, 8), at(36, 8), at(0, 52)
    side = shade(body, 0.82)
    low = shade(body, 0.7)
    draw.polygon([top, left, kite_left], fill=side)
    draw.polygon([top, right, kite_right], fill=side)
    draw.polygon([left, low_left, bottom, kite_bottom, kite_left], fill=low)
    draw.polygon([right, low_right, bottom, kite_bottom, kite_right], fill=low)
    draw.polygon([top, kite_left, kite_bottom, kite_right], fill=body)
    width = max(2, int(4 * s))
    for a, b in ((top, left), (left, low_left), (low_left, bottom), (bottom, low_right),
                 (low_right, right), (right, top), (top, kite_left), (kite_left, kite_bottom),
                 (kite_bottom, kite_right), (kite_right, top), (kite_left, left),
                 (kite_right, right), (kite_bottom, bottom)):
        draw.line((a, b), fill=INK, width=width)
    if number is not None:
        text_centred(draw, at(0, -4), str(number), int(56 * s) if number < 10 else int(44 * s),
                     numeral)
        if number in (6, 9):
            draw.line((at(-10, 22), at(10, 22)), fill=numeral, width=width)
