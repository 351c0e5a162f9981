"""Round 7, route B: Shino tells everyone what she carried, refuses to hand it on and
leaves the game; the hero follows her, and with two players out the game ends early."""

from common import *  # noqa: F403

P = "RUT_B1_R7_"
S2 = SEATS_CHANGED

write_act(OUT, P + "TURN01.txt", [
    caption("７巡目", title=True, time=160),
    *opening(SENIOR, turn_caption("７巡目", SENIOR), S2, tune="shadow.ogg"),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "五巡目から取っておいた白いカード。＠今、使うわ。")),
        page(st(HERO, pos="右"), say(HERO, "志乃さん。")),
    ]),
    dice("操作", 7, 7, 9),
    outcome(USE, SENIOR),
    talk([
        page(st(SENIOR, "normal", "切替"), say(SENIOR, "『全員に、一つだけ本当のことを告げる』。")),
        page(st(GIRL, "surprised", pos="右"), say(GIRL, "全員に……？")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN01_ACT2.txt", [
    bgm("evening.mp3", "ループ", "ミニマム"),
    *table(S2),
    fade_out_of_black(),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "先生は、いなくなる前の晩にわたしに電話をくれた。＠研究室を預かってほしい、と。")),
        page(st(JUNIOR, "surprised", pos="右"), say(JUNIOR, "先生は……帰ってこないんですか。")),
        page(st(SENIOR, "sad", "切替"), say(SENIOR, "わからない。＠でも、この部屋はなくさない。それだけは約束する。")),
        page(st(CRAB, pos="右"), say(CRAB, "一人で抱えてたのか。＠悪役より損な役だな。")),
        page(st(PAL, pos="右"), say(PAL, "……鍵の話、ようやく繋がった。")),
    ]),
    balloon("沈黙"),
    wait("時間", time=60),
    fade_to_black(),
])

board_turn(P + "TURN02.txt", LAD, turn_caption("７巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "空気が重いな。＠軽いのが取り柄の俺が、振るしかないか。")),
], (2, 3, 2), WHITE, [
    page(st(LAD, "smile", pos="左"), say(LAD, "白。＠『研究室の来年の予定を一つ決める』。……花見、だな。")),
    page(st(SENIOR, "smile", pos="右"), say(SENIOR, "……いいわね、それ。")),
], seats=S2, tune="shadow.ogg")

board_turn(P + "TURN03.txt", GIRL, turn_caption("７巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "志乃さん、一人で決めないでね。＠来年の研究室、わたしたちもいるんだから。")),
], (1, 1, 1), BLACK, [
    page(st(GIRL, "surprised", pos="左"), say(GIRL, "黒。『全員で、先生に一言ずつ伝言を残す』。")),
    page(narrate("八人分の伝言が、一枚の紙に並んだ。＠一番短かったのは、晴臣の『待ってます』だった。")),
], seats=S2, tune="shadow.ogg")

board_turn(P + "TURN04.txt", PAL, turn_caption("７巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "朔也を指名する。")),
    page(st(JUNIOR, "surprised", pos="右"), say(JUNIOR, "僕ですか。")),
], (9, 9, 9), USE, [
    page(st(PAL, pos="左"), say(PAL, "『先生に最後に会った日のことを話す』。")),
    page(st(JUNIOR, "normal", pos="右"), say(JUNIOR, "先生は笑ってました。＠『答えはゲームの中に置いておく』って。……達成です。")),
], seats=S2, tune="shadow.ogg", extra=[rule("GAME_RULE_DICE_LOST_1")])

