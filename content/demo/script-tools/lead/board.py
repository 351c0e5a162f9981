"""The board-game turn every round chapter is built from."""

import os
import re
import sys

from actscript import *  # noqa: F403
from cast import *  # noqa: F403

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "script")

RULES_FILE = os.path.join(os.path.dirname(__file__), "..", "dice_rules.txt")


def _read_rules():
    """The outcomes of the die, from the table the script test reads too."""
    rules = {}
    for line in open(RULES_FILE, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        kind, faces, rounds, cut, words = line.rstrip("\n").split("\t")
        first, last = (int(r) for r in rounds.split("-"))
        rules[kind] = {"faces": {int(f) for f in faces.split()},
                       "rounds": range(first, last + 1),
                       "cutin": None if cut == "-" else cut, "words": words}
    return rules


RULES = _read_rules()
WHITE, BLACK, LOSE, GAIN, ROB, USE, TRY, NONE = (
    "white", "black", "lose", "gain", "rob", "use", "try", "none")


def round_of(script_name):
    """The board game's round of a script, from its name (CMN_R2_…, RUT_A1_R4_…)."""
    found = re.search(r"(?:^|_)R(\d)_", script_name)
    return int(found.group(1)) if found else 0


def check_throw(script_name, faces, kind):
    """Refuses a throw whose candidate faces the outcome it is written with does not fit."""
    rule = RULES[kind]
    wrong = [f for f in faces if f not in rule["faces"]]
    if wrong or round_of(script_name) not in rule["rounds"]:
        sys.exit(f"{script_name}: faces {faces} do not bring '{kind}' in round "
                 f"{round_of(script_name)}")


def outcome(kind, p, victim=None):
    """What the face brings: the cut-in, the flags and the line said after the throw (the
    die may be clicked past before its face is seen)."""
    c = colour(p)
    rule = RULES[kind]
    blocks = cutin("砂時計（大）") if kind == USE else []
    blocks += cutin(rule["cutin"]) if rule["cutin"] else []
    if kind == WHITE:
        blocks += flag("白カード", "取得", c)
    elif kind == LOSE:
        blocks += flag("コイン", "遺失", c, 1)
    elif kind == GAIN:
        blocks += flag("コイン", "取得", c, 1)
    elif kind == ROB:
        blocks += flag("白カード", "遺失", colour(victim)) + flag("白カード", "取得", c)
    elif kind == USE:
        blocks += flag("白カード", "達成", c) + flag("コイン", "取得", c, 2)
    pages = [page(narrate(f"{name(p)}の出目は&DICE。＠{rule['words']}"))]
    if kind == ROB:
        pages.append(page(narrate(f"{name(p)}は、{name(victim)}を指名した。")))
    return blocks + talk(pages)


def seated_table(extra_items=True):
    blocks = [appear(chip(p), uid(p), *SEATS[p][:2], face=SEATS[p][2]) for p in range(8)]
    if extra_items:
        blocks.append(item("カルネラ２"))
    return blocks


def turn_act(name, p, title, before, faces, kind, after, extra=(), dice_type="操作", then=None,
             victim=None):
    """One player's turn: talk, throw, the face's outcome, talk again; then, when given,
    the story goes on in another script instead of fading out."""
    blocks = [bgm("board_game.ogg", "ループ"), *seated_table()]
    blocks += [fade_out_of_black(fast=True), caption_then_wait(title)]
    blocks += [walk(uid(p), 1 if SEATS[p][2] == 3 else -1, 0), wait("行動", uid=uid(p))]
    blocks += [talk(before)]
    check_throw(name, faces, kind)
    blocks += [dice(dice_type, *faces), outcome(kind, p, victim)]
    blocks += list(extra)
    blocks += [talk(after), walk(uid(p), -1 if SEATS[p][2] == 3 else 1, 0),
               wait("行動", uid=uid(p))]
    blocks += [jump(then)] if then is not None else [fade_to_black(fast=True)]
    write_act(OUT, name, blocks)


def st(p, expression="normal", act_word="登場", pos=None):
    return stand(stand_uid(p), pic(p, expression), act_word, pos=pos)


def two_in_room(name, a, b, memory, pages, tune="evening.mp3", kotatsu=False, rain=False):
    """A quiet scene for two in the students' room, unlocking its recollection."""
    blocks = [bgm(tune, "ループ"), appear(chip(a), uid(a), 4, 12, face=3),
              appear(chip(b), uid(b), 9, 12, face=1)]
    if kotatsu:
        blocks.append(item("炬燵"))
    if rain:
        blocks.append(sound("rain.ogg", loop=True))
    blocks += [fade_out_of_black()]
    if memory is not None:
        blocks.append(flag("回想", memory=memory))
    blocks += [walk(uid(a), 1, 0), wait("行動", uid=uid(a)), talk(pages)]
    if rain:
        blocks.append(sound("rain.ogg", stop=True))
    blocks.append(fade_to_black())
    write_act(OUT, name, blocks)


def board_scene(name, pages, tune="shadow.ogg", extra_before=(), extra_after=()):
    """A conversation at the board table, no throw."""
    write_act(OUT, name, [bgm(tune, "ループ"), *seated_table(), fade_out_of_black(fast=True),
                          *extra_before, talk(pages), *extra_after, fade_to_black(fast=True)])


def room_scene(name, people, pages, extra=()):
    """A scene in the professor's room: people are (player, x, y, face)."""
    blocks = [bgm("shadow.ogg", "ループ", "ミニマム")]
    blocks += [appear(chip(p), uid(p), x, y, face=f) for p, x, y, f in people]
    blocks += [fade_out_of_black(), *extra, talk(pages), fade_to_black()]
    write_act(OUT, name, blocks)
