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
    ("senior", (236, 132, 40), (70, 46, 34), "short", (255, 236, 210)),
    ("frivolous", (140, 72, 178), (214, 170, 90), "spiky", (40, 30, 60)),
    ("girlfriend", (236, 204, 48), (120, 62, 40), "long", (255, 255, 240)),
    ("pal", (148, 206, 64), (40, 36, 40), "short", (250, 250, 250)),
    ("sister", (40, 52, 122), (30, 26, 40), "bob", (230, 230, 240)),
    ("crab", (22, 104, 64), (150, 60, 44), "spiky", (220, 200, 160)),
    ("junior", (44, 44, 50), (96, 70, 60), "bob", (200, 60, 70)),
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
