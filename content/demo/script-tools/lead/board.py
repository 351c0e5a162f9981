"""The board-game turn every round chapter is built from."""

import os

from actscript import *  # noqa: F403
from cast import *  # noqa: F403

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "script")

# What each kind of face brings, as the cut-in, the flag and the closing line.
WHITE, BLACK, LOSE, GAIN, USE = "white", "black", "lose", "gain", "use"

# The same in words, said after the throw: the die may be clicked past before its face
# is seen.
RESULT_WORDS = {
    WHITE: "白いカードを一枚引く。",
    BLACK: "黒いカードを一枚引く。",
    LOSE: "コインを一枚失う。",
    GAIN: "コインを一枚得る。",
    USE: "白いカードを使い、達成。＠コインを二枚得る。",
}


def outcome(kind, p):
    c = colour(p)
    said = talk([page(narrate(f"{name(p)}の出目は&DICE。＠{RESULT_WORDS[kind]}"))])
    if kind == WHITE:
        return cutin("白いカード取得") + flag("白カード", "取得", c) + said
    if kind == BLACK:
        return cutin("黒いカード取得") + said
    if kind == LOSE:
        return cutin("コイン遺失") + flag("コイン", "遺失", c, 1) + said
    if kind == GAIN:
        return cutin("コイン取得") + flag("コイン", "取得", c, 1) + said
    # A card is used: the hourglass runs, and the card is fulfilled and torn.
    return (cutin("砂時計（大）") + cutin("白いカード達成") + flag("白カード", "達成", c)
            + flag("コイン", "取得", c, 2) + said)


def seated_table(extra_items=True):
    blocks = [appear(chip(p), uid(p), *SEATS[p][:2], face=SEATS[p][2]) for p in range(8)]
    if extra_items:
        blocks.append(item("カルネラ２"))
    return blocks


def turn_act(name, p, title, before, faces, kind, after, extra=(), dice_type="操作", then=None):
    """One player's turn: talk, throw, the face's outcome, talk again; then, when given,
    the story goes on in another script instead of fading out."""
    blocks = [bgm("board_game.ogg", "ループ"), *seated_table()]
    blocks += [fade_out_of_black(fast=True), caption_then_wait(title)]
    blocks += [walk(uid(p), 1 if SEATS[p][2] == 3 else -1, 0), wait("行動", uid=uid(p))]
    blocks += [talk(before)]
    blocks += [dice(dice_type, *faces), outcome(kind, p)]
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
