"""Round 7, route A (part 4): the last round played to its end; Iwao puts down his part,
Hayato and Chidori keep their promise, and the seven rounds are over."""

from common import *  # noqa: F403

P = "RUT_A4_R7_"
S2 = SEATS_CHANGED

write_act(OUT, P + "TURN01.txt", [
    caption("７巡目", title=True, time=160),
    *opening(SENIOR, turn_caption("７巡目", SENIOR), S2),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "最後の巡目。＠……ずっと気になってたことを、片付けておく。")),
        page(st(CRAB, pos="右"), say(CRAB, "俺を見るなよ、久我さん。")),
    ]),
    dice("操作", 9, 7, 9),
    outcome(USE, SENIOR),
    talk([
        page(st(SENIOR, "normal", "切替"), say(SENIOR, "蟹江くんを指名。＠『自分の印の意味を、指名した者に明かす』。")),
        page(st(CRAB, "sad", "切替"), say(CRAB, "指名した者に、か。＠……ここじゃ言わない。廊下で話す。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN01_ACT2.txt", [
    *table(S2),
    fade_out_of_black(fast=True),
    walk(uid(CRAB), 0, 4), walk(uid(SENIOR), 0, 4), wait("行動", uid=-1),
    talk([page(st(GIRL, "sad", pos="左"), say(GIRL, "……行っちゃった。＠蟹江くん、大丈夫かな。"))]),
    leave(uid(CRAB)), leave(uid(SENIOR)),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN01_ACT3.txt", [
    *table(S2, leaving=(SENIOR, CRAB)),
    fade_out_of_black(fast=True),
    talk([
        page(st(LAD, pos="左"), say(LAD, "廊下で、何話してんだろうな。")),
        page(st(GIRL, pos="右"), say(GIRL, "知ってるけど、言わない。＠傘のお礼だから。")),
        page(st(HERO, pos="右"), say(HERO, "小夜まで秘密持ちか。＠このゲーム、秘密ばかり増える。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN01_ACT4.txt", [
    *table(S2, leaving=(SENIOR, CRAB)),
    appear(chip(SENIOR), uid(SENIOR), S2[SENIOR][0], 15, face=0),
    appear(chip(CRAB), uid(CRAB), S2[CRAB][0], 15, face=0),
    fade_out_of_black(fast=True),
    place(uid(SENIOR), *S2[SENIOR]), place(uid(CRAB), *S2[CRAB]), wait("行動", uid=-1),
    cutin("白いカード達成"),
    talk([
        page(st(SENIOR, "smile", pos="左"), say(SENIOR, "達成よ。＠……蟹江くん、みんなにも言ったら？")),
        page(st(CRAB, pos="右"), say(CRAB, "自分の番で言う。＠悪役の最後の仕事だ。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN01_ANOTHER.txt", [
    bgm("evening.mp3", "ループ"),
    appear(chip(CRAB), uid(CRAB), 4, 11, face=1),
    appear(chip(SENIOR), uid(SENIOR), 7, 11, face=3),
    fade_out_of_black(),
    caption("放課後の学生部屋", time=120),
    flag("回想", memory="放課後：巌志乃"),
    talk([
        page(st(CRAB, pos="左"), say(CRAB, "バツは悪役の印だ。＠ゲームが荒れたら、俺が全員の敵になる。先生との約束だよ。")),
        page(st(SENIOR, "sad", pos="右"), say(SENIOR, "それで黒いカードばかり。＠……荒れなかったわね、このゲーム。")),
        page(st(CRAB, "smile", "切替"), say(CRAB, "荒れなかった。＠みんな、思ってたよりずっとお人好しだった。")),
        page(st(SENIOR, "normal", "切替"), say(SENIOR, "あなたもよ、蟹江くん。＠悪役なら、傘を人に差したりしない。")),
        page(st(CRAB, "surprised", "切替"), say(CRAB, "……日向のやつ。")),
        page(st(SENIOR, "smile", "切替"), say(SENIOR, "聞いてないわ。＠袖が片方だけ濡れてたのを、見てただけ。")),
    ]),
    fade_to_black(),
])

board_turn(P + "TURN02.txt", LAD, turn_caption("７巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "さて。＠約束の時間だ、千鳥ちゃん。")),
    page(st(SISTER, pos="右"), say(SISTER, "……はい。")),
], (6, 6, 6), LOSE, [
    page(st(LAD, "smile", pos="左"), say(LAD, "６。＠狙って出せるもんだな、案外。")),
    page(st(HERO, "angry", pos="右"), say(HERO, "颯斗、お前……！")),
], seats=S2, extra=[rule("GAME_RULE_MAIN_3")])

board_turn(P + "TURN03.txt", GIRL, turn_caption("７巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "晴臣くん、怒らないで。＠颯斗くんの一投は、颯斗くんのものだよ。")),
], (3, 4, 5), WHITE, [
    page(st(GIRL, "smile", pos="左"), say(GIRL, "最後も白。＠……使わないまま、持って帰ろうかな。")),
], seats=S2)

board_turn(P + "TURN04.txt", PAL, turn_caption("７巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "計算上、最下位は颯斗と千鳥ちゃんでほぼ確定だ。")),
    page(st(JUNIOR, "surprised", pos="右"), say(JUNIOR, "僕じゃ、ないんですか。")),
], (10, 10, 10), ROB, [
    page(st(PAL, "smile", pos="左"), say(PAL, "１０。＠奪う相手は颯斗。……悪く思うな。")),
], seats=S2, victim=LAD)

board_turn(P + "TURN05.txt", SISTER, turn_caption("７巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "兄さん。＠最後まで、座っててね。")),
    page(st(HERO, "sad", pos="右"), say(HERO, "千鳥……。")),
], (6, 6, 6), LOSE, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "６。＠約束、守りました。")),
], seats=S2)

board_turn(P + "TURN06.txt", CRAB, turn_caption("７巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "最後の黒を引く。＠引けなかったら、引けるまで喋るだけだ。")),
], (1, 1, 1), BLACK, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "黒。『持っている役を、一つ降りる』。")),
    page(st(GIRL, "smile", pos="右"), say(GIRL, "……先生、全部お見通しだね。")),
], seats=S2)

write_act(OUT, P + "TURN06_ACT2.txt", [
    bgm("evening.mp3", "ループ", "ミニマム"),
    *table(S2),
    fade_out_of_black(),
    talk([
        page(st(CRAB, pos="左"), say(CRAB, "俺のバツは、悪役の印だった。＠ゲームが荒れたら全員の敵になれ、と先生に頼まれてた。")),
        page(st(LAD, "surprised", pos="右"), say(LAD, "お前、それで黒ばっかり……。")),
        page(st(CRAB, "normal", "切替"), say(CRAB, "でも、荒れなかった。＠だから降りる。黒は達成だ。")),
    ]),
    cutin("黒いカード達成"),
    sound("applause.wav"),
    talk([page(st(SENIOR, "smile", pos="右"), say(SENIOR, "お疲れさま、蟹江くん。"))]),
    fade_to_black(),
])

board_turn(P + "TURN07.txt", JUNIOR, turn_caption("７巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "鳴海さんの読みが正しければ、＠脱落しても七巡を終えたことになる。")),
    page(st(PAL, pos="右"), say(PAL, "正しいさ。＠だから、思いきり振れ。")),
], (10, 10, 10), ROB, [
    page(st(JUNIOR, "smile", pos="左"), say(JUNIOR, "１０……！＠最後に、取り返せました。")),
], seats=S2, victim=PAL)

# The last throw of the seven rounds, and the two who leave their seats.
write_act(OUT, P + "TURN08.txt", [
    *opening(HERO, turn_caption("７巡目", HERO), S2),
    talk([
        page(st(HERO, pos="左"), say(HERO, "最後の一投だ。＠颯斗、千鳥。お前らの空けた席に、俺は座り続ける。")),
        page(st(LAD, "smile", pos="右"), say(LAD, "そうしてくれ。＠それが約束の中身だ。")),
    ]),
    dice("操作", 4, 3, 2),
    outcome(WHITE, HERO),
    bgm("farewell.ogg", "ループ"),
    announce("七巡　終了"),
    wait("時間", time=120),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "七巡目、終了。＠最下位は颯斗くんと千鳥。二人は脱落。")),
        page(st(SISTER, "smile", pos="右"), say(SISTER, "脱落しても、七巡は終えました。＠鳴海さんの読みどおりなら。")),
        page(st(PAL, "smile", pos="右"), say(PAL, "読みどおりだ。＠鍵は、八人全員のものだよ。")),
        page(narrate("廊下の奥で、かちり、と小さな音がした。＠教授部屋の扉の鍵が、内側から外れる音だった。"), se="knock.wav"),
        page(st(HERO, "smile", pos="左"), say(HERO, "行こう。＠先生の答えを、見に。")),
    ]),
    walk(uid(HERO), 0, 3), wait("行動", uid=uid(HERO)),
    fade_to_black(),
])
