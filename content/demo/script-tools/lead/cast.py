"""The cast as the scripts address it: actor uids, stand uids, colours and seats."""

from actscript import text

# (chip key, actor uid, stand uid, colour word, placeholder) in player order.
PLAYERS = [
    ("senior", 1, 10, "橙", "&SENIOR_N"),
    ("frivolous", 2, 20, "紫", "&FRIVOLOUSLAD_N"),
    ("girlfriend", 3, 30, "黄", "&GIRLFRIEND_N"),
    ("pal", 4, 40, "黄緑", "&PAL_N"),
    ("sister", 5, 50, "紺", "&SISTER_N"),
    ("crab", 6, 60, "深緑", "&CRAB_N"),
    ("junior", 7, 70, "黒", "&JUNIOR_N"),
    ("hero", 8, 80, "白", "&HERO_N"),
]
BOSS = ("boss", 9, 90, None, "&BOSS_N")

SENIOR, LAD, GIRL, PAL, SISTER, CRAB, JUNIOR, HERO = range(8)

# Every character's names, chosen once: family name, given name and their readings, in
# player order, then the professor. names.py writes the name file from them.
NAMES = [
    ("久我", "志乃", "くが", "しの"),
    ("関", "颯斗", "せき", "はやと"),
    ("日向", "小夜", "ひなた", "さよ"),
    ("鳴海", "岳", "なるみ", "がく"),
    ("瀬尾", "千鳥", "せお", "ちどり"),
    ("蟹江", "巌", "かにえ", "いわお"),
    ("梶", "朔也", "かじ", "さくや"),
    ("瀬尾", "晴臣", "せお", "はるおみ"),
]
BOSS_NAMES = ("御堂", "宗一郎", "みどう", "そういちろう")

# The placeholder the game itself names each player by in its captions, the status list
# and the gallery (two players by their F key). The name file gives every player's F key
# the given name, the name dialogue uses, so one player has one name wherever the game
# or a caption shows it.
SHOWN = ["&SENIOR_N", "&FRIVOLOUSLAD_F", "&GIRLFRIEND_N", "&PAL_N", "&SISTER_N", "&CRAB_F",
         "&JUNIOR_N", "&HERO_N"]

# Seats around the lab table: four down each side, facing the table.
SEATS = [(9, 10, 3), (9, 11, 3), (9, 12, 3), (9, 13, 3),
         (15, 10, 1), (15, 11, 1), (15, 12, 1), (15, 13, 1)]


def chip(p):
    return PLAYERS[p][0]


def uid(p):
    return PLAYERS[p][1]


def stand_uid(p):
    return PLAYERS[p][2]


def colour(p):
    return PLAYERS[p][3]


def name(p):
    return PLAYERS[p][4]


def pic(p, expression="normal"):
    return f"{PLAYERS[p][0]}_{expression}.bmp"


def say(p, words, **kw):
    """A line spoken by player p (or by the professor when p is None)."""
    return text(BOSS[4] if p is None else name(p), words, **kw)


def narrate(words):
    return text(None, words)


def turn_caption(round_word, p):
    """The caption of a player's turn, turn_caption("３巡目", SENIOR), in the name the status shows."""
    return f"{round_word}　{SHOWN[p]}の手番"


def shown(p):
    return SHOWN[p]
