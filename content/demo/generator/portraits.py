"""Standing pictures: a waist-up figure per character, 300 x 480, bottom-aligned by the
engine. Drawn at the size the game shows them, with hard edges straight onto the colour
key, so the outlines stay clean and no fringe of the key colour shows. Each character has
a face, eyes and hair of their own (the table below); expressions change the eyes, brows
and mouth only, so a switch of expression does not jump."""

import math

from PIL import Image, ImageDraw

from art import BOSS_EXPRESSIONS, CAST, EXPRESSIONS, INK, KEY, SKIN, SKIN_SHADE, save, shade

WIDTH, HEIGHT = 300, 480
CX = 150          # the face's centre line
FACE_Y = 208      # the face's centre
LINE = 3          # outline width
WHITE = (255, 255, 255)

# How each character looks, fitting how they speak and act:
#   face: half width, half height and chin (0 round .. 1 pointed)
#   eyes: round (wide and bright), almond (calm), narrow (sly or fierce), droopy (gentle)
#   iris: eye colour; brow: thickness; hair: the style drawn by _hair_back/_hair_front
#   extra: glasses, a hair ribbon or clip, an earring, stubble, a moustache
DESIGN = {
    # the senior who keeps the lab together: long straight hair, calm almond eyes, a clip
    "senior": dict(face=(56, 76, 0.55), eyes="almond", iris=(120, 70, 40), brow=3,
                   hair="long_parted", extra="clip"),
    # the frivolous lad: a bleached, spiky mop, sly narrow eyes, an earring
    "frivolous": dict(face=(58, 76, 0.35), eyes="narrow", iris=(110, 70, 150), brow=3,
                      hair="spiky", extra="earring"),
    # the girlfriend: long wavy hair with a ribbon, big round eyes
    "girlfriend": dict(face=(55, 74, 0.6), eyes="round", iris=(160, 100, 40), brow=2,
                       hair="long_wavy", extra="ribbon"),
    # the pal who counts odds: a neat short cut and round glasses
    "pal": dict(face=(58, 78, 0.3), eyes="almond", iris=(60, 90, 50), brow=4,
                hair="crew", extra="round_glasses"),
    # the hero's younger sister: a blunt-fringed bob and a hairband, round eyes
    "sister": dict(face=(54, 72, 0.6), eyes="round", iris=(50, 60, 130), brow=2,
                   hair="bob", extra="hairband"),
    # the one who plays the villain: swept-back hair, fierce narrow eyes, thick brows
    "crab": dict(face=(62, 80, 0.15), eyes="narrow", iris=(40, 100, 60), brow=6,
                 hair="swept", extra="stubble"),
    # the shy junior who says 僕: soft hair over his ears, gentle droopy eyes
    "junior": dict(face=(54, 74, 0.45), eyes="droopy", iris=(100, 80, 70), brow=2,
                   hair="soft", extra=None),
    # the hero: short side-swept hair, plain almond eyes
    "hero": dict(face=(57, 77, 0.35), eyes="almond", iris=(70, 55, 50), brow=4,
                 hair="side", extra=None),
    # the professor: grey receding hair, square glasses and a moustache
    "boss": dict(face=(60, 80, 0.2), eyes="narrow", iris=(80, 70, 60), brow=4,
                 hair="receding", extra="glasses_moustache"),
}


def _face_outline(face):
    """The face as a polygon: an oval whose lower half narrows toward the chin."""
    rx, ry, chin = face
    points = []
    for step in range(48):
        angle = math.pi + 2 * math.pi * step / 48
        x = math.cos(angle)
        y = math.sin(angle)
        if y > 0:
            x *= 1 - chin * 0.45 * y * y
        points.append((CX + rx * x, FACE_Y + ry * y))
    return points


