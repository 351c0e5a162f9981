"""Writes act scripts for the engine from Python.

A story writer builds an act as a list of blocks with the helpers below and hands it
to `write_act`, which emits the file in code page 932 with CR LF line ends and the
closing "<EOF>". Keys are written as "key<TAB>= value", the form the engine scans.

    from actscript import *
    write_act(OUT, "PRLG_ACT01.txt", [
        bgm("lab_days.ogg", "ループ"),
        appear("hero", 8, 12, 10, face=2),
        fade_out_of_black(),
        talk([
            page(text("&HERO_N", "今日もいい天気だ。"), stand(80, "hero_normal.bmp", "登場", pos="左")),
        ]),
        fade_to_black(),
    ])
"""

import os

SEP = "\t= "


def _block(tag, *lines):
    body = [line for line in lines if line is not None]
    return [f"<{tag}>", *body, f"</{tag}>"]


def _key(name, value):
    return None if value is None else f"{name}{SEP}{value}"


# --- stage -------------------------------------------------------------------------

def appear(name, uid, x, y, face=0, control="自動", size=None):
    """An actor enters at cell (x, y); control "操作" lets the player walk it."""
    size_lines = [] if size is None else [_key("size_x", size[0]), _key("size_y", size[1])]
    return _block("APPEAR", _key("name", name), _key("type", control), _key("uid", uid),
                  _key("mas_x", x), _key("mas_y", y), *size_lines, _key("face", face))


def leave(uid):
    return _block("LEAVE", _key("uid", uid))


def act(word, uid, x=None, y=None, face=None, time=None):
    """An actor order: 歩く 走る 飛ぶ 後退 (x, y steps), 向く (face), 位置 (cell, face),
    待機 (time), ジャンプ. The act line comes first: keys before it are lost."""
    return _block("ACT", _key("act", word), _key("uid", uid), _key("mas_x", x),
                  _key("mas_y", y), _key("face", face), _key("time", time))


def walk(uid, dx=0, dy=0, word="歩く"):
    return act(word, uid, x=dx, y=dy)


def turn(uid, face):
    return act("向く", uid, face=face)


def place(uid, x, y, face):
    return act("位置", uid, x=x, y=y, face=face)


def pause(uid, time):
    return act("待機", uid, time=time)


def hop(uid):
    return act("ジャンプ", uid)


def balloon(kind, uid=None, nid=None):
    """沈黙 驚き 疑問 over one actor, or over all but nid when uid is None."""
    return _block("BALOON", _key("type", kind), _key("uid", uid), _key("nid", nid))


def item(act_word, uid=None, index=None, x=None, y=None, slide=None):
    """セット one item, 削除 (uid, or uid -1 and a cell), or a set: カルネラ１ カルネラ２ 炬燵."""
    return _block("ITEM", _key("act", act_word), _key("index", index), _key("uid", uid),
                  _key("mas_x", x), _key("mas_y", y), _key("slide", slide))


def camera(act_word=None, pos=None, cell=None, time=None, uid=None):
    """移動 by an offset, セット to an offset from the map's middle, 追跡 an actor."""
    px, py = pos if pos is not None else (None, None)
    mx, my = cell if cell is not None else (None, None)
    return _block("CAMERA", _key("act", act_word), _key("pos_x", px), _key("pos_y", py),
                  _key("mas_x", mx), _key("mas_y", my), _key("time", time), _key("uid", uid))


# --- screen, sound, music --------------------------------------------------------------

def fade(word):
    return _block("FADE", _key("type", word))


def fade_out_of_black(fast=False):
    """Brings the picture out of black and waits for it."""
    return fade("フェードアウト（早）" if fast else "フェードアウト（遅）") + wait("フェード")


def fade_to_black(fast=False):
    """Fades the picture into black and waits for it."""
    return fade("フェードイン（早）" if fast else "フェードイン（遅）") + wait("フェード")


def effect(kind, state="開始"):
    """暗転 点灯 点滅 地震, 開始 or 終了."""
    return _block("EFFECT", _key("type", kind), _key("state", state))


def sound(file, loop=False, stop=False):
    return _block("SOUND", _key("act", "停止" if stop else "再生"), _key("file", file),
                  _key("loop", "あり" if loop else None))


def bgm(file, *states):
    """Plays a tune; states among ループ オーバーラップ ミニマム add up."""
    return _block("BGM", _key("act", "再生"), _key("file", file),
                  *[_key("state", s) for s in states])


def bgm_stop():
    return _block("BGM", _key("act", "停止"))


def wait(kind, time=None, uid=None):
    """時間 (time) 行動 (uid, -1 all) 会話 効果音 カメラ ダイス カットイン フェード."""
    return _block("WAIT", _key("type", kind), _key("time", time), _key("uid", uid))


# --- the board game ----------------------------------------------------------------------

