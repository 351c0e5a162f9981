"""What routes A and B are built from: the board turn (with the seats changed from round
six on), the deciding throw that jumps to one file per face, and a quiet scene."""

import os
import sys

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "lead"))
from actscript import *  # noqa: E402,F403
from cast import *  # noqa: E402,F403
from board import WHITE, BLACK, LOSE, GAIN, ROB, USE, TRY, NONE, check_throw, outcome, st  # noqa: E402,F401,E501

OUT = os.path.join(HERE, "..", "..", "script")

# After the seat change of round six: the same eight chairs, other players in them.
SEATS_CHANGED = [SEATS[i] for i in (4, 0, 5, 1, 6, 2, 7, 3)]


def table(seats=SEATS, leaving=()):
    """Everyone at the board but the players in leaving, and the board's pieces."""
    blocks = [appear(chip(p), uid(p), *seats[p][:2], face=seats[p][2])
              for p in range(8) if p not in leaving]
    return blocks + [item("カルネラ２")]


def _step(p, seats, back=False):
    dx = 1 if seats[p][2] == 3 else -1
    return [walk(uid(p), -dx if back else dx, 0), wait("行動", uid=uid(p))]


def opening(p, title, seats, tune="board_game.ogg", leaving=()):
    return [bgm(tune, "ループ"), *table(seats, leaving), fade_out_of_black(fast=True),
            caption_then_wait(title), *_step(p, seats)]


def board_turn(name, p, title, before, faces, kind, after, extra=(), seats=SEATS,
               tune="board_game.ogg", leaving=(), victim=None):
    """One player's turn: talk, throw, what the face brings (victim: whom a 10 robs),
    talk again."""
    check_throw(name, faces, kind)
    blocks = opening(p, title, seats, tune, leaving)
    blocks += [talk(before), dice("操作", *faces), outcome(kind, p, victim), *extra,
               talk(after)]
    blocks += [*_step(p, seats, back=True), fade_to_black(fast=True)]
    write_act(OUT, name, blocks)


def deciding_turn(name, p, title, before, branches, seats=SEATS, extra=()):
    """A turn whose face the story reads: branches is {face: (kind, after pages, extra
    blocks)}, kind being (ROB, victim) for a robbing 10; each face plays its own file,
    named after the act and the face."""
    blocks = opening(p, title, seats)
    blocks += [*extra, talk(before), dice("操作", *branches.keys())]
    files = {}
    for face, (kind, after, more) in branches.items():
        target = name.replace(".txt", f"_{face}.txt")
        files[face] = target
        kind, victim = kind if isinstance(kind, tuple) else (kind, None)
        check_throw(target, [face], kind)
        write_act(OUT, target, [outcome(kind, p, victim), *more, talk(after),
                                *_step(p, seats, back=True), fade_to_black(fast=True)])
    blocks += [branch(by_face=files), fade_to_black(fast=True)]
    write_act(OUT, name, blocks)


def scene(name, actors, body, tune=None, title=None, slow=True):
    """A scene away from the throw: actors are (player, x, y, face); body is blocks."""
    blocks = [bgm(tune, "ループ")] if tune else []
    blocks += [appear(chip(p), uid(p), x, y, face=f) for p, x, y, f in actors]
    blocks += [fade_out_of_black(fast=not slow)]
    if title:
        blocks.append(caption_then_wait(title))
    blocks += list(body)
    blocks.append(fade_to_black(fast=not slow))
    write_act(OUT, name, blocks)