def _body(draw, member):
    key, colour, _, _, second = member
    jacket = colour
    draw.rounded_rectangle((40, 310, 260, 520), 60, fill=jacket, outline=INK, width=LINE)
    if key == "boss":
        draw.polygon([(118, 310), (150, 380), (182, 310)], fill=(236, 234, 226), outline=INK)
        draw.polygon([(144, 330), (156, 330), (160, 420), (150, 432), (140, 420)],
                     fill=(120, 40, 40), outline=INK)
    else:
        draw.polygon([(120, 310), (150, 366), (180, 310)], fill=second, outline=INK)
    draw.line((150, 366, 150, 480), fill=shade(colour, 0.7), width=LINE)
    draw.rectangle((134, 272, 166, 316), fill=SKIN_SHADE, outline=INK, width=2)


def _ears(draw, design):
    rx = design["face"][0]
    for side in (-1, 1):
        x = CX + side * (rx - 2)
        draw.ellipse((x - 9, FACE_Y - 8, x + 9, FACE_Y + 18), fill=SKIN, outline=INK, width=2)


def _hair_back(draw, hair, style):
    """What falls behind the head and shoulders."""
    dark = shade(hair, 0.8)
    if style == "long_parted":
        draw.polygon([(84, 160), (216, 160), (234, 380), (200, 392), (100, 392), (66, 380)],
                     fill=hair, outline=INK)
        draw.line((110, 300, 104, 388), fill=dark, width=2)
        draw.line((190, 300, 196, 388), fill=dark, width=2)
    elif style == "long_wavy":
        points = []
        for i in range(13):
            t = i / 12
            points.append((70 + 8 * math.sin(t * 9), 160 + 230 * t))
        right = [(300 - x, y) for x, y in reversed(points)]
        draw.polygon([(86, 150), (214, 150)] + right + points[::-1], fill=hair, outline=INK)
    elif style == "bob":
        draw.rounded_rectangle((78, 120, 222, 276), 44, fill=hair, outline=INK, width=LINE)
    elif style == "soft":
        draw.rounded_rectangle((84, 124, 216, 246), 40, fill=hair, outline=INK, width=LINE)


def _fringe(draw, hair, edge, top_y):
    """Hair over the forehead down to a lower edge (points left to right): filled up to
    top_y inside the cap, outlined along its edge only, so no seam crosses the cap."""
    draw.polygon([(edge[0][0], top_y), (edge[-1][0], top_y)] + edge[::-1], fill=hair)
    draw.line(edge, fill=INK, width=LINE - 1, joint="curve")