def dice(kind="ランダム", *faces):
    """Rolls the dice: 操作 (button or choice), 最後, anything else at random. Faces are
    the candidates num1..num3. Waits for the roll."""
    nums = [_key(f"num{i + 1}", f) for i, f in enumerate(faces)]
    return _block("DICE", _key("type", kind), *nums) + wait("ダイス")


def cutin(kind, colour=None):
    """ルールブック 砂時計（小） 砂時計（大） コイン取得 コイン遺失 白いカード取得
    白いカード達成 黒いカード取得 黒いカード達成."""
    return _block("CUTIN", _key("type", kind), _key("color", colour)) + wait("カットイン")


def roulette(stop_word):
    return _block("ROULETTE", _key("stop", stop_word))


def caption(text_value, time=None, title=False):
    return _block("MESSAGE", _key("text", text_value), _key("time", time),
                  _key("type", "タイトル" if title else "キャプション"))


def caption_then_wait(text_value, time=120):
    """A caption and a wait for it to go: its band crosses the standing pictures' faces,
    so a conversation after it starts only once it is gone."""
    return caption(text_value, time=time) + wait("時間", time=time)


def announce(text_value):
    return _block("ANNOUNCE", _key("text", text_value))


def flag(kind, state=None, player=None, coins=None, memory=None):
    """白カード コイン ルール解放 スコア解放 回想; state 取得 達成 遺失; player a colour word."""
    return _block("FLAG", _key("type", kind), _key("state", state), _key("para", player),
                  _key("para2", coins), _key("memory", memory))


def rule(*labels):
    return _block("RULE", *[_key("label", label) for label in labels])


def branch(by_face=None, by_choice=None):
    """Jumps on the last roll: by_face {face: file} (num), by_choice {index: file} (idx)."""
    lines = []
    for number, file in (by_face or {}).items():
        lines += [_key("num", number), _key("file", file)]
    for number, file in (by_choice or {}).items():
        lines += [_key("idx", number), _key("file", file)]
    return _block("BRANCH", *lines)


def jump(file):
    return _block("CONTINUE", _key("file", file))


# --- conversations -------------------------------------------------------------------------

def talk(pages, closing=None):
    """A conversation and the wait for its end. The last page of a conversation closes it:
    its pictures change but nothing else of it shows, so every conversation ends on a
    closing page of its own, by default one that lets the pictures leave after the last
    line is read."""
    lines = ["<TALK>"]
    for p in [*pages, closing or page(clear=True)]:
        lines += p
    lines.append("</TALK>")
    return lines + wait("会話")


def page(*parts, clear=False, se=None, onomato=None):
    """One page: text(...) and stand(...) parts, optionally clearing the pictures first,
    a sound effect and an onomatopoeia block."""
    lines = ["<SET>"]
    if clear:
        lines.append("<#STAND_CLEAR>")
    for part in parts:
        lines += part
    if se is not None:
        lines += ["<SE>", f"file{SEP}{se}"]
    if onomato is not None:
        lines += onomato
    lines.append("</SET>")
    return lines


def text(speaker, words, balloon_kind=None, pos=None, turn_word=None, pos_x=None):
    """A text block; the speaker's name heads the first line. "＠" breaks a line."""
    body = words if speaker is None else f"【{speaker}】＠{words}"
    return _block("TEXT", _key("baloon", balloon_kind), _key("pos", pos),
                  _key("turn", turn_word), _key("pos_x", pos_x), _key("text", body))


def speaker():
    """A blank speaker entry: resets the balloon."""
    return ["<SPEEKER>", "</SPEEKER>"]


def stand(uid, file=None, act_word="登場", pos=None, turn_word=None, pos_x=None, pos_y=None):
    """A standing picture: 登場 退場 据置 切替 既存; pos 左 or 右."""
    return _block("STAND", _key("uid", uid), _key("act", act_word), _key("file", file),
                  _key("turn", turn_word), _key("pos", pos), _key("pos_x", pos_x),
                  _key("pos_y", pos_y))


def onomatopoeia(uid, file=None, state="開始", num=None, inter=None, centre=None, size=None):
    cx, cy = centre if centre is not None else (None, None)
    w, h = size if size is not None else (None, None)
    return _block("ONOMATO", _key("uid", uid), _key("state", state), _key("file", file),
                  _key("num", num), _key("inter", inter), _key("ctr_x", cx),
                  _key("ctr_y", cy), _key("width", w), _key("height", h))


# --- files ---------------------------------------------------------------------------------

def write_act(folder, name, blocks):
    """Writes one act script: blocks are lists of lines; the file ends with <EOF>."""
    lines = []
    for block in blocks:
        lines += block
    lines.append("<EOF>")
    for line in lines:
        if len(line.encode("cp932")) > 255:
            raise ValueError(f"{name}: line longer than 255 bytes: {line}")
        if line.startswith("text") and " " in line.split(SEP, 1)[1]:
            raise ValueError(f"{name}: a text value stops at its first blank: {line}")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
