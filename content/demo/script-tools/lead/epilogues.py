"""The six epilogues, one for each way the seventh round can end, on the campus at dusk."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from actscript import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "script")

SENIOR, LAD, GIRL, PAL, SISTER, CRAB, JUNIOR, HERO, BOSS = 1, 2, 3, 4, 5, 6, 7, 8, 9


def say(name, words, **kw):
    return text(name, words, **kw)


def opening(title, tune, *cast):
    """The epilogue's title, its tune and its people on the campus path."""
    blocks = [caption(title, title=True, time=180), bgm(tune, "ループ")]
    for chip, uid, x, y, face in cast:
        blocks.append(appear(chip, uid, x, y, face=face))
    return blocks + [fade_out_of_black()]


def closing():
    return [fade_to_black(), caption("――　終　――", title=True, time=200),
            wait("時間", time=200), bgm_stop()]


# Route A: the hero finishes first; the lab goes on, with an empty chair kept for the professor.
write_act(OUT, "EPLG_A.txt", [
    *opening("エピローグＡ　空いた椅子", "farewell.ogg",
             ("hero", HERO, 12, 10, 2), ("girlfriend", GIRL, 13, 10, 2), ("pal", PAL, 11, 11, 2)),
    walk(HERO, 0, -2),
    wait("行動", uid=HERO),
    talk([
        page(stand(80, "hero_normal.bmp", "登場", pos="左"),
             say("&HERO_N", "七巡、終わったな。＠勝ったのに、まだ実感がない。")),
        page(stand(30, "girlfriend_smile.bmp", "登場", pos="右"),
             say("&GIRLFRIEND_N", "鍵、開いたんでしょう？＠教授部屋には何があったの。")),
        page(say("&HERO_N", "椅子が一脚と、手紙が一通。＠『次の七巡は、君たちが作れ』だってさ。")),
        page(stand(40, "pal_smile.bmp", "登場", pos_x=0),
             say("&PAL_N", "先生らしいや。＠宿題だけ置いていくんだから。")),
        page(stand(80, "hero_smile.bmp", "切替"),
             say("&HERO_N", "椅子はあのまま置いておこう。＠いつ帰ってきても座れるように。")),
    ]),
    balloon("沈黙", uid=-1, nid=HERO),
    wait("時間", time=80),
    *closing(),
])

# Route B: Shino takes the lab over and finds the professor's trail.
write_act(OUT, "EPLG_B.txt", [
    *opening("エピローグＢ　引き継ぎ", "lab_days.ogg",
             ("senior", SENIOR, 12, 10, 0), ("hero", HERO, 12, 13, 2)),
    talk([
        page(stand(10, "senior_normal.bmp", "登場", pos="左"),
             say("&SENIOR_N", "来年から、この研究室はわたしが預かる。＠先生の代わりじゃなくて、わたしとして。")),
        page(stand(80, "hero_normal.bmp", "登場", pos="右"),
             say("&HERO_N", "久我さんなら大丈夫です。＠あのゲームで、一度も目を逸らさなかった。")),
        page(stand(10, "senior_smile.bmp", "切替"),
             say("&SENIOR_N", "逸らせなかっただけよ。＠……ねえ、これ見て。", balloon_kind="発話", pos="左")),
    ]),
    sound("phone.mp3"),
    wait("効果音"),
    talk([
        page(say(None, "『御堂です。遠回りをしたが、元気でいる。＠ゲームの結果は聞いた。ありがとう』")),
        page(stand(80, "hero_surprised.bmp", "切替"),
             say("&HERO_N", "先生……！", balloon_kind="叫び", pos="右")),
        page(say("&SENIOR_N", "帰ってきたら、まず一局。＠今度は先生にもサイコロを振ってもらう。")),
    ]),
    *closing(),
])