def _hair_front(draw, hair, style, design):
    """The hair over the head and forehead, the shape that tells a character apart."""
    rx, ry, _ = design["face"]
    top = FACE_Y - ry
    dark = shade(hair, 0.75)
    light = shade(hair, 1.25)
    if style == "receding":
        for side in (-1, 1):
            x = CX + side * rx
            draw.polygon([(x, FACE_Y - 30), (x - side * 16, FACE_Y - 44), (x - side * 14, FACE_Y + 4),
                          (x + side * 4, FACE_Y + 8)], fill=hair, outline=INK)
        draw.arc((CX - 30, top + 14, CX + 30, top + 40), 200, 340, fill=dark, width=2)
        return
    # the cap of hair hugging the skull, down to the temples
    cap_rx, cap_ry = rx + 7, ry * 0.62 + 12
    cap_cy = FACE_Y - ry * 0.18
    if style == "spiky":
        # tufts pointing out all round the crown, each a different length
        for i in range(11):
            angle = math.pi * (1.02 + 0.96 * i / 10)
            length = 22 + (i * 7) % 13
            base = [(CX + cap_rx * math.cos(angle + d), cap_cy + cap_ry * math.sin(angle + d))
                    for d in (-0.17, 0.17)]
            tip = (CX + (cap_rx + length) * math.cos(angle + 0.08),
                   cap_cy + (cap_ry + length) * math.sin(angle + 0.08))
            draw.polygon([base[0], tip, base[1]], fill=hair, outline=INK)
    cap = (CX - cap_rx, cap_cy - cap_ry, CX + cap_rx, cap_cy + cap_ry)
    draw.chord(cap, 180, 360, fill=hair)
    draw.arc(cap, 180, 360, fill=INK, width=LINE)
    if style == "spiky":
        _fringe(draw, hair, [(CX - rx - 2, cap_cy), (CX - 30, FACE_Y - 34), (CX - 18, cap_cy + 2),
                             (CX + 2, FACE_Y - 30), (CX + 16, cap_cy + 2), (CX + 40, FACE_Y - 36),
                             (CX + rx + 2, cap_cy)], cap_cy - 10)
        draw.line((CX - 24, top - 6, CX - 10, top + 16), fill=light, width=3)
    elif style == "long_parted":
        # parted left of centre, the longer side sweeping across the forehead, long locks
        # down both cheeks
        _fringe(draw, hair, [(CX - rx - 6, FACE_Y + 10), (CX - rx + 8, FACE_Y - 30), (CX - 22, FACE_Y - 46),
                             (CX + 10, FACE_Y - 40), (CX + 40, FACE_Y - 30), (CX + rx - 2, FACE_Y - 16),
                             (CX + rx + 6, FACE_Y + 10)], cap_cy - 10)
        for side in (-1, 1):
            x = CX + side * (rx + 4)
            draw.polygon([(x, FACE_Y - 20), (x + side * 4, FACE_Y + 84), (x - side * 12, FACE_Y + 70),
                          (x - side * 10, FACE_Y - 10)], fill=hair, outline=INK)
        draw.line((CX - 16, top - 8, CX - 20, top + 22), fill=dark, width=2)
    elif style == "long_wavy":
        # a fringe cut in small waves, and locks framing the cheeks
        edge = [(CX - rx - 4, FACE_Y - 20)]
        for i in range(7):
            edge.append((CX - rx + 8 + i * (2 * rx - 16) / 6, FACE_Y - 28 - (i % 2) * 10))
        edge.append((CX + rx + 4, FACE_Y - 20))
        _fringe(draw, hair, edge, cap_cy - 10)
        for side in (-1, 1):
            x = CX + side * (rx + 2)
            draw.polygon([(x, FACE_Y - 30), (x + side * 8, FACE_Y + 40), (x - side * 6, FACE_Y + 80),
                          (x - side * 10, FACE_Y)], fill=hair, outline=INK)
    elif style == "crew":
        # short all round: a neat hairline and sideburns, the sheen on top
        line = [(CX - rx - 4, cap_cy)]
        for i in range(9):
            x = CX - rx + 4 + i * (2 * rx - 8) / 8
            line.append((x, FACE_Y - 40 - (i % 2) * 5))
        line.append((CX + rx + 4, cap_cy))
        _fringe(draw, hair, line, cap_cy - 10)
        for side in (-1, 1):
            x = CX + side * (rx - 1)
            draw.polygon([(x, cap_cy - 4), (x, FACE_Y + 4), (x - side * 7, FACE_Y + 2),
                          (x - side * 8, cap_cy)], fill=hair, outline=INK)
        draw.arc((CX - 34, top - 4, CX + 34, top + 20), 200, 330, fill=light, width=3)
    elif style == "bob":
        # a blunt fringe straight across the brows
        _fringe(draw, hair, [(CX - rx - 4, FACE_Y - 34), (CX + rx + 4, FACE_Y - 34)], cap_cy - 10)
        for x in range(CX - rx + 10, CX + rx, 16):
            draw.line((x, FACE_Y - 50, x - 2, FACE_Y - 36), fill=dark, width=2)
        for side in (-1, 1):
            x = CX + side * (rx + 4)
            draw.polygon([(x, FACE_Y - 34), (x, FACE_Y + 60), (x - side * 16, FACE_Y + 60),
                          (x - side * 12, FACE_Y - 20)], fill=hair, outline=INK)
    elif style == "swept":
        # combed hard up and back: long tufts raking back over the crown, a high hairline
        for i in range(6):
            angle = math.pi * (1.08 + 0.8 * i / 5)
            base = [(CX + cap_rx * math.cos(angle + d), cap_cy + cap_ry * math.sin(angle + d))
                    for d in (-0.3, 0.3)]
            tip = (CX + (cap_rx + 26) * math.cos(angle + 0.45),
                   cap_cy + (cap_ry + 26) * math.sin(angle + 0.45))
            draw.polygon([base[0], tip, base[1]], fill=hair, outline=INK)
        draw.chord(cap, 180, 360, fill=hair)
        draw.arc(cap, 180, 360, fill=INK, width=LINE)
        _fringe(draw, hair, [(CX - rx - 4, FACE_Y - 6), (CX - rx + 10, FACE_Y - 44), (CX - 10, FACE_Y - 54),
                             (CX + 20, FACE_Y - 50), (CX + rx - 8, FACE_Y - 44), (CX + rx + 4, FACE_Y - 6)],
                cap_cy - 10)
        for x in (CX - 30, CX - 6, CX + 20):
            draw.line((x, FACE_Y - 50, x + 18, top - 4), fill=dark, width=2)
        draw.line((CX + 8, FACE_Y - 52, CX + 18, FACE_Y - 30), fill=hair, width=4)
    elif style == "soft":
        # a rounded fringe down to the brows, the sides over the ears
        edge = []
        for i in range(9):
            edge.append((CX - rx - 6 + i * (2 * rx + 12) / 8, FACE_Y - 24 - (i % 2) * 8))
        _fringe(draw, hair, edge, cap_cy - 10)
        for side in (-1, 1):
            x = CX + side * (rx + 6)
            draw.polygon([(x, FACE_Y - 30), (x, FACE_Y + 26), (x - side * 14, FACE_Y + 20),
                          (x - side * 10, FACE_Y - 20)], fill=hair, outline=INK)
    elif style == "side":
        # parted on the left, the fringe swept right and up
        _fringe(draw, hair, [(CX - rx - 4, FACE_Y - 10), (CX - rx + 6, FACE_Y - 34),
                             (CX - 30, FACE_Y - 40), (CX - 6, FACE_Y - 48), (CX + 24, FACE_Y - 40),
                             (CX + 44, FACE_Y - 52), (CX + rx + 6, FACE_Y - 26)], cap_cy - 10)
        draw.line((CX - 30, top + 2, CX + 28, top + 16), fill=light, width=3)


