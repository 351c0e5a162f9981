"""Writes the demo's name file, name.ini, from the name table of lead/cast.py: section
NAME, code page 932, CR LF. Every player's F and N keys hold the given name, the name the
captions, the status list, the gallery and the dialogue all show; the readings follow.

Usage: /usr/bin/python3 names.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lead"))
from cast import BOSS_NAMES, NAMES, PLAYERS  # noqa: E402

# The name file's keys of each player (the sister has no F keys); in the file's order.
KEY_ORDER = ["HERO", "SISTER", "SENIOR", "GIRLFRIEND", "JUNIOR", "PAL", "FRIVOLOUSLAD", "CRAB"]
KEYS = {"senior": "SENIOR", "frivolous": "FRIVOLOUSLAD", "girlfriend": "GIRLFRIEND",
        "pal": "PAL", "sister": "SISTER", "crab": "CRAB", "junior": "JUNIOR", "hero": "HERO"}


def lines():
    by_key = {KEYS[chip]: NAMES[p] for p, (chip, *_rest) in enumerate(PLAYERS)}
    out = ["[NAME]"]
    for key in KEY_ORDER:
        _family, given, _family_reading, given_reading = by_key[key]
        if key != "SISTER":
            out += [f"{key}_F={given}"]
        out += [f"{key}_N={given}"]
        if key != "SISTER":
            out += [f"{key}_RF={given_reading}"]
        out += [f"{key}_RN={given_reading}"]
    family, given, family_reading, given_reading = BOSS_NAMES
    out += [f"BOSS_F={family}　{given}", f"BOSS_N={family}",
            f"BOSS_RF={family_reading}　{given_reading}", f"BOSS_RN={family_reading}"]
    return out


if __name__ == "__main__":
    with open(os.path.join(HERE, "..", "name.ini"), "wb") as f:
        f.write(("\r\n".join(lines()) + "\r\n").encode("cp932"))
