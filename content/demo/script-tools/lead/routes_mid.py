"""Route C (the sixth round that Iwao carries) and the first two parts of route H, where
the hero's throws decide between his sister, Sayo and Sakuya."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.dirname(__file__))
from actscript import *  # noqa: E402,F403
from cast import *  # noqa: E402,F403
from board import *  # noqa: E402,F403

# --- Route C: round 6 ----------------------------------------------------------------------

turn_act("RUT_C1_R6_TURN01.txt", SENIOR, turn_caption("６巡目", SENIOR), [
    page(st(SENIOR, pos="左"), say(SENIOR, "蟹江くんの黒いカード、もう五枚目よ。")),
    page(st(CRAB, "smile", pos="右"), say(CRAB, "全部破ってみせるさ。")),
], (2, 3, 4), WHITE, [
    page(st(SENIOR, pos="左"), say(SENIOR, "白いカード。＠……蟹江くん、無茶はしないで。")),
])

turn_act("RUT_C1_R6_TURN02.txt", LAD, turn_caption("６巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "巌さん、黒ばっかり引いてて楽しいか？")),
], (10, 10, 10), ROB, [
    page(st(LAD, "smile", pos="左"), say(LAD, "&DICE。＠巌さんのカード、一枚もらう。俺は楽しいぞ。")),
], victim=CRAB)

turn_act("RUT_C1_R6_TURN03.txt", GIRL, turn_caption("６巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "千鳥ちゃん、さっきから蟹江さんを睨んでる。")),
], (6, 6, 6), LOSE, [
    page(st(GIRL, "sad", pos="左"), say(GIRL, "６。＠……睨みたくもなるよね。")),
])

turn_act("RUT_C1_R6_TURN04.txt", PAL, turn_caption("６巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "黒を抱え込むのは戦術としては下の下だ。")),
], (9, 9, 7), USE, [
    page(st(PAL, pos="左"), say(PAL, "カードを使う。＠蟹江を指名。『黒いカードを一枚、誰かに渡す』。")),
    page(st(CRAB, "angry", pos="右"), say(CRAB, "……渡すもんか。", balloon_kind="叫び", pos="右")),
])

turn_act("RUT_C1_R6_TURN05.txt", SISTER, turn_caption("６巡目", SISTER), [
    page(st(SISTER, "angry", pos="左"), say(SISTER, "蟹江さん。＠そのカード、わたしが引き受けます。")),
], (8, 8, 8), USE, [
    page(st(SISTER, pos="左"), say(SISTER, "８。使います。＠『相手の荷物を一つ持つ』。")),
    page(st(CRAB, "surprised", pos="右"), say(CRAB, "……負けたよ。")),
])

turn_act("RUT_C1_R6_TURN06.txt", CRAB, turn_caption("６巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "最後の黒だ。＠これを破れば、俺の黒は終わる。")),
], (1, 1, 1), BLACK, [
    page(st(CRAB, "sad", pos="左"), say(CRAB, "『一番大事な人の名前を言う』……。＠言えるかよ、こんなの。")),
])

board_scene("RUT_C1_R6_TURN06_ACT2.txt", [
    page(st(SISTER, pos="左"), say(SISTER, "言わないなら、カードは達成されません。")),
    page(st(CRAB, "sad", pos="右"), say(CRAB, "達成されなきゃ、俺が脱落する。＠それでいい。")),
])

board_scene("RUT_C1_R6_TURN06_ACT3.txt", [
    page(st(SISTER, "angry", pos="左"), say(SISTER, "よくない！", balloon_kind="叫び", pos="左")),
    page(st(CRAB, pos="右"), say(CRAB, "……千鳥。", balloon_kind="思案", pos="右")),
    page(narrate("カードが、音を立てて破れた。")),
], extra_after=[cutin("黒いカード達成")])

two_in_room("RUT_C1_R6_TURN06_ACT4.txt", CRAB, SISTER, None, [
    page(st(SISTER, "sad", pos="右"), say(SISTER, "今の、名前……。")),
    page(st(CRAB, "smile", pos="左"), say(CRAB, "ルールだからな。＠達成、だろ。")),
], rain=True)

board_scene("RUT_C1_R6_TURN06_ACT5.txt", [
    page(st(SENIOR, "smile", pos="左"), say(SENIOR, "六巡目で、二人目の脱落なし。＠……でも、ゲームはここで終わりにしましょう。")),
    page(st(HERO, pos="右"), say(HERO, "賛成です。＠答えはもう、十分もらった。")),
], tune="lab_days.ogg")

two_in_room("RUT_C1_R6_TURN06_ANOTHER.txt", CRAB, SISTER, "夜更け：巌千鳥", [
    page(st(SISTER, pos="右"), say(SISTER, "夜更けに呼び出して、何の用ですか。")),
    page(st(CRAB, pos="左"), say(CRAB, "黒いカードのこと、謝りたかった。＠君の兄貴を巻き込みたくなくて、全部抱えた。")),
    page(st(SISTER, "sad", "切替"), say(SISTER, "……知ってました。＠だから腹が立ったんです。")),
], tune="shadow.ogg", kotatsu=True)

two_in_room("RUT_C1_R6_TURN06_ANOTHER_ACT2.txt", SISTER, CRAB, None, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "次の黒は、半分こです。")),
    page(st(CRAB, "smile", pos="右"), say(CRAB, "半分こ、か。＠……悪くない。")),
], tune="evening.mp3")

# --- Route H, part 1: round 5 --------------------------------------------------------------

turn_act("RUT_H1_R5_TURN01.txt", SENIOR, turn_caption("５巡目", SENIOR), [
    page(st(SENIOR, pos="左"), say(SENIOR, "四巡目で一人目の脱落が出た。＠……五巡目、始めるわ。")),
], (2, 2, 5), WHITE, [
    page(st(SENIOR, pos="左"), say(SENIOR, "白いカード。＠今は、使う気になれない。")),
])

turn_act("RUT_H1_R5_TURN02.txt", LAD, turn_caption("５巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "空いた椅子、見ないようにしてる。")),
], (6, 6, 6), LOSE, [
    page(st(LAD, pos="左"), say(LAD, "&DICE。＠まあ、そういう日もある。")),
])

turn_act("RUT_H1_R5_TURN03.txt", GIRL, turn_caption("５巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "晴臣くん、最近よく考え込んでるね。")),
    page(st(HERO, pos="右"), say(HERO, "先生の『選ぶ手は平等じゃない』って言葉がさ。")),
], (3, 4, 4), WHITE, [
    page(st(GIRL, "smile", pos="左"), say(GIRL, "白いカード。＠……これ、晴臣くんと使いたいな。")),
])

turn_act("RUT_H1_R5_TURN04.txt", PAL, turn_caption("５巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "脱落者の分の点はどこへ行く？＠ルールブックには書いてない。")),
], (1, 1, 1), BLACK, [
    page(st(PAL, pos="左"), say(PAL, "黒。＠『いなくなった者について、一人一言』。")),
])

turn_act("RUT_H1_R5_TURN05.txt", SISTER, turn_caption("５巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "兄さん、わたし点数が低い。＠次に落ちるの、わたしかも。")),
], (10, 10, 10), ROB, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "&DICE！＠兄さん、一枚もらうね。……カードがあれば、まだ戦える。")),
], victim=HERO)

turn_act("RUT_H1_R5_TURN06.txt", CRAB, turn_caption("５巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "晴臣、妹の心配ばっかりしてると足元すくわれるぞ。")),
], (2, 3, 5), WHITE, [
    page(st(CRAB, pos="左"), say(CRAB, "白。＠使い道は、まだ考え中だ。")),
])

turn_act("RUT_H1_R5_TURN07.txt", JUNIOR, turn_caption("５巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "瀬尾さん。＠あとで、少し話せますか。")),
], (7, 7, 9), USE, [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "カードを使います。＠瀬尾晴臣さんを指名。『放課後、一緒に帰る』。")),
])

two_in_room("RUT_H1_R5_TURN07_ACT2.txt", JUNIOR, HERO, None, [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "先生の部屋の紙のこと、＠鳴海さんから聞きました。")),
    page(st(HERO, "surprised", pos="右"), say(HERO, "紙？＠……俺は知らない。")),
    page(st(JUNIOR, "sad", "切替"), say(JUNIOR, "瀬尾さんの名前の横だけ、＠印が三つあったそうです。")),
])

# The hero's throw decides with whom the evening goes: gently or normally, Sayo; hard, Chidori.
write_act(OUT, "RUT_H1_R5_TURN08.txt", [
    bgm("board_game.ogg", "ループ"),
    *seated_table(),
    fade_out_of_black(fast=True),
    caption_then_wait(turn_caption("５巡目", HERO)),
    talk([
        page(st(HERO, pos="左"), say(HERO, "印が三つ。＠三通りの振り方。……偶然か。")),
        page(st(SISTER, pos="右"), say(SISTER, "兄さん、どう振るの。")),
    ]),
    dice("操作", 4, 3, 2),
    outcome(WHITE, HERO),
    branch(by_choice={0: "RUT_H1_R5_TURN08_SAYO.txt", 1: "RUT_H1_R5_TURN08_SAYO.txt",
                      2: "RUT_H1_R5_TURN08_CHIDORI.txt"}),
    fade_to_black(fast=True),
])

write_act(OUT, "RUT_H1_R5_TURN08_SAYO.txt", [
    talk([page(st(GIRL, "smile", pos="右"),
               say(GIRL, "やさしい投げ方。＠晴臣くんらしいね。……帰り、一緒にいい？"))]),
    fade_to_black(fast=True),
])

write_act(OUT, "RUT_H1_R5_TURN08_CHIDORI.txt", [
    talk([page(st(SISTER, "surprised", pos="右"),
               say(SISTER, "強く振ったね、兄さん。＠……帰り、話があるの。"))]),
    fade_to_black(fast=True),
])

two_in_room("RUT_H1_R5_TURN08_2[01]_ACT2.txt", HERO, GIRL, "放課後：主人公小夜", [
    page(st(GIRL, pos="右"), say(GIRL, "放課後の学生部屋、久しぶり。")),
    page(st(HERO, pos="左"), say(HERO, "小夜、白いカード使うんだろ。")),
    page(st(GIRL, "smile", "切替"), say(GIRL, "『一緒に夕焼けを見る』。＠……もう見てるから、達成。")),
], tune="evening.mp3", kotatsu=True)

board_scene("RUT_H1_R5_TURN08_2[01]_ACT3.txt", [
    page(st(HERO, pos="左"), say(HERO, "五巡目、終わり。")),
    page(st(SENIOR, pos="右"), say(SENIOR, "次の巡目も、このまま行きましょう。")),
], tune="lab_days.ogg")

two_in_room("RUT_H1_R5_TURN08_2[2]_ACT2.txt", HERO, SISTER, "放課後：主人公千鳥", [
    page(st(SISTER, pos="右"), say(SISTER, "兄さん、わたし、このゲームをやめたい。")),
    page(st(HERO, "sad", pos="左"), say(HERO, "……やめたら、先生の答えは。")),
    page(st(SISTER, "angry", "切替"), say(SISTER, "答えより兄さんのほうが大事！", balloon_kind="叫び", pos="右")),
], tune="shadow.ogg")

board_scene("RUT_H1_R5_TURN08_2[2]_ACT3.txt", [
    page(st(HERO, "sad", pos="左"), say(HERO, "千鳥は、続けるって言ってくれた。＠……俺のために。")),
    page(st(CRAB, pos="右"), say(CRAB, "盤が、妙に重くなった気がしないか。")),
], extra_before=[effect("地震"), wait("時間", time=30), effect("地震", "終了")])

# --- Route H, part 2: round 6 --------------------------------------------------------------

turn_act("RUT_H2_R6_TURN01.txt", SENIOR, turn_caption("６巡目", SENIOR), [
    page(st(SENIOR, pos="左"), say(SENIOR, "六巡目。＠誰が落ちても、おかしくない。")),
], (10, 10, 10), ROB, [
    page(st(SENIOR, pos="左"), say(SENIOR, "&DICE。＠蟹江くん、一枚もらうわね。")),
], victim=CRAB)

turn_act("RUT_H2_R6_TURN02.txt", LAD, turn_caption("６巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "千鳥ちゃん、雨だぞ。＠傘ある？")),
    page(st(SISTER, pos="右"), say(SISTER, "……忘れました。")),
], (7, 9, 7), USE, [
    page(st(LAD, "smile", pos="左"), say(LAD, "カード使用。＠千鳥ちゃんを指名、『傘に入れてもらう』。")),
])

board_scene("RUT_H2_R6_TURN02_ACT2.txt", [
    page(st(SISTER, "surprised", pos="左"), say(SISTER, "それ、わたしが入れてもらう側じゃないですか。")),
    page(st(LAD, "smile", pos="右"), say(LAD, "細かいことはいいの。")),
], extra_before=[sound("rain.ogg", loop=True)], extra_after=[sound("rain.ogg", stop=True)])

board_scene("RUT_H2_R6_TURN02_ACT3.txt", [
    page(st(HERO, pos="左"), say(HERO, "颯斗、千鳥を頼む。")),
    page(st(LAD, pos="右"), say(LAD, "任された。")),
])

two_in_room("RUT_H2_R6_TURN02_ACT4.txt", LAD, SISTER, None, [
    page(st(SISTER, pos="右"), say(SISTER, "関さんって、本当は真面目ですよね。")),
    page(st(LAD, "surprised", pos="左"), say(LAD, "それ、今日二回目。＠流行ってんの？")),
], rain=True)

board_scene("RUT_H2_R6_TURN02_ACT5.txt", [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "達成です。＠雨、やみました。")),
], extra_before=[cutin("白いカード達成"), flag("白カード", "達成", colour(LAD))])

two_in_room("RUT_H2_R6_TURN02_ANOTHER.txt", LAD, SISTER, "雨宿り：颯斗千鳥", [
    page(st(LAD, pos="左"), say(LAD, "雨宿り、長くなりそうだな。")),
    page(st(SISTER, pos="右"), say(SISTER, "兄さんのこと、みんな心配してくれてる。＠関さんも。")),
    page(st(LAD, "smile", "切替"), say(LAD, "あいつは放っとくと一人で全部背負うからな。")),
], rain=True, kotatsu=True)

turn_act("RUT_H2_R6_TURN03.txt", GIRL, turn_caption("６巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "晴臣くんと千鳥ちゃん、仲直りしたみたい。")),
], (2, 3, 4), WHITE, [
    page(st(GIRL, "smile", pos="左"), say(GIRL, "白いカード。＠よかった。")),
])

turn_act("RUT_H2_R6_TURN04.txt", PAL, turn_caption("６巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "朔也、ルールブックの件、そろそろ話すか。")),
], (1, 1, 1), BLACK, [
    page(st(PAL, pos="左"), say(PAL, "黒。＠『隠し事を全員の前で一つ』……ちょうどいい。")),
])

turn_act("RUT_H2_R6_TURN05.txt", SISTER, turn_caption("６巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "もう、怖くありません。")),
], (10, 10, 10), ROB, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "&DICE。＠関さん、一枚いただきます。")),
], victim=LAD)

turn_act("RUT_H2_R6_TURN06.txt", CRAB, turn_caption("６巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "あと一巡か。")),
], (3, 3, 5), WHITE, [
    page(st(CRAB, pos="左"), say(CRAB, "白いカード。")),
])

turn_act("RUT_H2_R6_TURN07.txt", JUNIOR, turn_caption("６巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "瀬尾さん、今夜、研究室に残れますか。")),
], (7, 7, 7), USE, [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "カードを使います。＠『夜更けまで、一緒に盤を片付ける』。")),
])

# A nine leads the hero to a night with Sakuya, and the route of the seventh round with it.
turn_act("RUT_H2_R6_TURN08.txt", HERO, turn_caption("６巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "７か９が出れば、カードを使える。")),
    page(st(JUNIOR, pos="右"), say(JUNIOR, "……待ってます。")),
], (9, 7, 9), USE, [
    page(st(HERO, pos="左"), say(HERO, "&DICE。＠朔也を指名。『夜更けまで、先生の本棚を整理する』。")),
    page(st(JUNIOR, "smile", pos="右"), say(JUNIOR, "……はい。＠六巡目、終わりですね。")),
])

two_in_room("RUT_H2_R6_TURN08_2[9]_ACT2.txt", HERO, JUNIOR, "夜更け：主人公朔也", [
    page(st(JUNIOR, pos="右"), say(JUNIOR, "夜更けですね。＠片付け、終わっちゃいました。")),
    page(st(HERO, pos="左"), say(HERO, "朔也。＠お前が一番、先生のことをわかってる気がする。")),
    page(st(JUNIOR, "smile", "切替"), say(JUNIOR, "わかりません。＠でも、わからないまま信じるのは得意です。")),
], tune="shadow.ogg", kotatsu=True)

board_scene("RUT_H2_R6_TURN08_2[9]_ACT3.txt", [
    page(st(LAD, "smile", pos="左"), say(LAD, "おはよう、徹夜組。＠七巡目、颯斗様が一位で始めるぜ。")),
    page(st(HERO, "smile", pos="右"), say(HERO, "……いつの間に。")),
], tune="board_game.ogg")
