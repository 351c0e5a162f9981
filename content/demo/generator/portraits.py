"""Standing pictures: a waist-up figure per character, 300 x 480, bottom-aligned by the
engine. Drawn at twice the size and reduced, then hardened onto the colour key, so the
edges are smooth without a fringe of the key colour. Expressions change eyes, brows and
mouth; everything else stays, so a switch of expression does not jump."""

from PIL import Image, ImageDraw

from art import BOSS_EXPRESSIONS, CAST, EXPRESSIONS, INK, SKIN, SKIN_SHADE, harden, save, shade

WIDTH, HEIGHT = 300, 480
S = 2  # drawing scale


def _rgba(colour):
    return tuple(colour) + (255,)


def _box(x0, y0, x1, y1):
    return (x0 * S, y0 * S, x1 * S, y1 * S)


def _body(draw, member):
    key, colour, _, _, second = member
    line = _rgba(INK)
    jacket = _rgba(colour)
    # shoulders and torso down to the bottom edge
    draw.rounded_rectangle(_box(40, 300, 260, 500), 60 * S, fill=jacket, outline=line, width=3 * S)
    draw.polygon([(p[0] * S, p[1] * S) for p in ((120, 300), (150, 360), (180, 300))],
                 fill=_rgba(second), outline=line)
    # a collar or tie in the second colour, a seam down the middle
    draw.line((150 * S, 360 * S, 150 * S, 480 * S), fill=_rgba(shade(colour, 0.7)), width=3 * S)
    if key == "boss":
        # a tie and a dark suit line
        draw.polygon([(p[0] * S, p[1] * S) for p in ((144, 330), (156, 330), (160, 420), (150, 432), (140, 420))],
                     fill=_rgba((120, 40, 40)), outline=line)
    # neck
    draw.rectangle(_box(134, 270, 166, 306), fill=_rgba(SKIN_SHADE), outline=line, width=2 * S)


def _hair_back(draw, member):
    _, _, hair, style, _ = member
    if style == "long":
        draw.rounded_rectangle(_box(70, 110, 230, 360), 50 * S, fill=_rgba(hair), outline=_rgba(INK), width=3 * S)
    elif style == "bob":
        draw.rounded_rectangle(_box(76, 110, 224, 268), 40 * S, fill=_rgba(hair), outline=_rgba(INK), width=3 * S)


def _head(draw):
    draw.ellipse(_box(88, 120, 212, 286), fill=_rgba(SKIN), outline=_rgba(INK), width=3 * S)
    # ears
    draw.ellipse(_box(80, 190, 98, 220), fill=_rgba(SKIN), outline=_rgba(INK), width=2 * S)
    draw.ellipse(_box(202, 190, 220, 220), fill=_rgba(SKIN), outline=_rgba(INK), width=2 * S)


def _hair_front(draw, member):
    _, _, hair, style, _ = member
    fill, line = _rgba(hair), _rgba(INK)
    if style == "bald":
        draw.chord(_box(84, 150, 110, 230), 100, 260, fill=fill, outline=line, width=2 * S)
        draw.chord(_box(190, 150, 216, 230), 280, 80, fill=fill, outline=line, width=2 * S)
        return
    draw.chord(_box(84, 108, 216, 230), 180, 360, fill=fill, outline=line, width=3 * S)
    if style == "spiky":
        for x in range(92, 212, 22):
            draw.polygon([((x) * S, 150 * S), ((x + 11) * S, 96 * S), ((x + 22) * S, 150 * S)],
                         fill=fill, outline=line)
    # a fringe over the forehead
    draw.polygon([(p[0] * S, p[1] * S) for p in ((96, 160), (130, 150), (120, 186), (150, 156),
                                                 (168, 184), (170, 152), (204, 160), (200, 140),
                                                 (100, 140))], fill=fill)


