"""The board-game turn every round chapter is built from."""

import os

from actscript import *  # noqa: F403
from cast import *  # noqa: F403

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "script")

# What each kind of face brings, as the cut-in, the flag and the closing line.
WHITE, BLACK, LOSE, GAIN, USE = "white", "black", "lose", "gain", "use"


def outcome(kind, p):
    c = colour(p)
    if kind == WHITE:
        return cutin("白いカード取得") + flag("白カード", "取得", c)
    if kind == BLACK:
        return cutin("黒いカード取得")
    if kind == LOSE:
        return cutin("コイン遺失") + flag("コイン", "遺失", c, 1)
    if kind == GAIN:
        return cutin("コイン取得") + flag("コイン", "取得", c, 1)
    # A card is used: the hourglass runs, and the card is fulfilled and torn.
    return (cutin("砂時計（大）") + cutin("白いカード達成") + flag("白カード", "達成", c)
            + flag("コイン", "取得", c, 2))


def seated_table(extra_items=True):
    blocks = [appear(chip(p), uid(p), *SEATS[p][:2], face=SEATS[p][2]) for p in range(8)]
    if extra_items:
        blocks.append(item("カルネラ２"))
    return blocks


def turn_act(name, p, title, before, faces, kind, after, extra=(), dice_type="操作"):
    """One player's turn: talk, throw, the face's outcome, talk again."""
    blocks = [bgm("board_game.ogg", "ループ"), *seated_table()]
    blocks += [fade_out_of_black(fast=True), caption(title, time=120)]
    blocks += [walk(uid(p), 1 if SEATS[p][2] == 3 else -1, 0), wait("行動", uid=uid(p))]
    blocks += [talk(before)]
    blocks += [dice(dice_type, *faces), outcome(kind, p)]
    blocks += list(extra)
    blocks += [talk(after), walk(uid(p), -1 if SEATS[p][2] == 3 else 1, 0),
               wait("行動", uid=uid(p)), fade_to_black(fast=True)]
    write_act(OUT, name, blocks)


def st(p, expression="normal", act_word="登場", pos=None):
    return stand(stand_uid(p), pic(p, expression), act_word, pos=pos)
