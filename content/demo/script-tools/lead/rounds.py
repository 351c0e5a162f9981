"""Rounds 1 to 3: every player's turn at the board, and round 2's detour into the
professor's room."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.dirname(__file__))
from actscript import *  # noqa: E402,F403
from cast import *  # noqa: E402,F403
from board import *  # noqa: E402,F403

# --- Round 1 -------------------------------------------------------------------------------

write_act(OUT, "CMN_R1_TURN01.txt", [
    caption("１巡目", title=True, time=160),
    bgm("board_game.ogg", "ループ"),
    *seated_table(extra_items=False),
    item("カルネラ１"),
    fade_out_of_black(),
    flag("スコア解放"),
    flag("ルール解放"),
    rule("GAME_RULE_DICE_BLACK_2", "GAME_RULE_DICE_WHITE_2"),
    talk([
        page(st(SENIOR, pos="左"),
             say(SENIOR, "状況はＰキー、開示されたルールはＲキーで＠見られるようにしておいたわ。先生の箱に入ってた手順書どおり。")),
        page(st(CRAB, pos="右"),
             say(CRAB, "黒いカードは全員に見せて、その場で使う。＠白いカードは、公開するまで誰にも見せるな、か。")),
        page(st(SENIOR, "smile", "切替"),
             say(SENIOR, "じゃあ、最初の一投。")),
    ]),
    dice("操作", 2, 4, 5),
    outcome(WHITE, SENIOR),
    talk([
        page(st(SENIOR, "normal", "既存"),
             say(SENIOR, "&DICE。白いカードね。＠……中身は、秘密。", balloon_kind="思案", pos="左")),
    ]),
    fade_to_black(fast=True),
])

turn_act("CMN_R1_TURN02.txt", LAD, turn_caption("１巡目", LAD), [
    page(st(LAD, "smile", pos="左"), say(LAD, "任せとけって。＠俺、昔からサイコロには好かれてんの。")),
    page(st(PAL, pos="右"), say(PAL, "好かれてる奴は椅子を壊さない。")),
], (1, 1, 1), BLACK, [
    page(st(LAD, "surprised", pos="左"), say(LAD, "黒……！？＠『全員、好きな食べ物を一つ白状する』って、なんだこれ。")),
    page(st(GIRL, "smile", pos="右"), say(GIRL, "黒いカードは全員へのカード、でしょ。＠はい颯斗くんから。")),
], extra=[rule("GAME_RULE_DICE_PLAY_2")])

# Sayo's throw branches on its face: a white card, a card used, or a point.
write_act(OUT, "CMN_R1_TURN03.txt", [
    bgm("board_game.ogg", "ループ"),
    *seated_table(),
    fade_out_of_black(fast=True),
    caption_then_wait(turn_caption("１巡目", GIRL)),
    talk([
        page(st(GIRL, pos="左"), say(GIRL, "わたしの番。＠……晴臣くん、見ないでね。")),
        page(st(HERO, pos="右"), say(HERO, "見ないよ。＠見たら失格だろ。")),
    ]),
    dice("操作", 2, 7, 10),
    branch(by_face={2: "CMN_R1_TURN03_WHITE.txt", 7: "CMN_R1_TURN03_USE.txt",
                    10: "CMN_R1_TURN03_POINT.txt"}),
    fade_to_black(fast=True),
])

write_act(OUT, "CMN_R1_TURN03_WHITE.txt", [
    outcome(WHITE, GIRL),
    talk([page(st(GIRL, "smile", pos="左"),
               say(GIRL, "白いカード。＠……ふふ、これは使い道に困るなあ。"))]),
    fade_to_black(fast=True),
])

write_act(OUT, "CMN_R1_TURN03_USE.txt", [
    outcome(NONE, GIRL),
    rule("GAME_RULE_DICE_PLAY_3", "GAME_RULE_DICE_PLAY_10"),
    talk([page(st(GIRL, pos="左"),
               say(GIRL, "７。カードを使える……けど、まだ一枚もない。＠相手はルーレットが選ぶんだって。"))]),
    cutin("ルーレット"),
    roulette("黄緑"),
    wait("時間", time=280),
    talk([page(st(PAL, "surprised", pos="右"),
               say(PAL, "俺かよ。＠……カードがないなら、何も起きない。練習みたいなもんか。"))]),
    fade_to_black(fast=True),
])

write_act(OUT, "CMN_R1_TURN03_POINT.txt", [
    outcome(GAIN, GIRL),
    talk([page(st(GIRL, "smile", pos="左"),
               say(GIRL, "１０！　点数を一つもらえる。＠幸先いいね。"))]),
    fade_to_black(fast=True),
])

turn_act("CMN_R1_TURN04.txt", PAL, turn_caption("１巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "確率で言えば、白が出るのは十回に四回。＠期待値は悪くない。")),
    page(st(JUNIOR, pos="右"), say(JUNIOR, "鳴海さん、計算しながら振るんですね……。")),
], (6, 6, 6), LOSE, [
    page(st(PAL, "angry", pos="左"), say(PAL, "６……点数を一つ失う。＠期待値は裏切るためにあるのか。")),
])

turn_act("CMN_R1_TURN05.txt", SISTER, turn_caption("１巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "初めてなので、お手柔らかに。")),
    page(st(LAD, "smile", pos="右"), say(LAD, "サイコロに言ってくれ。")),
], (3, 4, 5), WHITE, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "白いカード！＠……兄さん、覗かないで。")),
], extra=[rule("GAME_RULE_DICE_PLAY_4", "GAME_RULE_DICE_PLAY_5")])

turn_act("CMN_R1_TURN06.txt", CRAB, turn_caption("１巡目", CRAB), [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "一発目から黒でも引いてやるか。＠場が荒れるほうが面白い。")),
    page(st(SENIOR, pos="右"), say(SENIOR, "蟹江くん、そういう願掛けはやめて。")),
], (10, 10, 10), GAIN, [
    page(st(CRAB, "surprised", pos="左"), say(CRAB, "……&DICE。＠荒れなかったな。")),
])

turn_act("CMN_R1_TURN07.txt", JUNIOR, turn_caption("１巡目", JUNIOR), [
    page(st(JUNIOR, "sad", pos="左"), say(JUNIOR, "手が震えます……。＠ただのゲームなのに。")),
    page(st(SENIOR, "smile", pos="右"), say(SENIOR, "ただのゲームよ。＠先生が作ったってだけの。")),
], (2, 3, 4), WHITE, [
    page(st(JUNIOR, "normal", pos="左"), say(JUNIOR, "白いカード……。＠これ、誰かと一緒にやる指示みたいです。")),
], extra=[rule("GAME_RULE_DICE_PLAY_6")])

# The hero's throw in each round counts for the interlude: his way of throwing is recorded.
turn_act("CMN_R1_TURN08.txt", HERO, turn_caption("１巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "弱く振るか、強く振るか。＠……先生なら、どう振る。")),
    page(st(GIRL, pos="右"), say(GIRL, "晴臣くんの好きなように。")),
], (3, 4, 5), WHITE, [
    page(st(HERO, "smile", pos="左"), say(HERO, "白いカード。＠一巡目、全員無事に終わったな。")),
    page(st(CRAB, pos="右"), say(CRAB, "無事ってのは、脱落者がいないって意味だけどな。")),
], extra=[rule("GAME_RULE_DICE_PLAY_11")])

# --- Round 2 -------------------------------------------------------------------------------

turn_act("CMN_R2_TURN01.txt", SENIOR, turn_caption("２巡目", SENIOR), [
    page(st(SENIOR, pos="左"), say(SENIOR, "二巡目。＠カードを使えるのは７と９、８は使わなければならない。")),
    page(st(LAD, pos="右"), say(LAD, "強制ってのが怖いよな。")),
], (8, 8, 8), USE, [
    page(st(SENIOR, "surprised", pos="左"), say(SENIOR, "８……使わなきゃ。＠『窓を開けて、一分間黙る』。達成よ。")),
], extra=[rule("GAME_RULE_DICE_COMPEL_1", "GAME_RULE_DICE_COMPEL_2", "GAME_RULE_DICE_PLAY_1B")])

turn_act("CMN_R2_TURN02.txt", LAD, turn_caption("２巡目", LAD), [
    page(st(LAD, "smile", pos="左"), say(LAD, "今度こそ白だ。＠白白白白。")),
    page(st(SENIOR, pos="右"), say(SENIOR, "念じても変わらないわよ。")),
], (7, 9, 9), NONE, [
    page(st(LAD, "surprised", pos="左"), say(LAD, "&DICE……使える目なのに、カードがない。＠なんか、教授部屋の鍵が鳴った気がしないか？")),
])

write_act(OUT, "CMN_R2_TURN02_ACT2.txt", [
    bgm("shadow.ogg", "ループ", "ミニマム"),
    appear(chip(LAD), uid(LAD), 8, 9, face=2),
    appear(chip(SENIOR), uid(SENIOR), 9, 9, face=2),
    fade_out_of_black(),
    walk(uid(LAD), 0, -2),
    wait("行動", uid=uid(LAD)),
    talk([
        page(st(LAD, "surprised", pos="左"), say(LAD, "開いてる……。＠さっきまで鍵がかかってたのに。")),
        page(st(SENIOR, pos="右"), say(SENIOR, "入るのは、ゲームのあとにしましょう。＠……でも、机の上の紙だけ。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, "CMN_R2_TURN02_ACT3.txt", [
    appear(chip(LAD), uid(LAD), 8, 7, face=2),
    appear(chip(SENIOR), uid(SENIOR), 9, 8, face=1),
    fade_out_of_black(fast=True),
    talk([
        page(narrate("紙には、八人の名前と、＠それぞれの横に小さな印が書かれていた。")),
        page(st(SENIOR, "sad", pos="右"), say(SENIOR, "わたしたちの名前……。＠先生、最初からこの八人で遊ばせるつもりだった。")),
        page(st(LAD, pos="左"), say(LAD, "千鳥ちゃんの名前まである。＠来るって、わかってたのかよ。")),
    ]),
    walk(uid(LAD), 0, 3, "走る"),
    walk(uid(SENIOR), 0, 2, "走る"),
    wait("行動", uid=-1),
    fade_to_black(fast=True),
])

write_act(OUT, "CMN_R2_TURN02_ACT4.txt", [
    *seated_table(),
    fade_out_of_black(fast=True),
    talk([
        page(st(LAD, pos="左"), say(LAD, "……なんでもない。＠続けようぜ。")),
        page(st(HERO, pos="右"), say(HERO, "颯斗、顔色悪いぞ。")),
        page(st(SENIOR, pos="左"), stand(stand_uid(LAD), None, "退場"),
             say(SENIOR, "次、小夜ちゃんの番。")),
    ]),
    fade_to_black(fast=True),
])

# The same afternoon seen from the students' room (viewpoint option).
write_act(OUT, "CMN_R2_TURN02_ANOTHER.txt", [
    bgm("evening.mp3", "ループ"),
    appear(chip(LAD), uid(LAD), 5, 12, face=3),
    appear(chip(SENIOR), uid(SENIOR), 8, 12, face=1),
    item("炬燵"),
    fade_out_of_black(),
    flag("回想", memory="放課後：颯斗志乃"),
    talk([
        page(st(SENIOR, pos="右"), say(SENIOR, "炬燵、まだ出しっぱなしなのね。＠……颯斗くん、あの紙のこと。")),
        page(st(LAD, "sad", pos="左"), say(LAD, "言わないよ。＠志乃さんが言うなって顔してたから。")),
        page(st(SENIOR, "smile", "切替"), say(SENIOR, "ありがとう。＠あなた、軽そうに見えて口は堅いのね。")),
        page(st(LAD, "smile", "切替"), say(LAD, "見えてって何だよ。", balloon_kind="叫び", pos="左")),
    ]),
    item("削除", uid=90), item("削除", uid=91), item("削除", uid=92),
    item("削除", uid=93), item("削除", uid=94), item("削除", uid=95),
    fade_to_black(),
])

turn_act("CMN_R2_TURN03.txt", GIRL, turn_caption("２巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "二巡目も白がいいな。＠集めるの、楽しくなってきた。")),
    page(st(SISTER, pos="右"), say(SISTER, "小夜さん、余裕ですね。")),
], (1, 1, 1), BLACK, [
    page(st(GIRL, "surprised", pos="左"), say(GIRL, "黒……『隣の人の良いところを三つ言う』。＠千鳥ちゃん、覚悟して。")),
])

turn_act("CMN_R2_TURN04.txt", PAL, turn_caption("２巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "前回は６だった。＠今回は分布の反対側に期待する。")),
], (10, 10, 10), GAIN, [
    page(st(PAL, "smile", pos="左"), say(PAL, "&DICE。＠取り返した。")),
])

turn_act("CMN_R2_TURN05.txt", SISTER, turn_caption("２巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "カード、一枚使ってみたいです。")),
], (7, 7, 9), USE, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "『一番年上の人に敬語をやめさせる』。＠久我さん、タメ口でお願いします！")),
    page(st(SENIOR, "surprised", pos="右"), say(SENIOR, "……わかった、千鳥。＠これでいい？")),
])

turn_act("CMN_R2_TURN06.txt", CRAB, turn_caption("２巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "黒、来い。")),
], (1, 1, 1), BLACK, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "来た。＠『全員で一つ、先生への質問を書く』。いいカードだ。")),
])

turn_act("CMN_R2_TURN07.txt", JUNIOR, turn_caption("２巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "二巡目は、落ち着いて振れそうです。")),
], (6, 6, 6), LOSE, [
    page(st(JUNIOR, "sad", pos="左"), say(JUNIOR, "&DICE……。＠落ち着いても、出目は出目ですね。")),
])

turn_act("CMN_R2_TURN08.txt", HERO, turn_caption("２巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "先生への質問、何て書いた？")),
    page(st(CRAB, pos="右"), say(CRAB, "秘密だ。＠お前の振り方と同じくらいな。")),
], (2, 3, 4), WHITE, [
    page(st(HERO, pos="左"), say(HERO, "白。＠二巡目、終わり。")),
])

# --- Round 3 -------------------------------------------------------------------------------

turn_act("CMN_R3_TURN01.txt", SENIOR, turn_caption("３巡目", SENIOR), [
    page(st(SENIOR, pos="左"), say(SENIOR, "三巡目から、指名してカードを使えるらしいわ。")),
    page(st(JUNIOR, "surprised", pos="右"), say(JUNIOR, "指名……。＠失敗したら、指名された側が脱落、ですか。")),
], (9, 9, 7), USE, [
    page(st(SENIOR, "smile", pos="左"), say(SENIOR, "朔也くんを指名。＠『一番好きな本の一節を暗唱する』。")),
    page(st(JUNIOR, "smile", pos="右"), say(JUNIOR, "……できます。＠それなら、できます。")),
], extra=[rule("GAME_RULE_DICE_PLAY_1C", "GAME_RULE_DICE_PLAY_7")])

turn_act("CMN_R3_TURN02.txt", LAD, turn_caption("３巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "教授部屋の紙のこと、＠まだ頭から離れねえ。")),
], (2, 5, 5), WHITE, [
    page(st(LAD, pos="左"), say(LAD, "白いカード。＠……これ、名前が書いてある。")),
])

turn_act("CMN_R3_TURN03.txt", GIRL, turn_caption("３巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "三巡目。＠そろそろ点数、気になってきたね。")),
], (10, 10, 10), GAIN, [
    page(st(GIRL, "smile", pos="左"), say(GIRL, "&DICE！＠晴臣くん、追いついてね。")),
], extra=[rule("GAME_RULE_DICE_ROB_1")])

turn_act("CMN_R3_TURN04.txt", PAL, turn_caption("３巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "１０で奪う、に変わったのか。＠ルールが進むたび、性格が悪くなる。")),
], (1, 1, 1), BLACK, [
    page(st(PAL, "angry", pos="左"), say(PAL, "黒。『自分の秘密を一つ話す』。＠……昔、先生に救われたことがある。それだけだ。")),
])

turn_act("CMN_R3_TURN05.txt", SISTER, turn_caption("３巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "兄さん、さっきから黙ってる。")),
], (3, 3, 4), WHITE, [
    page(st(SISTER, pos="左"), say(SISTER, "白。＠……このカード、兄さんと一緒じゃないとできない。")),
])

turn_act("CMN_R3_TURN06.txt", CRAB, turn_caption("３巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "黒は三枚目だ。＠全部破ってやる。")),
], (8, 8, 8), USE, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "８、使わなきゃならない。＠『全員の前で、一番苦手な奴を褒める』……千鳥ちゃん、君は強い。")),
    page(st(SISTER, "surprised", pos="右"), say(SISTER, "な、なんでわたしなんですか！")),
])

turn_act("CMN_R3_TURN07.txt", JUNIOR, turn_caption("３巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "三巡目が終われば、半分近く。＠先生、見てますか。")),
], (4, 5, 2), WHITE, [
    page(st(JUNIOR, "smile", pos="左"), say(JUNIOR, "白いカード。＠初めて、ちょっと嬉しいです。")),
])

turn_act("CMN_R3_TURN08.txt", HERO, turn_caption("３巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "三巡目の最後。＠……今日はここまでにしよう。")),
    page(st(SENIOR, pos="右"), say(SENIOR, "ええ。続きは、それぞれ考えてから。")),
], (2, 4, 3), WHITE, [
    page(st(HERO, pos="左"), say(HERO, "白。＠この三回の振り方で、何かが決まった気がする。")),
], then="CMN_R3_TURN08_NIGHT.txt")

write_act(OUT, "CMN_R3_TURN08_NIGHT.txt", [
    effect("暗転"),
    talk([page(narrate("三巡目が終わった夜。＠研究室の明かりは、一つだけ残っていた。"))]),
    effect("暗転", "終了"),
    fade_to_black(),
])