def _extras(draw, design, member):
    """Accessories over the hair: a clip, a ribbon, a hairband, an earring, stubble."""
    extra = design["extra"]
    rx = design["face"][0]
    colour = member[1]
    if extra == "clip":
        draw.rectangle((CX + 22, FACE_Y - 58, CX + 44, FACE_Y - 50), fill=colour, outline=INK, width=2)
    if extra == "ribbon":
        x, y = CX + rx - 4, FACE_Y - 70
        draw.polygon([(x, y), (x + 22, y - 14), (x + 22, y + 14)], fill=colour, outline=INK)
        draw.polygon([(x, y), (x - 22, y - 14), (x - 22, y + 14)], fill=colour, outline=INK)
        draw.ellipse((x - 6, y - 6, x + 6, y + 6), fill=shade(colour, 0.8), outline=INK)
    if extra == "hairband":
        draw.arc((CX - rx - 8, FACE_Y - 92, CX + rx + 8, FACE_Y + 20), 200, 340, fill=colour, width=7)
    if extra == "earring":
        draw.ellipse((CX - rx - 4, FACE_Y + 20, CX - rx + 6, FACE_Y + 30), fill=(250, 210, 60), outline=INK)
    if extra == "stubble":
        for x in range(CX - 26, CX + 28, 7):
            for y in (FACE_Y + 62, FACE_Y + 68):
                draw.point((x + (y % 3), y), fill=shade(SKIN, 0.7))


