"""The prologue: a week without the professor, a parcel, and the rules of カルネラ."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.dirname(__file__))
from actscript import *  # noqa: E402,F403
from cast import *  # noqa: E402,F403
from board import seated_table  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "script")
BOSS_UID = BOSS[1]


def enter(p, x, y, face=0, control="自動"):
    return appear(chip(p), uid(p), x, y, face=face, control=control)


# The hero walks into the lab up to the table. The camera shows the room's lower part,
# down to the wall with the door, so all three stand inside the map window.
write_act(OUT, "PRLG_ACT01.txt", [
    caption("プロローグ", title=True, time=180),
    bgm("lab_days.ogg", "ループ"),
    enter(SENIOR, 9, 10, face=0),
    enter(JUNIOR, 15, 12, face=1),
    enter(HERO, 15, 19, face=2),
    camera("セット", pos=(0, 96)),
    fade_out_of_black(),
    caption("四月　月曜日　朝", time=150),
    talk([
        page(narrate("研究室の扉は、いつもより重く感じた。＠先生のいない研究室に、今日も三人。")),
    ]),
    walk(uid(HERO), 0, -4),
    walk(uid(HERO), -3, 0),
    walk(uid(HERO), 0, -1),
    wait("行動", uid=uid(HERO)),
    turn(uid(HERO), 2),
    camera("セット", pos=(0, 0), time=40),
    wait("カメラ"),
    talk([
        page(stand(10, pic(SENIOR), "登場", pos="左"),
             say(SENIOR, "おはよう、晴臣くん。＠今日も先生からの連絡はなし。")),
        page(stand(80, pic(HERO), "登場", pos="右"),
             say(HERO, "一週間ですよ、久我さん。＠学会なら学会で、一言あってもいいのに。")),
        page(stand(70, pic(JUNIOR, "sad"), "登場", pos_x=0),
             say(JUNIOR, "メールも既読になりません……。＠僕、ゼミの資料を渡しそびれたままで。")),
        page(stand(10, pic(SENIOR, "smile"), "切替"),
             say(SENIOR, "朔也くんは真面目ね。＠先生が戻ったら、一番に褒めてもらいなさい。")),
        page(say(HERO, "……戻ったら、ですけどね。", balloon_kind="思案", pos="右")),
    ]),
    balloon("疑問", uid=uid(JUNIOR)),
    wait("時間", time=60),
    fade_to_black(),
])

# Lunch in the refectory: the rumours.
write_act(OUT, "PRLG_ACT02.txt", [
    bgm("lab_days.ogg", "ループ", "オーバーラップ"),
    enter(LAD, 10, 9, face=0),
    enter(PAL, 12, 9, face=0),
    enter(GIRL, 11, 11, face=2),
    enter(HERO, 11, 15, face=2),
    fade_out_of_black(fast=True),
    walk(uid(HERO), 0, -3),
    wait("行動", uid=uid(HERO)),
    talk([
        page(stand(20, pic(LAD, "smile"), "登場", pos="左"),
             say(LAD, "よう晴臣、聞いたか？＠御堂教授、夜逃げしたって噂。")),
        page(stand(40, pic(PAL), "登場", pos="右"),
             say(PAL, "颯斗、食堂で言うことか。＠本人の耳に入ったら単位が飛ぶぞ。")),
        page(stand(20, pic(LAD), "切替"),
             say(LAD, "入る耳がないから噂なんだろ。", balloon_kind="発話", pos="左")),
        page(stand(30, pic(GIRL), "登場", pos_x=0),
             say(GIRL, "やめなよ。＠先生、最後の日に何か探してたみたいだった。")),
        page(stand(80, pic(HERO, "surprised"), "登場", pos="右"),
             say(HERO, "探してた？＠小夜、それ何を。")),
        page(stand(30, pic(GIRL, "sad"), "切替"),
             say(GIRL, "わからない。＠古い段ボールを、ずっと抱えてた。")),
    ]),
    fade_to_black(fast=True),
])

# Iwao brings in a parcel addressed to the lab.
write_act(OUT, "PRLG_ACT03.txt", [
    enter(SENIOR, 9, 10, face=3),
    enter(HERO, 12, 12, face=2),
    enter(JUNIOR, 15, 12, face=1),
    fade_out_of_black(),
    enter(CRAB, 17, 5, face=0),
    walk(uid(CRAB), -3, 4, "走る"),
    wait("行動", uid=uid(CRAB)),
    sound("footsteps.wav"),
    talk([
        page(stand(60, pic(CRAB, "smile"), "登場", pos="右"),
             say(CRAB, "荷物だ、荷物！＠宛名は『御堂研究室　各位』。差出人は――", balloon_kind="叫び", pos="右"),
             se="knock.wav"),
        page(stand(10, pic(SENIOR, "surprised"), "登場", pos="左"),
             say(SENIOR, "先生の字……！＠消印は、いなくなった日よ。")),
        page(say(CRAB, "重いぞ。中で何かが、＠じゃらじゃら鳴ってる。")),
    ]),
    balloon("驚き", uid=-1, nid=uid(CRAB)),
    wait("時間", time=60),
    fade_to_black(),
])

# The box holds a board game; the first three rules.
write_act(OUT, "PRLG_ACT04.txt", [
    bgm("board_game.ogg", "ループ"),
    enter(SENIOR, 9, 10, face=3),
    enter(CRAB, 15, 10, face=1),
    enter(HERO, 12, 12, face=2),
    enter(JUNIOR, 15, 12, face=1),
    item("カルネラ１"),
    camera("移動", pos=(0, -96), time=60),
    fade_out_of_black(),
    wait("カメラ"),
    talk([
        page(narrate("箱の中には、盤と、白と黒のカードの束と、＠十面のサイコロが一つ。")),
        page(stand(60, pic(CRAB), "登場", pos="右"),
             say(CRAB, "『カルネラ』……ボードゲームか？＠ルールブックが入ってる。")),
    ]),
    cutin("ルールブック"),
    rule("GAME_RULE_MAIN_1", "GAME_RULE_MAIN_2", "GAME_RULE_MAIN_3"),
    talk([
        page(stand(10, pic(SENIOR), "登場", pos="左"),
             say(SENIOR, "『ゲームは七巡行う』。＠『七巡を終えて最も点数の低い男女一名ずつが脱落する』……。")),
        page(stand(80, pic(HERO), "登場", pos_x=0),
             say(HERO, "『二名の脱落があれば、その時点でゲームは終わる』。＠物騒な書き方だな。")),
        page(stand(60, pic(CRAB, "angry"), "切替"),
             say(CRAB, "脱落、ねえ。＠先生、こんなもの送りつけてどういうつもりだ。")),
    ]),
    camera("移動", pos=(0, 96), time=60),
    wait("カメラ"),
    fade_to_black(),
])

# Chidori comes to the campus looking for her brother.
write_act(OUT, "PRLG_ACT05.txt", [
    bgm("lab_days.ogg", "ループ"),
    enter(SISTER, 6, 12, face=3),
    camera("追跡", uid=uid(SISTER)),
    fade_out_of_black(),
    walk(uid(SISTER), 6, 0),
    wait("行動", uid=uid(SISTER)),
    turn(uid(SISTER), 2),
    pause(uid(SISTER), 30),
    hop(uid(SISTER)),
    wait("行動", uid=uid(SISTER)),
    talk([
        page(stand(50, pic(SISTER), "登場", pos="左"),
             say(SISTER, "兄さんの研究室、どこだろう……。＠お弁当、忘れていくんだから。", balloon_kind="思案", pos="左")),
        page(stand(50, pic(SISTER, "smile"), "切替"),
             say(SISTER, "あ、理学部棟。＠三階の、一番奥だっけ。")),
    ]),
    walk(uid(SISTER), 4, -2, "飛ぶ"),
    wait("行動", uid=uid(SISTER)),
    fade_to_black(fast=True),
])

# Chidori in the lab; all eight together for the first time.
write_act(OUT, "PRLG_ACT06.txt", [
    enter(SENIOR, 9, 10, face=3),
    enter(LAD, 9, 11, face=3),
    enter(GIRL, 9, 12, face=3),
    enter(PAL, 9, 13, face=3),
    enter(CRAB, 15, 10, face=1),
    enter(JUNIOR, 15, 12, face=1),
    enter(HERO, 15, 13, face=1),
    item("カルネラ１"),
    fade_out_of_black(),
    enter(SISTER, 7, 5, face=0),
    walk(uid(SISTER), 0, 3),
    wait("行動", uid=uid(SISTER)),
    # Haruomi backs away from the sister he did not expect here.
    walk(uid(HERO), 1, 0, "後退"),
    wait("行動", uid=uid(HERO)),
    talk([
        page(stand(50, pic(SISTER, "smile"), "登場", pos="左"),
             say(SISTER, "失礼します！＠兄がいつもお世話になってます！", balloon_kind="叫び", pos="左")),
        page(stand(80, pic(HERO, "surprised"), "登場", pos="右"),
             say(HERO, "千鳥！？＠お前、なんで大学に。")),
        page(stand(20, pic(LAD, "smile"), "登場", pos_x=0),
             say(LAD, "妹さん？＠晴臣に似てなくて助かったな！")),
        page(stand(50, pic(SISTER, "angry"), "切替"),
             say(SISTER, "似てます！＠眉毛の角度とか！")),
        page(clear=True, *[stand(30, pic(GIRL, "smile"), "登場", pos="左"),
                           say(GIRL, "ちょうどいいね。＠このゲーム、八人用なんだって。")]),
        page(stand(10, pic(SENIOR), "登場", pos="右"),
             say(SENIOR, "先生が抜けて七人。＠千鳥ちゃんが入れば、八人。")),
    ]),
    balloon("沈黙", uid=uid(HERO)),
    wait("時間", time=50),
    fade_to_black(),
])

# The corridor at dusk: the professor's door and the letter beneath it.
write_act(OUT, "PRLG_ACT07.txt", [
    bgm("shadow.ogg", "ループ", "ミニマム"),
    enter(HERO, 5, 10, face=3),
    enter(SENIOR, 4, 10, face=3),
    fade_out_of_black(),
    walk(uid(HERO), 6, 0),
    walk(uid(SENIOR), 5, 0),
    camera("追跡", uid=uid(HERO)),
    wait("行動", uid=-1),
    turn(uid(HERO), 2),
    sound("knock.wav"),
    wait("効果音"),
    talk([
        page(stand(80, pic(HERO), "登場", pos="右"),
             say(HERO, "先生、いますか。＠……やっぱり鍵がかかってる。")),
        page(stand(10, pic(SENIOR, "surprised"), "登場", pos="左"),
             say(SENIOR, "晴臣くん、足元。＠扉の下から、封筒が。"),
             onomato=onomatopoeia(1, "pika.bmp", num=6, inter=8, centre=(400, 300), size=(200, 120))),
        page(stand(10, pic(SENIOR), "切替"),
             say(SENIOR, "『研究室の諸君へ』。＠……戻って、みんなで開けましょう。"),
             onomato=onomatopoeia(1, state="終了")),
    ]),
    fade_to_black(),
])

# The letter is read aloud.
write_act(OUT, "PRLG_ACT08.txt", [
    *seated_table(extra_items=False),
    item("カルネラ１"),
    fade_out_of_black(),
    talk([
        page(stand(80, pic(HERO), "登場", pos="右"),
             say(HERO, "読むぞ。")),
        page(narrate("『研究室の諸君へ。＠私はしばらく戻らない。代わりに、一つ遊んでほしい。』")),
        page(narrate("『カルネラを七巡。＠最後まで残った者に、教授部屋の鍵と、私の答えを渡す。』")),
        page(stand(40, pic(PAL, "angry"), "登場", pos="左"),
             say(PAL, "答え？＠何の問いの答えだよ。")),
        page(stand(50, pic(SISTER), "登場", pos_x=0),
             say(SISTER, "……やりましょう。＠やらないと、何もわからないままです。")),
        page(stand(80, pic(HERO, "smile"), "据置"),
             say(HERO, "決まりだな。", balloon_kind="発話", pos="右")),
    ]),
    announce("カルネラ　七巡の勝負が決まった"),
    wait("時間", time=120),
    fade_to_black(),
])

# A practice throw; the dice rules.
write_act(OUT, "PRLG_ACT09.txt", [
    bgm("board_game.ogg", "ループ"),
    enter(SENIOR, 9, 10, face=3),
    enter(CRAB, 15, 10, face=1),
    enter(HERO, 15, 13, face=1),
    enter(LAD, 9, 11, face=3),
    item("カルネラ２"),
    fade_out_of_black(),
    rule("GAME_RULE_DICE_BLACK_1", "GAME_RULE_DICE_WHITE_1", "GAME_RULE_DICE_LOST_1",
         "GAME_RULE_DICE_GET_1"),
    talk([
        page(stand(10, pic(SENIOR), "登場", pos="左"),
             say(SENIOR, "出目が１なら黒いカード、２から５なら白いカード。＠６は点数を一つ失って、１０は一つ得る。")),
        page(stand(60, pic(CRAB, "smile"), "登場", pos="右"),
             say(CRAB, "試しに振ってみろよ、颯斗。")),
    ]),
    dice("練習", 3, 6, 10),
    talk([
        page(stand(20, pic(LAD, "surprised"), "登場", pos_x=0),
             say(LAD, "出目は&DICE。＠練習でよかったぜ……。")),
    ]),
    fade_to_black(fast=True),
])

# The ninth chair gives way under Hayato: a small disaster.
write_act(OUT, "PRLG_ACT09_2.txt", [
    enter(LAD, 12, 11, face=0),
    enter(HERO, 15, 13, face=1),
    enter(GIRL, 9, 12, face=3),
    fade_out_of_black(fast=True),
    hop(uid(LAD)),
    wait("行動", uid=uid(LAD)),
    fade("フラッシュ（白）"),
    wait("フェード"),
    effect("地震"),
    sound("applause.wav"),
    talk([
        page(stand(20, pic(LAD, "surprised"), "登場", pos="左"),
             say(LAD, "うわっ、椅子が――！", balloon_kind="叫び", pos="左"),
             onomato=onomatopoeia(2, "don.bmp", num=4, inter=6, centre=(400, 260), size=(240, 160))),
        page(stand(30, pic(GIRL, "angry"), "登場", pos="右"),
             say(GIRL, "颯斗くん！＠盤の上に乗らないで！"),
             onomato=onomatopoeia(2, state="終了")),
        page(stand(80, pic(HERO), "登場", pos_x=0),
             say(HERO, "駒は全部無事だ。＠椅子は……ご臨終だな。")),
    ]),
    effect("地震", "終了"),
    fade("点滅"),
    wait("フェード"),
    fade_to_black(),
])

# A ninth chair, the professor's, waits at the table.
write_act(OUT, "PRLG_ACT10.txt", [
    bgm("shadow.ogg", "ループ"),
    enter(SENIOR, 9, 10, face=3),
    enter(HERO, 15, 13, face=1),
    enter(JUNIOR, 15, 12, face=1),
    fade_out_of_black(),
    effect("暗転"),
    talk([
        page(stand(70, pic(JUNIOR, "surprised"), "登場", pos="右"),
             say(JUNIOR, "椅子、一脚多くないですか。＠さっきまで八脚だったのに。")),
        page(stand(10, pic(SENIOR, "sad"), "登場", pos="左"),
             say(SENIOR, "……先生の椅子よ。＠倉庫から誰か出してきた？")),
        page(narrate("誰も答えなかった。")),
    # A blank speaker entry is a picture with no file: on a closing page without picture
    # changes it is never drawn, so nothing tries to load it.
    ], closing=page(speaker())),
    effect("暗転", "終了"),
    effect("点灯"),
    wait("時間", time=60),
    effect("点灯", "終了"),
    # Held black never completes, so its pause is timed; clearing it completes at once.
    fade("暗転"),
    wait("時間", time=40),
    fade("明転"),
    wait("フェード"),
    fade_to_black(),
])

# Turn order by the roulette; the hourglass.
write_act(OUT, "PRLG_ACT11.txt", [
    bgm("board_game.ogg", "ループ"),
    enter(SENIOR, 9, 10, face=3),
    enter(CRAB, 15, 11, face=1),
    enter(HERO, 15, 13, face=1),
    fade_out_of_black(),
    rule("GAME_RULE_DICE_PLAY_1A"),
    talk([
        page(stand(60, pic(CRAB), "登場", pos="右"),
             say(CRAB, "順番はルーレットで決めるらしい。＠最初の手番は――")),
    ]),
    cutin("ルーレット"),
    roulette("橙"),
    wait("時間", time=280),
    cutin("砂時計（小）"),
    talk([
        page(stand(10, pic(SENIOR, "surprised"), "登場", pos="左"),
             say(SENIOR, "わたし、ね。＠久我志乃から時計回り。")),
        page(stand(80, pic(HERO), "登場", pos_x=0),
             say(HERO, "７から９で、カードが使える。＠使い方は……やりながら覚えるしかないか。")),
    ]),
    fade_to_black(),
])

# The eve of the first round.
write_act(OUT, "PRLG_ACT12.txt", [
    bgm("lab_days.ogg", "ループ"),
    *seated_table(extra_items=False),
    fade_out_of_black(),
    talk([
        page(stand(80, pic(HERO), "登場", pos="右"),
             say(HERO, "始めよう。＠先生の答えを、取りに行く。")),
        page(stand(10, pic(SENIOR, "smile"), "登場", pos="左"),
             say(SENIOR, "ええ。＠正々堂々、ね。")),
        page(stand(10, pic(SENIOR), "既存"), stand(80, pic(HERO), "退場"),
             say(SENIOR, "……明日の放課後、第一巡。")),
    ]),
    bgm_stop(),
    fade_to_black(),
])