# Route C: Iwao and Chidori, the two who fought over the black cards, make peace.
write_act(OUT, "EPLG_C.txt", [
    *opening("エピローグＣ　破れたカード", "evening.mp3",
             ("crab", CRAB, 11, 10, 3), ("sister", SISTER, 14, 10, 1)),
    talk([
        page(stand(60, "crab_normal.bmp", "登場", pos="左"),
             say("&CRAB_N", "最後の黒いカード、＠千鳥ちゃんが破ってくれたんだってな。")),
        page(stand(50, "sister_normal.bmp", "登場", pos="右"),
             say("&SISTER_N", "蟹江さんが抱え込むからです。＠一人で背負うゲームじゃないのに。")),
        page(stand(60, "crab_smile.bmp", "切替"),
             say("&CRAB_N", "……借りができたな。", balloon_kind="思案", pos="左")),
        page(stand(50, "sister_smile.bmp", "切替"),
             say("&SISTER_N", "じゃあ返してください。＠学食のプリン、一年分で。")),
    ]),
    hop(CRAB),
    wait("行動", uid=CRAB),
    *closing(),
])

# Route H: the hero and his sister walk home under a clear sky.
write_act(OUT, "EPLG_H.txt", [
    *opening("エピローグＨ　帰り道", "lab_days.ogg",
             ("hero", HERO, 8, 11, 3), ("sister", SISTER, 9, 11, 3)),
    walk(HERO, 4, 0),
    walk(SISTER, 4, 0),
    camera("追跡", uid=HERO),
    wait("行動", uid=-1),
    talk([
        page(stand(50, "sister_smile.bmp", "登場", pos="右"),
             say("&SISTER_N", "兄さん、最後の出目、＠わざと選んだでしょう。")),
        page(stand(80, "hero_smile.bmp", "登場", pos="左"),
             say("&HERO_N", "さあね。＠出目は嘘をつかないらしいから。")),
        page(say("&SISTER_N", "嘘をつくのは人、でしょ。＠先生の口癖。")),
        page(stand(80, "hero_normal.bmp", "切替"),
             say("&HERO_N", "帰ろう、千鳥。＠明日も研究室はある。")),
    ]),
    *closing(),
])

# Route I: Hayato and Sakuya, the loud one and the quiet one, keep the game going.
write_act(OUT, "EPLG_I.txt", [
    *opening("エピローグＩ　次の一局", "board_game.ogg",
             ("frivolous", LAD, 12, 10, 0), ("junior", JUNIOR, 12, 12, 2)),
    item("セット", uid=80, index=3, x=12, y=11),
    talk([
        page(stand(20, "frivolous_smile.bmp", "登場", pos="左"),
             say("&FRIVOLOUSLAD_N", "なあ朔也、＠盤、持ってきちまった。")),
        page(stand(70, "junior_surprised.bmp", "登場", pos="右"),
             say("&JUNIOR_N", "関さん、それ先生の……！", balloon_kind="叫び", pos="右")),
        page(say("&FRIVOLOUSLAD_N", "ゲームは遊ばれてなんぼだろ。＠今度は俺たちがルールを書く番だ。")),
        page(stand(70, "junior_smile.bmp", "切替"),
             say("&JUNIOR_N", "……白いカード、＠一枚目は僕に書かせてください。")),
    ]),
    item("削除", uid=80),
    *closing(),
])

# Route J: the game never ends; the eighth round begins in the dark.
write_act(OUT, "EPLG_J.txt", [
    *opening("エピローグＪ　八巡目", "shadow.ogg",
             ("hero", HERO, 12, 10, 2), ("boss", BOSS, 12, 7, 0)),
    effect("暗転"),
    talk([
        page(stand(80, "hero_surprised.bmp", "登場", pos="左"),
             say("&HERO_N", "七巡は終わったはずだ。＠なのに、どうして盤がまだ……。")),
        page(stand(90, "boss_normal.bmp", "登場", pos="右"),
             say("&BOSS_N", "終わらせなかったのは君たちだよ、瀬尾君。")),
        page(stand(80, "hero_angry.bmp", "切替"),
             say("&HERO_N", "先生！", balloon_kind="叫び", pos="左")),
        page(stand(90, "boss_smile.bmp", "切替"),
             say("&BOSS_N", "さあ、八巡目だ。＠次は私も振ろう。")),
    ]),
    fade("フラッシュ（赤）"),
    wait("フェード"),
    effect("暗転", "終了"),
    *closing(),
])
