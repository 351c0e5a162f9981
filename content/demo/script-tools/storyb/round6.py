"""Round 6, route A (part 3): Hayato's promise, the seat change, a late night for Gaku
and Sakuya, and the hero's throw: a forced card (8) leads to Shino and route B."""

from common import *  # noqa: F403

P = "RUT_A3_R6_"
S2 = SEATS_CHANGED

write_act(OUT, P + "TURN01.txt", [
    caption("６巡目", title=True, time=160),
    *opening(SENIOR, turn_caption("６巡目", SENIOR), SEATS),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "席替えは、関くんの手番のあとにしましょう。＠晴臣くん、席順は決めた？")),
        page(st(HERO, pos="右"), say(HERO, "決めました。＠紙に書いて、伏せてあります。")),
    ]),
    dice("操作", 10, 10, 10),
    outcome(ROB, SENIOR, CRAB),
    talk([page(st(SENIOR, "smile", "切替"), say(SENIOR, "&DICE。＠ごめんなさいね、蟹江くん。", pos="左"))]),
    walk(uid(SENIOR), -1, 0), wait("行動", uid=uid(SENIOR)),
    fade_to_black(fast=True),
])

# Hayato's black card: a promise with one other player, made in the students' room.
write_act(OUT, P + "TURN02.txt", [
    *opening(LAD, turn_caption("６巡目", LAD), SEATS),
    talk([
        page(st(LAD, pos="左"), say(LAD, "ここで黒なら、俺は黒に愛されてる。")),
        page(st(SISTER, pos="右"), say(SISTER, "愛されてどうするんですか。")),
    ]),
    dice("操作", 1, 1, 1),
    outcome(BLACK, LAD),
    talk([
        page(st(LAD, "surprised", pos="左"), say(LAD, "……黒。『誰か一人と、二人だけの約束をする』。")),
        page(st(LAD, "normal", "切替"), say(LAD, "千鳥ちゃん、ちょっと来て。")),
        page(st(SISTER, "surprised", pos="右"), say(SISTER, "わ、わたし！？")),
        page(st(HERO, "angry", pos="右"), say(HERO, "颯斗。", balloon_kind="叫び")),
    ]),
    walk(uid(LAD), 0, 4), walk(uid(SISTER), 0, 3), wait("行動", uid=-1),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN02_ACT2.txt", [
    bgm("evening.mp3", "ループ"),
    appear(chip(LAD), uid(LAD), 8, 14, face=0),
    appear(chip(SISTER), uid(SISTER), 9, 14, face=0),
    fade_out_of_black(fast=True),
    walk(uid(LAD), 0, -3), walk(uid(SISTER), 0, -2), wait("行動", uid=-1),
    act("向く", uid(SISTER), face=1),
    talk([
        page(st(SISTER, pos="右"), say(SISTER, "関さん、約束って何ですか。")),
        page(st(LAD, "sad", pos="左"), say(LAD, "……ちょっと待って。＠いざとなると、言葉が出てこない。")),
        page(st(SISTER, "smile", "切替"), say(SISTER, "関さんでも、言葉に詰まるんですね。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN02_ACT3.txt", [
    *table(leaving=(LAD, SISTER)),
    fade_out_of_black(fast=True),
    talk([
        page(st(HERO, "angry", pos="左"), say(HERO, "遅い。")),
        page(st(GIRL, "smile", pos="右"), say(GIRL, "まだ三分だよ、晴臣くん。＠お兄ちゃんの顔になってる。")),
        page(st(CRAB, pos="右"), say(CRAB, "黒は全員のためのカードだ。＠二人きりになるのも、全員のためってことさ。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN02_ACT4.txt", [
    *table(leaving=(LAD, SISTER)),
    fade_out_of_black(fast=True),
    talk([
        page(st(PAL, pos="左"), say(PAL, "賭けるか、小夜。＠颯斗が何を約束したか。")),
        page(st(GIRL, pos="右"), say(GIRL, "賭けない。＠……たぶん、晴臣くんのことだから。")),
        page(st(PAL, "smile", "切替"), say(PAL, "晴臣のこと、か。＠それなら賭けにならないな。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN02_ACT5.txt", [
    *table(leaving=(LAD, SISTER)),
    fade_out_of_black(fast=True),
    talk([page(st(JUNIOR, pos="右"), say(JUNIOR, "あ、戻ってきました。"))]),
    appear(chip(LAD), uid(LAD), 10, 15, face=0),
    appear(chip(SISTER), uid(SISTER), 14, 15, face=0),
    walk(uid(LAD), 0, -4), walk(uid(SISTER), 0, -4), wait("行動", uid=-1),
    cutin("黒いカード達成"),
    talk([
        page(st(LAD, pos="左"), say(LAD, "約束は成立。＠中身は、二人だけの秘密だ。")),
        page(st(SISTER, "smile", pos="右"), say(SISTER, "兄さん、そんな顔しないで。＠悪い約束じゃないから。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN02_ACT6.txt", [
    bgm("evening.mp3", "ループ", "ミニマム"),
    appear(chip(SISTER), uid(SISTER), 6, 10, face=2),
    appear(chip(HERO), uid(HERO), 6, 14, face=0),
    fade_out_of_black(),
    walk(uid(HERO), 0, -3), wait("行動", uid=uid(HERO)),
    talk([
        page(st(HERO, pos="左"), say(HERO, "千鳥。＠何を約束した。")),
        page(st(SISTER, pos="右"), say(SISTER, "言わない。＠兄さんに言ったら、約束じゃなくなる。")),
        page(st(HERO, "sad", "切替"), say(HERO, "俺のことで、誰かに何か背負わせるのは嫌なんだよ。")),
        page(st(SISTER, "smile", "切替"), say(SISTER, "背負ってるのは兄さんのほう。＠たまには、持たせて。")),
    ]),
    balloon("沈黙", uid=uid(HERO)),
    wait("時間", time=60),
    fade_to_black(),
])

write_act(OUT, P + "TURN02_ACT7.txt", [
    *table(),
    fade_out_of_black(fast=True),
    talk([
        page(st(HERO, pos="左"), say(HERO, "席替えだ。＠伏せてた紙を開く。")),
        page(narrate("志乃の隣に颯斗。小夜の隣に巌。＠晴臣は、朔也と岳のあいだに座ることになった。")),
        page(st(CRAB, "smile", pos="右"), say(CRAB, "悪役の隣に小夜を置くのか。＠いい趣味だ。")),
        page(st(SENIOR, pos="右"), say(SENIOR, "それじゃ、席を移って。＠六巡目の続きは、新しい並びで。")),
    ]),
    sound("footsteps.wav"),
    fade_to_black(),
])

# Hayato and Chidori's promise itself (seen with the viewpoint option).
write_act(OUT, P + "TURN02_ANOTHER.txt", [
    bgm("evening.mp3", "ループ"),
    appear(chip(LAD), uid(LAD), 5, 11, face=2),
    appear(chip(SISTER), uid(SISTER), 6, 11, face=1),
    fade_out_of_black(),
    caption("学生部屋　約束", time=120),
    flag("回想", memory="約束：颯斗千鳥"),
    talk([
        page(st(LAD, pos="左"), say(LAD, "千鳥ちゃん。＠七巡目で一番点が低い男女が、脱落する。")),
        page(st(SISTER, pos="右"), say(SISTER, "知ってます。")),
        page(st(LAD, "sad", "切替"), say(LAD, "晴臣はたぶん、誰かを庇って自分から落ちにいく。＠あいつはそういう奴だ。")),
        page(say(LAD, "だから約束してくれ。＠そのときは、俺と君とで点を落として、先に席を空ける。")),
        page(st(SISTER, "surprised", "切替"), say(SISTER, "……わたしたちが、脱落する？")),
        page(st(LAD, "smile", "切替"), say(LAD, "軽い奴の軽い頼みだ。＠断ってもいい。")),
        page(st(SISTER, "smile", "切替"), say(SISTER, "断りません。＠兄さんには、最後まで座っててほしいから。")),
        page(say(SISTER, "でも関さん、軽くなんかないです。")),
    ]),
    fade_to_black(),
])

board_turn(P + "TURN03.txt", GIRL, turn_caption("６巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "隣が蟹江くんだと、＠なんだか黒を引きそう。")),
    page(st(CRAB, pos="右"), say(CRAB, "引いたら、半分持ってやる。")),
], (5, 5, 2), WHITE, [
    page(st(GIRL, "smile", pos="左"), say(GIRL, "白でした。＠残念、持ってもらえなかった。")),
], seats=S2)

board_turn(P + "TURN04.txt", PAL, turn_caption("６巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "ルールブックの最後のページ。＠……いや、まだだ。")),
    page(st(JUNIOR, "surprised", pos="右"), say(JUNIOR, "鳴海さん。")),
], (7, 9, 7), USE, [
    page(st(PAL, pos="左"), say(PAL, "朔也を指名。＠『今の順位を、声に出して読み上げる』。")),
    page(st(JUNIOR, "sad", pos="右"), say(JUNIOR, "……最下位は、僕と千鳥さんです。＠達成、です。")),
], seats=S2, extra=[rule("GAME_RULE_DICE_PLAY_1C")])

board_turn(P + "TURN05.txt", SISTER, turn_caption("６巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "最下位か。＠……約束、守れそう。", balloon_kind="思案")),
    page(st(LAD, pos="右"), say(LAD, "千鳥ちゃん、それは七巡目の話だ。")),
], (6, 6, 6), LOSE, [
    page(st(SISTER, "sad", pos="左"), say(SISTER, "６。＠わざとじゃないですよ、兄さん。")),
    page(st(HERO, "angry", pos="右"), say(HERO, "わざとだったら怒ってる。")),
], seats=S2)

board_turn(P + "TURN06.txt", CRAB, turn_caption("６巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "悪役の仕事、そろそろ本番だ。")),
    page(st(GIRL, pos="右"), say(GIRL, "その役、もう誰も信じてないよ。")),
], (1, 1, 1), BLACK, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "黒。『全員、自分以外の誰かの勝ちを一つ願う』。")),
    page(st(CRAB, "normal", "切替"), say(CRAB, "……先生、こんなカードまで入れてたのか。")),
], seats=S2)

# Sakuya's low night: at the table, and (with the viewpoint option) with Gaku after hours.
board_turn(P + "TURN07.txt", JUNIOR, turn_caption("６巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "ここで取り返さないと。")),
    page(st(HERO, pos="右"), say(HERO, "力むな、朔也。")),
], (6, 6, 6), LOSE, [
    page(st(JUNIOR, "sad", pos="左"), say(JUNIOR, "６……。＠また落ちました。")),
    page(st(PAL, pos="右"), say(PAL, "今日はここまでにしよう。＠朔也、少し残れるか。")),
], seats=S2)

write_act(OUT, P + "TURN07_ACT2.txt", [
    *table(S2, leaving=(PAL, JUNIOR)),
    fade_out_of_black(fast=True),
    talk([
        page(st(GIRL, pos="左"), say(GIRL, "鳴海くんと朔也くん、まだ戻らないね。")),
        page(st(SENIOR, pos="右"), say(SENIOR, "そっとしておきましょう。＠最下位の夜って、長いのよ。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN07_ACT3.txt", [
    bgm("lab_days.ogg", "ループ"),
    *table(S2),
    fade_out_of_black(fast=True),
    caption("翌日", time=120),
    talk([
        page(st(JUNIOR, "smile", pos="左"), say(JUNIOR, "おはようございます。＠昨日は、すみませんでした。")),
        page(st(PAL, pos="右"), say(PAL, "謝ることはない。＠晴臣、お前の番だ。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN07_ANOTHER.txt", [
    bgm("evening.mp3", "ループ", "ミニマム"),
    appear(chip(PAL), uid(PAL), 5, 12, face=3),
    appear(chip(JUNIOR), uid(JUNIOR), 8, 12, face=1),
    effect("暗転"),
    fade_out_of_black(),
    caption("夜更けの学生部屋", time=120),
    flag("回想", memory="夜更け：岳朔也"),
    talk([
        page(st(PAL, pos="左"), say(PAL, "ルールブックの貼り合わせたページ、覚えてるか。")),
        page(st(JUNIOR, pos="右"), say(JUNIOR, "『七巡を終えた者に、この部屋の鍵を』。")),
        page(st(PAL, "sad", "切替"), say(PAL, "終えた者、だ。＠勝った者とは書いてない。")),
        page(st(JUNIOR, "surprised", "切替"), say(JUNIOR, "……脱落しても、七巡を終えたことになる？")),
        page(st(PAL, "smile", "切替"), say(PAL, "俺はそう読む。＠だから朔也、脱落を怖がるな。最後まで席にいろ。")),
        page(st(JUNIOR, "smile", "切替"), say(JUNIOR, "鳴海さん、それ言いに残ったんですか。")),
        page(say(PAL, "数字で慰めるのは、俺の数少ない特技だ。")),
    ]),
    effect("暗転", "終了"),
    fade_to_black(),
])

# The hero's throw: a forced card (8) leads to Shino and route B; any other face to the
# last round of route A.
deciding_turn(P + "TURN08.txt", HERO, turn_caption("６巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "六巡目、最後の一投。")),
    page(st(SENIOR, "sad", pos="右"), say(SENIOR, "……晴臣くん。＠この一投のあと、少し時間をもらえる？")),
], {
    8: (USE, [page(st(HERO, "surprised", pos="左"), say(HERO, "８。使わなきゃならない。＠志乃さんを指名。『一番重い荷物を、誰かに分ける』。")),
              page(st(SENIOR, "sad", pos="右"), say(SENIOR, "……ちょうどよかった。＠あとで、学生部屋で。"))], []),
    2: (WHITE, [page(st(HERO, pos="左"), say(HERO, "白。＠『明日、全員で最後の一巡を』。")),
                page(st(SENIOR, "smile", pos="右"), say(SENIOR, "……いいえ、話はまた今度。＠明日、七巡目を終わらせましょう。"))], []),
    10: ((ROB, CRAB), [page(st(HERO, "smile", pos="左"), say(HERO, "１０。＠奪う相手は……巌、お前だ。")),
                       page(st(CRAB, pos="右"), say(CRAB, "遠慮がないな。＠まあ、明日で終わりだ。"))], []),
}, seats=S2)

write_act(OUT, P + "TURN08_2[8]_ACT2.txt", [
    bgm("evening.mp3", "ループ"),
    appear(chip(SENIOR), uid(SENIOR), 5, 10, face=2),
    appear(chip(HERO), uid(HERO), 6, 14, face=0),
    fade_out_of_black(),
    caption("放課後の学生部屋", time=120),
    walk(uid(HERO), 0, -3), wait("行動", uid=uid(HERO)),
    flag("回想", memory="放課後：主人公志乃"),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "先生がいなくなる前の晩、電話があったの。")),
        page(st(HERO, "surprised", pos="右"), say(HERO, "先生から？")),
        page(st(SENIOR, "sad", "切替"), say(SENIOR, "『しばらく戻れない。戻らないかもしれない。＠研究室を、君に預けたい』。")),
        page(say(SENIOR, "誰にも言えなかった。＠言ったら、みんなの先生がいなくなってしまう気がして。")),
        page(st(HERO, "normal", "切替"), say(HERO, "……ずっと一人で持ってたんですね。＠このゲームのあいだも。")),
        page(st(SENIOR, "smile", "切替"), say(SENIOR, "カードのおかげで、半分渡せた。＠晴臣くん、重いでしょう。")),
        page(st(HERO, "smile", "切替"), say(HERO, "重いです。＠でも、持てない重さじゃない。")),
    ]),
    fade_to_black(),
])

write_act(OUT, P + "TURN08_2[8]_ACT3.txt", [
    *table(S2),
    fade_out_of_black(fast=True),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "みんな。＠七巡目の前に、決めたことがあるの。")),
        page(say(SENIOR, "最後の巡目で、わたしは逃げない。＠勝つためじゃなくて、先生に胸を張るために振る。")),
        page(st(CRAB, pos="右"), say(CRAB, "久我さんが腹をくくった顔だ。＠こりゃ荒れるぞ。")),
        page(st(HERO, pos="右"), say(HERO, "七巡目だ。")),
    ]),
    fade_to_black(),
])