def _face(draw, member, expression):
    line = _rgba(INK)
    eye_y = 206
    eyes = [(126, eye_y), (174, eye_y)]
    iris = _rgba(shade(member[1], 0.6) if member[0] not in ("hero", "junior") else (70, 60, 60))
    for ex, ey in eyes:
        if expression == "smile":
            draw.arc(_box(ex - 12, ey - 4, ex + 12, ey + 14), 200, 340, fill=line, width=3 * S)
        elif expression == "sad":
            draw.ellipse(_box(ex - 8, ey - 4, ex + 8, ey + 12), fill=_rgba((255, 255, 255)), outline=line, width=2 * S)
            draw.ellipse(_box(ex - 5, ey + 1, ex + 5, ey + 11), fill=iris)
            draw.line(_box(ex - 10, ey - 4, ex + 10, ey - 4), fill=line, width=2 * S)
        else:
            size = 11 if expression == "surprised" else 9
            draw.ellipse(_box(ex - size, ey - size - 2, ex + size, ey + size), fill=_rgba((255, 255, 255)),
                         outline=line, width=2 * S)
            pupil = 4 if expression == "surprised" else 6
            draw.ellipse(_box(ex - pupil, ey - pupil, ex + pupil, ey + pupil), fill=iris)
            draw.ellipse(_box(ex - 2, ey - 4, ex + 1, ey - 1), fill=_rgba((255, 255, 255)))
    # brows
    brow = {"normal": (0, 0), "smile": (-2, -2), "angry": (6, -6), "sad": (-6, 6),
            "surprised": (-8, -8)}[expression]
    for side, (ex, ey) in zip((-1, 1), eyes):
        inner_y = ey - 18 + brow[0]
        outer_y = ey - 18 + brow[1]
        inner_x, outer_x = ex - side * 2 * -6, ex + side * 14
        draw.line((inner_x * S, inner_y * S, outer_x * S, outer_y * S), fill=line, width=3 * S)
    if member[0] == "boss":
        for ex, ey in eyes:
            draw.rounded_rectangle(_box(ex - 16, ey - 12, ex + 16, ey + 12), 4 * S, outline=line, width=2 * S)
        draw.line(_box(142, eye_y, 158, eye_y), fill=line, width=2 * S)
    # mouth
    mouth_y = 252
    if expression == "smile":
        draw.chord(_box(134, mouth_y - 10, 166, mouth_y + 10), 0, 180, fill=_rgba((180, 60, 60)), outline=line,
                   width=2 * S)
    elif expression == "angry":
        draw.line(_box(134, mouth_y + 4, 166, mouth_y - 2), fill=line, width=3 * S)
    elif expression == "sad":
        draw.arc(_box(136, mouth_y, 164, mouth_y + 16), 200, 340, fill=line, width=3 * S)
    elif expression == "surprised":
        draw.ellipse(_box(142, mouth_y - 8, 158, mouth_y + 10), fill=_rgba((150, 50, 50)), outline=line, width=2 * S)
    else:
        draw.line(_box(140, mouth_y, 160, mouth_y), fill=line, width=3 * S)
    # cheeks for the smile, a drop of sweat for surprise, a vein mark for anger
    if expression == "smile":
        for cx in (112, 188):
            draw.ellipse(_box(cx - 10, 230, cx + 10, 240), fill=_rgba((246, 170, 160)))
    if expression == "surprised":
        draw.polygon([(p[0] * S, p[1] * S) for p in ((214, 150), (206, 172), (222, 172))],
                     fill=_rgba((150, 200, 250)), outline=line)
    if expression == "angry":
        for dx, dy in ((0, 0), (10, 10)):
            draw.line(_box(200 + dx, 130 + dy, 212 + dx, 130 + dy), fill=_rgba((220, 40, 40)), width=3 * S)
            draw.line(_box(206 + dx, 124 + dy, 206 + dx, 136 + dy), fill=_rgba((220, 40, 40)), width=3 * S)


def make_portrait(member, expression):
    image = Image.new("RGBA", (WIDTH * S, HEIGHT * S), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    _hair_back(draw, member)
    _body(draw, member)
    _head(draw)
    _hair_front(draw, member)
    _face(draw, member, expression)
    return harden(image.resize((WIDTH, HEIGHT), Image.Resampling.LANCZOS))


def write_all(root):
    for member in CAST:
        expressions = BOSS_EXPRESSIONS if member[0] == "boss" else EXPRESSIONS
        for expression in expressions:
            save(make_portrait(member, expression), root, "graphic", "立ち絵",
                 "%s_%s.bmp" % (member[0], expression))
