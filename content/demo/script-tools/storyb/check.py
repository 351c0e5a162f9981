"""Checks the emitted scripts of routes A and B: CR LF lines ending in <EOF>, balanced
blocks, every jump target present, a fade in and out in every act (a face's file
continues the screen its act opened), and no text value cut short by a blank."""

import glob
import os
import re
import sys

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "script")
SINGLE = {"EOF", "#STAND_CLEAR", "SE"}  # lines with no closing tag


def problems(path):
    name = os.path.basename(path)
    raw = open(path, "rb").read()
    text = raw.decode("cp932")
    lines = text.split("\r\n")
    if lines[-2:] != ["<EOF>", ""] or "\n" in text.replace("\r\n", ""):
        yield "not CR LF lines ending in <EOF>"
    open_tags = []
    for line in lines:
        tag = re.fullmatch(r"<(/?)([A-Z#_]+)>", line)
        if tag and tag.group(2) not in SINGLE:
            if not tag.group(1):
                open_tags.append(tag.group(2))
            elif not open_tags or open_tags.pop() != tag.group(2):
                yield f"unbalanced {line}"
        if line.startswith("text\t= ") and " " in line.split("\t= ", 1)[1]:
            yield f"text cut at a blank: {line}"
    if open_tags:
        yield f"blocks left open: {open_tags}"
    for target in re.findall(r"file\t= (RUT_\S+)", text):
        if not os.path.exists(os.path.join(SCRIPT, target)):
            yield f"jump to a missing file {target}"
    if not re.search(r"_\d+\.txt$", name) and "フェードアウト" not in text:
        yield "never fades in"
    if "フェードイン" not in text:
        yield "never fades out"


found = 0
for script in sorted(glob.glob(os.path.join(SCRIPT, "RUT_[AB]*.txt"))):
    for problem in problems(script):
        print(f"{os.path.basename(script)}: {problem}")
        found += 1
sys.exit(1 if found else 0)