def _eye(draw, design, x, y, side, expression):
    kind = design["eyes"]
    iris = design["iris"]
    if expression == "smile":
        # closed in a smile: an upward arc, lashes for the round eyes
        draw.arc((x - 13, y - 6, x + 13, y + 12), 200, 340, fill=INK, width=LINE)
        if kind == "round":
            draw.line((x + side * 13, y - 1, x + side * 17, y - 5), fill=INK, width=2)
        return
    half_w, half_h = {"round": (12, 14), "almond": (13, 9), "narrow": (14, 6),
                      "droopy": (12, 10)}[kind]
    if expression == "surprised":
        half_w, half_h = half_w + 2, half_h + 5
    top, bottom = y - half_h, y + half_h
    # the white of the eye: an almond whose outer corner rises (narrow) or falls (droopy)
    lift = {"narrow": -4, "droopy": 4}.get(kind, 0)
    outer = x + side * half_w
    inner = x - side * half_w
    white = [(inner, y), (x - side * half_w // 2, top), (x + side * half_w // 2, top),
             (outer, y + lift), (x + side * half_w // 2, bottom), (x - side * half_w // 2, bottom)]
    if kind == "round" or expression == "surprised":
        draw.ellipse((x - half_w, top, x + half_w, bottom), fill=WHITE)
    else:
        draw.polygon(white, fill=WHITE)
    iris_r = {"round": 10, "almond": 8, "narrow": 6, "droopy": 8}[kind]
    if expression == "surprised":
        iris_r -= 3
    draw.ellipse((x - iris_r, y - iris_r, x + iris_r, y + iris_r), fill=iris)
    draw.ellipse((x - iris_r // 2, y - iris_r // 2, x + iris_r // 2, y + iris_r // 2),
                 fill=shade(iris, 0.4))
    draw.ellipse((x - iris_r // 2 - 1, y - iris_r + 1, x, y - iris_r // 2 + 2), fill=WHITE)
    # lids: the upper one thick, with a lash flick on the round eyes
    if expression == "sad":
        draw.polygon([(inner - side * 2, y - 2), (x, top - 2), (outer + side * 2, y + lift + 2),
                      (outer + side * 2, top - 4), (inner - side * 2, top - 4)], fill=SKIN)
        draw.line((inner, y - 1, outer, y + lift + 3), fill=INK, width=LINE)
    elif expression == "angry":
        draw.polygon([(inner - side * 2, y - 2), (outer + side * 2, top - 2), (outer + side * 2, top - 6),
                      (inner - side * 2, top - 6)], fill=SKIN)
        draw.line((inner, y - 2, outer, top), fill=INK, width=LINE + 1)
    else:
        draw.line([(inner, y), (x - side * half_w // 2, top), (x + side * half_w // 2, top),
                   (outer, y + lift)], fill=INK, width=LINE + (1 if kind == "round" else 0))
        if kind == "round":
            draw.line((outer, y + lift, outer + side * 5, y - 6), fill=INK, width=2)
    draw.line((x - side * half_w // 2, bottom, x + side * half_w // 2, bottom), fill=shade(SKIN, 0.8),
              width=1)


def _face(draw, member, design, expression):
    rx = design["face"][0]
    eye_y = FACE_Y + 6
    spacing = 24 if rx < 56 else 26
    # brows: thickness by character, tilt by expression
    tilt = {"normal": 0, "smile": -2, "angry": 8, "sad": -7, "surprised": -5}[expression]
    lift = -8 if expression == "surprised" else 0
    for side in (-1, 1):
        x = CX + side * spacing
        _eye(draw, design, x, eye_y, side, expression)
        inner = (x - side * 12, eye_y - 22 + lift + tilt)
        outer = (x + side * 15, eye_y - 24 + lift - tilt // 2)
        draw.line((inner, outer), fill=shade(member[2], 0.6), width=design["brow"])
    # nose: a small shadow
    draw.line((CX + 2, FACE_Y + 22, CX - 2, FACE_Y + 32), fill=SKIN_SHADE, width=2)
    mouth_y = FACE_Y + 50
    if expression == "smile":
        draw.chord((CX - 16, mouth_y - 10, CX + 16, mouth_y + 10), 0, 180, fill=(186, 70, 70),
                   outline=INK, width=2)
    elif expression == "angry":
        draw.line((CX - 14, mouth_y + 4, CX + 14, mouth_y - 2), fill=INK, width=LINE)
    elif expression == "sad":
        draw.arc((CX - 13, mouth_y, CX + 13, mouth_y + 14), 200, 340, fill=INK, width=LINE)
    elif expression == "surprised":
        draw.ellipse((CX - 8, mouth_y - 8, CX + 8, mouth_y + 10), fill=(150, 50, 50), outline=INK, width=2)
    else:
        draw.line((CX - 9, mouth_y, CX + 9, mouth_y), fill=INK, width=LINE - 1)
    if expression == "smile" or design["eyes"] == "round":
        for side in (-1, 1):
            cx = CX + side * (rx - 16)
            draw.ellipse((cx - 9, FACE_Y + 26, cx + 9, FACE_Y + 34), fill=(246, 176, 166))
    if expression == "surprised":
        draw.polygon([(CX + rx + 8, FACE_Y - 60), (CX + rx, FACE_Y - 38), (CX + rx + 16, FACE_Y - 38)],
                     fill=(150, 200, 250), outline=INK)
    if expression == "angry":
        for dx, dy in ((0, 0), (10, 10)):
            x, y = CX + rx - 10 + dx, FACE_Y - 74 + dy
            draw.line((x, y, x + 12, y), fill=(220, 40, 40), width=3)
            draw.line((x + 6, y - 6, x + 6, y + 6), fill=(220, 40, 40), width=3)
    extra = design["extra"]
    if extra == "round_glasses":
        for side in (-1, 1):
            x = CX + side * spacing
            draw.ellipse((x - 17, eye_y - 16, x + 17, eye_y + 16), outline=INK, width=2)
        draw.line((CX - spacing + 17, eye_y - 2, CX + spacing - 17, eye_y - 2), fill=INK, width=2)
    if extra == "glasses_moustache":
        for side in (-1, 1):
            x = CX + side * spacing
            draw.rounded_rectangle((x - 18, eye_y - 12, x + 18, eye_y + 12), 4, outline=INK, width=2)
        draw.line((CX - spacing + 18, eye_y, CX + spacing - 18, eye_y), fill=INK, width=2)
        draw.polygon([(CX - 22, mouth_y - 8), (CX, mouth_y - 14), (CX + 22, mouth_y - 8),
                      (CX + 14, mouth_y - 4), (CX, mouth_y - 8), (CX - 14, mouth_y - 4)],
                     fill=member[2], outline=INK)


def make_portrait(member, expression):
    design = DESIGN[member[0]]
    hair = member[2]
    image = Image.new("RGB", (WIDTH, HEIGHT), KEY)
    draw = ImageDraw.Draw(image)
    _hair_back(draw, hair, design["hair"])
    _body(draw, member)
    if design["hair"] not in ("long_parted", "long_wavy", "bob", "soft"):
        _ears(draw, design)
    draw.polygon(_face_outline(design["face"]), fill=SKIN, outline=INK)
    draw.line(_face_outline(design["face"]) + [_face_outline(design["face"])[0]], fill=INK, width=LINE)
    _face(draw, member, design, expression)
    _hair_front(draw, hair, design["hair"], design)
    _extras(draw, design, member)
    return image


def write_all(root):
    for member in CAST:
        expressions = BOSS_EXPRESSIONS if member[0] == "boss" else EXPRESSIONS
        for expression in expressions:
            save(make_portrait(member, expression), root, "graphic", "立ち絵",
                 "%s_%s.bmp" % (member[0], expression))
