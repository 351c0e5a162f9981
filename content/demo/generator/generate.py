"""Makes every picture, sound and tune of the demo story under one output folder:
graphic/, sound/ and bgm/, laid out as the game reads them. Deterministic: the same
sources give the same bytes.

Usage: /usr/bin/python3 generate.py OUTPUT_FOLDER
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import portraits  # noqa: E402
import screens  # noqa: E402
import sounds  # noqa: E402
import world  # noqa: E402


def main(out):
    for folder in ("graphic", "sound", "bgm"):
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
    world.write_all(out)
    screens.write_all(out)
    portraits.write_all(out)
    sounds.write_all(out)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
