"""The four interludes after round 3: one quiet scene each, picked by the hero's rolls."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from actscript import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "script")

HERO, SISTER, SENIOR, GIRL, JUNIOR, PAL, LAD, CRAB = 8, 5, 1, 3, 7, 4, 2, 6


def say(name, words, **kw):
    return text(name, words, **kw)


# Interlude A: the hero and Sayo stay behind after the third round.
write_act(OUT, "INTER_A.txt", [
    caption("インタールードＡ　残り灯", title=True, time=160),
    bgm("evening.mp3", "ループ"),
    appear("hero", HERO, 12, 10, face=2),
    appear("girlfriend", GIRL, 14, 12, face=1),
    camera("セット", pos=(0, 0), time=0),
    fade_out_of_black(),
    caption_then_wait("午後九時　研究室"),
    walk(GIRL, -1, -1),
    wait("行動", uid=GIRL),
    talk([
        page(stand(30, "girlfriend_normal.bmp", "登場", pos="右"),
             say("&GIRLFRIEND_N", "みんな帰っちゃったね。＠盤の上だけ、まだ三巡目の続きみたい。")),
        page(stand(80, "hero_normal.bmp", "登場", pos="左"),
             say("&HERO_N", "片付けるのが惜しくてさ。＠駒を動かすと、明日が決まる気がする。")),
        page(stand(30, "girlfriend_smile.bmp", "切替"),
             say("&GIRLFRIEND_N", "晴臣くん、昔からそう。＠サイコロ一つで真剣になるんだから。")),
        page(say("&HERO_N", "……教授も、同じことを言ってた。＠『出目は嘘をつかない。嘘をつくのは人だ』って。")),
        page(stand(30, "girlfriend_sad.bmp", "切替"),
             say("&GIRLFRIEND_N", "御堂先生、本当にどこへ行ったんだろう。", balloon_kind="思案", pos="右")),
        page(say("&HERO_N", "このゲームを最後までやれば、＠わかる気がするんだ。")),
        page(stand(30, "girlfriend_smile.bmp", "切替"),
             say("&GIRLFRIEND_N", "じゃあ、わたしも最後まで付き合う。＠白いカードが何枚出ても。")),
    ]),
    balloon("沈黙", uid=HERO),
    wait("時間", time=60),
    fade_to_black(),
    bgm_stop(),
])

# Interlude B: Gaku and Sakuya find a page of the professor's notebook.
write_act(OUT, "INTER_B.txt", [
    caption("インタールードＢ　余白の書き込み", title=True, time=160),
    bgm("shadow.ogg", "ループ", "ミニマム"),
    appear("pal", PAL, 10, 11, face=3),
    appear("junior", JUNIOR, 15, 11, face=1),
    fade_out_of_black(),
    talk([
        page(stand(40, "pal_normal.bmp", "登場", pos="左"),
             say("&PAL_N", "朔也、ルールブックの最後のページ、＠糊で貼り合わせてあるぞ。")),
        page(stand(70, "junior_surprised.bmp", "登場", pos="右"),
             say("&JUNIOR_N", "え、本当ですか。＠……剥がしていいものなんでしょうか。")),
        page(say("&PAL_N", "いいも悪いも、持ち主は行方不明だ。", balloon_kind="発話", pos="左")),
    ]),
    cutin("ルールブック"),
    talk([
        page(stand(70, "junior_normal.bmp", "切替"),
             say("&JUNIOR_N", "『七巡を終えた者に、この部屋の鍵を』……＠先生の字ですね。")),
        page(stand(40, "pal_angry.bmp", "切替"),
             say("&PAL_N", "鍵ってのは比喩じゃないかもしれない。＠教授部屋、まだ開かずの間だろ。")),
        page(say("&JUNIOR_N", "みんなには、まだ黙っておきましょう。＠ゲームが歪むのは嫌です。")),
        page(stand(40, "pal_smile.bmp", "切替"),
             say("&PAL_N", "お前らしいな。＠じゃあ二人だけの秘密だ。")),
    ]),
    fade_to_black(fast=True),
    bgm_stop(),
])

# Interlude C: Chidori and Iwao argue over the black cards.
write_act(OUT, "INTER_C.txt", [
    caption("インタールードＣ　黒の重さ", title=True, time=160),
    bgm("shadow.ogg", "ループ"),
    appear("sister", SISTER, 11, 10, face=0),
    appear("crab", CRAB, 13, 10, face=0),
    fade_out_of_black(),
    talk([
        page(stand(50, "sister_angry.bmp", "登場", pos="左"),
             say("&SISTER_N", "蟹江さん、黒いカードを三枚も抱えてるの、＠わざとですよね。")),
        page(stand(60, "crab_normal.bmp", "登場", pos="右"),
             say("&CRAB_N", "黒は達成すれば破れる。＠破れたカードの数だけ、勝ちに近づくんだよ。")),
        page(say("&SISTER_N", "それ、ルールブックのどこに書いてあるんですか！", balloon_kind="叫び", pos="左")),
    ]),
    effect("地震"),
    wait("時間", time=40),
    effect("地震", "終了"),
    talk([
        page(stand(60, "crab_smile.bmp", "切替"),
             say("&CRAB_N", "書いてないさ。＠だから試してる。")),
        page(stand(50, "sister_sad.bmp", "切替"),
             say("&SISTER_N", "……兄さんが巻き込まれたら、＠わたし、許しませんから。")),
        page(say("&CRAB_N", "晴臣は巻き込まれたんじゃない。＠自分で賽を振ってる。")),
    ]),
    walk(SISTER, 0, 3, "走る"),
    wait("行動", uid=SISTER),
    leave(SISTER),
    sound("knock.wav"),
    wait("効果音"),
    fade_to_black(),
])

# Interlude D: Shino alone with the professor's voice on an old recorder.
write_act(OUT, "INTER_D.txt", [
    caption("インタールードＤ　録音", title=True, time=160),
    appear("senior", SENIOR, 12, 9, face=2),
    effect("暗転"),
    fade_out_of_black(),
    # A conversation's end stops the oldest sound playing, and so would a page's sound:
    # the rain starts again after each conversation, and the recorder's chime is a sound
    # of its own between them.
    sound("rain.ogg", loop=True),
    talk([
        page(stand(10, "senior_normal.bmp", "登場", pos="左"),
             say("&SENIOR_N", "机の奥にあったレコーダー……＠電池、まだ生きてる。")),
    ]),
    sound("rain.ogg", loop=True),
    sound("chime.wav"),
    talk([
        page(stand(10, "senior_normal.bmp", "登場", pos="左"),
             say(None, "『――これを聞いているのが誰であれ、＠ゲームは途中でやめないでほしい』")),
        page(stand(10, "senior_surprised.bmp", "切替"),
             say("&SENIOR_N", "先生の声……！", balloon_kind="叫び", pos="左")),
        page(say(None, "『出目は平等だ。だが、選ぶ手は平等ではない。＠それを確かめたかった』")),
        page(stand(10, "senior_sad.bmp", "切替"),
             say("&SENIOR_N", "選ぶ手……。＠わたしたちを、試しているんですか。")),
    ]),
    sound("rain.ogg", loop=True),
    effect("暗転", "終了"),
    effect("点滅"),
    wait("時間", time=90),
    effect("点滅", "終了"),
    sound("rain.ogg", stop=True),
    fade_to_black(),
])
