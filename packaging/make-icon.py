#!/usr/bin/env python3
"""Writes the game's icon as a Windows .ico: a red die showing five, as karunera.svg and
the window's own icon draw it.

    packaging/make-icon.py OUT.ico
"""

import sys

from PIL import Image, ImageDraw

SIZES = [16, 24, 32, 48, 64, 128, 256]
RED = (0xD5, 0x33, 0x34, 255)
WHITE = (255, 255, 255, 255)
GRID = 32  # karunera.svg's view box
PIPS = [(9.5, 9.5), (22.5, 9.5), (16, 16), (9.5, 22.5), (22.5, 22.5)]


def die(size):
    # Drawn four times larger and reduced, for smooth edges.
    big = size * 4
    unit = big / GRID
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([1 * unit, 1 * unit, 31 * unit, 31 * unit], radius=4 * unit, fill=RED)
    for x, y in PIPS:
        r = 2.6 * unit
        draw.ellipse([(x * unit - r), (y * unit - r), (x * unit + r), (y * unit + r)], fill=WHITE)
    return image.resize((size, size), Image.LANCZOS)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    largest = die(SIZES[-1])
    largest.save(sys.argv[1], format="ICO", sizes=[(s, s) for s in SIZES],
                 append_images=[die(s) for s in SIZES[:-1]])
    return 0


if __name__ == "__main__":
    sys.exit(main())