# Chidori asks Shino to hand the lab's burden on; Shino refuses, and the card fails.
write_act(OUT, P + "TURN05.txt", [
    *opening(SISTER, turn_caption("７巡目", SISTER), S2, tune="shadow.ogg"),
    talk([
        page(st(SISTER, pos="左"), say(SISTER, "久我さんを指名します。")),
        page(st(SENIOR, "surprised", pos="右"), say(SENIOR, "わたし？")),
    ]),
    dice("操作", 7, 9, 9),
    outcome(TRY, SISTER),
    talk([
        page(st(SISTER, "sad", "切替"), say(SISTER, "『一番重い荷物を、誰かに預ける』。＠久我さん、研究室のこと、誰かに預けて。")),
        page(st(SENIOR, "smile", "切替"), say(SENIOR, "……ありがとう、千鳥。＠でも、預けない。これは先生がわたしに預けたものだから。")),
        page(st(SISTER, "surprised", "切替"), say(SISTER, "それじゃ、カードが……。")),
        page(st(SENIOR, "normal", "切替"), say(SENIOR, "失敗ね。＠指名された者は脱落。わたしが、降りる。")),
    ]),
    announce(f"{shown(SENIOR)}　脱落"),
    wait("時間", time=100),
    flag("白カード", "遺失", colour(SISTER)),
    walk(uid(SENIOR), 0, 4), wait("行動", uid=uid(SENIOR)),
    leave(uid(SENIOR)),
    fade_to_black(),
])

write_act(OUT, P + "TURN05_ACT2.txt", [
    bgm("evening.mp3", "ループ"),
    appear(chip(SENIOR), uid(SENIOR), 5, 10, face=2),
    appear(chip(HERO), uid(HERO), 6, 14, face=0),
    fade_out_of_black(),
    walk(uid(HERO), 0, -3), wait("行動", uid=uid(HERO)),
    talk([
        page(st(SENIOR, "smile", pos="左"), say(SENIOR, "追いかけてきちゃだめじゃない。＠まだ蟹江くんの手番よ。")),
        page(st(HERO, pos="右"), say(HERO, "わざと降りたんですね。")),
        page(st(SENIOR, "normal", "切替"), say(SENIOR, "目を逸らさなかっただけ。＠預けたら、楽になる。楽になったら、先生を待てなくなる。")),
        page(st(HERO, "sad", "切替"), say(HERO, "……俺も、同じことをします。")),
        page(st(SENIOR, "surprised", "切替"), say(SENIOR, "晴臣くん？")),
        page(st(HERO, "normal", "切替"), say(HERO, "二人脱落すれば、そこでゲームは終わる。＠志乃さんを一人で降ろしたまま、続ける気はない。")),
    ]),
    fade_to_black(),
])

# Iwao's forced card names the hero, who refuses it: the second player out ends the game.
write_act(OUT, P + "TURN06.txt", [
    *opening(CRAB, turn_caption("７巡目", CRAB), S2, tune="shadow.ogg", leaving=(SENIOR,)),
    talk([
        page(st(CRAB, pos="左"), say(CRAB, "晴臣、顔に全部書いてあるぞ。")),
        page(st(HERO, pos="右"), say(HERO, "巌。＠俺を指名してくれ。")),
    ]),
    dice("操作", 8, 8, 8),
    outcome(TRY, CRAB),
    talk([
        page(st(CRAB, "sad", "切替"), say(CRAB, "８。使わなきゃならない。＠晴臣を指名。『この場で、自分の勝ちを宣言する』。")),
        page(st(HERO, "normal", "切替"), say(HERO, "宣言しない。＠勝ち負けより、隣にいたい人がいる。")),
        page(st(CRAB, "smile", "切替"), say(CRAB, "……悪役冥利に尽きるね。失敗だ。")),
    ]),
    announce("二名脱落　ゲーム終了"),
    wait("時間", time=120),
    bgm("farewell.ogg", "ループ"),
    talk([
        page(st(SISTER, "sad", pos="左"), say(SISTER, "兄さんの、ばか。")),
        page(st(GIRL, "smile", pos="右"), say(GIRL, "……晴臣くんらしいよ。＠ほら、志乃さんのところに行ってあげて。")),
        page(narrate(f"七巡目は、{name(CRAB)}の手番で終わった。＠盤の上には、まだ六人分の駒が立っていた。")),
    ]),
    walk(uid(HERO), 0, 4), wait("行動", uid=uid(HERO)),
    fade_to_black(),
])
