"""The last chapters of three routes: H (the seventh round with Chidori and Sakuya),
I (the seventh round of Hayato's gamble) and J (the sixth round that would not end)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.dirname(__file__))
from actscript import *  # noqa: E402,F403
from cast import *  # noqa: E402,F403
from board import *  # noqa: E402,F403


# --- Route H, part 3: the seventh round -----------------------------------------------------

turn_act("RUT_H3_R7_TURN01.txt", SENIOR, turn_caption("７巡目", SENIOR), [
    page(st(SENIOR, pos="左"), say(SENIOR, "七巡目。＠ここまで残ったこと、誇っていいわ。")),
    page(st(HERO, pos="右"), say(HERO, "脱落した二人の分まで、＠ちゃんと終わらせます。")),
], (2, 3, 5), WHITE, [
    page(st(SENIOR, "smile", pos="左"), say(SENIOR, "最後の白いカード。＠使う機会は、たぶんもう来ない。")),
])

turn_act("RUT_H3_R7_TURN02.txt", LAD, turn_caption("７巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "なあ晴臣。＠勝ったら、教授部屋に一番に入るのはお前だ。")),
], (10, 10, 10), ROB, [
    page(st(LAD, "smile", pos="左"), say(LAD, "&DICE。＠巌さんから奪ったカードは、お前の援護に使う。")),
], victim=CRAB)

turn_act("RUT_H3_R7_TURN03.txt", GIRL, turn_caption("７巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "晴臣くん、最近ずっと千鳥ちゃんと話してるね。")),
    page(st(HERO, pos="右"), say(HERO, "妹だよ。＠……このゲーム、あいつを巻き込んだのは俺だから。")),
], (6, 6, 6), LOSE, [
    page(st(GIRL, "sad", pos="左"), say(GIRL, "６。＠……うん、わかってる。")),
])

turn_act("RUT_H3_R7_TURN04.txt", PAL, turn_caption("７巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "朔也、約束は覚えてるな。")),
    page(st(JUNIOR, pos="右"), say(JUNIOR, "はい。＠最後まで、嘘はつかない。")),
], (9, 9, 7), USE, [
    page(st(PAL, "smile", pos="左"), say(PAL, "朔也を指名。＠『相手の一番の長所を、本人の前で言う』。")),
    page(st(JUNIOR, "surprised", pos="右"), say(JUNIOR, "鳴海さんの長所は……＠最後に必ず、誰かの味方をするところです。")),
])

board_scene("RUT_H3_R7_TURN04_ACT2.txt", [
    page(st(CRAB, pos="左"), say(CRAB, "カードが破れた。＠達成だな。")),
    page(st(PAL, "normal", pos="右"), say(PAL, "点は二人で分ける。＠それがルールだ。")),
], extra_before=[cutin("黒いカード達成")])

board_scene("RUT_H3_R7_TURN04_ACT3.txt", [
    page(st(SISTER, pos="左"), say(SISTER, "兄さん、次で私の番。＠……怖い。")),
    page(st(HERO, pos="右"), say(HERO, "振るのはお前だ。＠でも、出た目は一緒に受け取る。")),
], tune="lab_days.ogg")

board_scene("RUT_H3_R7_TURN04_ACT4.txt", [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "窓の外、暗くなってきましたね。")),
    page(st(SENIOR, pos="右"), say(SENIOR, "明かりをつけましょう。＠最後の四手番は、夜になる。")),
], extra_after=[
    # A moment of dark, then the lights come on at once and flicker into the night.
    fade("暗転"), wait("時間", time=20), fade("点灯"),
    effect("点灯"), wait("時間", time=40), effect("点灯", "終了"),
])

two_in_room("RUT_H3_R7_TURN04_ANOTHER.txt", PAL, JUNIOR, "約束：岳朔也", [
    page(st(PAL, pos="左"), say(PAL, "あのルールブックの最後のページ、＠結局、誰にも言わなかったな。")),
    page(st(JUNIOR, pos="右"), say(JUNIOR, "言わなくてよかったんだと思います。＠鍵の話を知ってたら、誰かが無理をした。")),
    page(st(PAL, "smile", "切替"), say(PAL, "約束だ、朔也。＠ゲームが終わったら、二人で先生を探しに行く。")),
    page(st(JUNIOR, "smile", "切替"), say(JUNIOR, "約束です。", balloon_kind="発話", pos="右")),
], rain=True)

turn_act("RUT_H3_R7_TURN05.txt", SISTER, turn_caption("７巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "振ります。")),
], (2, 4, 5), WHITE, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "白いカード。＠兄さんと二人で使うカード。")),
    page(st(HERO, "smile", pos="右"), say(HERO, "取っておけ。＠帰り道で使おう。")),
])

turn_act("RUT_H3_R7_TURN06.txt", CRAB, turn_caption("７巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "黒を全部破ったのは俺だけだ。＠最後くらい、白をくれ。")),
], (3, 3, 3), WHITE, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "……来たな。＠悪くない終わり方だ。")),
])

turn_act("RUT_H3_R7_TURN07.txt", JUNIOR, turn_caption("７巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "僕の番で、七巡目の手番はほとんど終わりです。")),
], (10, 10, 10), ROB, [
    page(st(JUNIOR, "smile", pos="左"), say(JUNIOR, "&DICE。＠……先生、僕、最後まで残りました。")),
], victim=CRAB)

room_scene("RUT_H3_R7_TURN07_ACT2.txt", [(HERO, 8, 9, 2), (SISTER, 9, 10, 2), (JUNIOR, 7, 10, 2)], [
    page(st(HERO, pos="左"), say(HERO, "鍵が、開いてる。")),
    page(narrate("机の上に、封筒が三通。＠晴臣へ、千鳥へ、朔也へ。")),
    page(st(SISTER, "sad", pos="右"), say(SISTER, "『兄を一人にしないでくれて、ありがとう』……＠先生、わたしのこと知ってたんだ。")),
    page(stand(stand_uid(JUNIOR), pic(JUNIOR, "sad"), "登場", pos_x=0),
         say(JUNIOR, "僕のには、『次の七巡は君が作れ』と。")),
    page(st(HERO, "smile", "切替"), say(HERO, "答えは、たぶん最初から盤の上にあったんだ。")),
], extra=[sound("knock.wav"), wait("効果音")])

two_in_room("RUT_H3_R7_TURN07_ANOTHER.txt", CRAB, JUNIOR, "夜更け：巌朔也", [
    page(st(CRAB, pos="左"), say(CRAB, "朔也、まだ残ってたのか。＠夜更けだぞ。")),
    page(st(JUNIOR, pos="右"), say(JUNIOR, "蟹江さんこそ。＠……黒いカードを集めてた理由、聞いてもいいですか。")),
    page(st(CRAB, "sad", "切替"), say(CRAB, "黒は全員へのカードだろ。＠一人で抱えれば、誰も傷つかないと思った。")),
    page(st(JUNIOR, "smile", "切替"), say(JUNIOR, "それ、全然だめな理屈です。＠でも、ありがとうございます。")),
], tune="shadow.ogg", kotatsu=True)

# --- Route I: Hayato's seventh round -------------------------------------------------------

turn_act("RUT_I1_R7_TURN01.txt", SENIOR, turn_caption("７巡目", SENIOR), [
    page(st(SENIOR, pos="左"), say(SENIOR, "颯斗くんが一位。＠誰も予想してなかったわね。")),
    page(st(LAD, "smile", pos="右"), say(LAD, "サイコロに好かれてるって言ったろ。")),
], (1, 1, 1), BLACK, [
    page(st(SENIOR, "angry", pos="左"), say(SENIOR, "黒。＠『全員、この一週間で一番後悔したことを言う』。")),
])

turn_act("RUT_I1_R7_TURN02.txt", LAD, turn_caption("７巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "……後悔してるのは、あの紙を黙ってたことだ。")),
    page(st(JUNIOR, "surprised", pos="右"), say(JUNIOR, "紙？")),
], (7, 9, 9), USE, [
    page(st(LAD, pos="左"), say(LAD, "カードを使う。＠『隠していることを一つ明かす』。自分に使う。")),
])

board_scene("RUT_I1_R7_TURN02_ACT2.txt", [
    page(st(LAD, pos="左"), say(LAD, "教授部屋に、俺たち八人の名前の書いた紙があった。＠志乃さんと二人で見た。")),
    page(st(PAL, "angry", pos="右"), say(PAL, "なんで今まで黙ってた。")),
    page(st(LAD, "sad", "切替"), say(LAD, "ゲームが歪むと思ったからだ。＠……今なら見に行ける。一緒に来るか、朔也。")),
])

room_scene("RUT_I1_R7_TURN02_ACT3.txt", [(LAD, 8, 8, 2), (JUNIOR, 9, 9, 2)], [
    page(st(JUNIOR, pos="右"), say(JUNIOR, "名前の横の印……。＠関さんのは、サイコロの１です。")),
    page(st(LAD, "surprised", pos="左"), say(LAD, "最初の黒か。＠先生、俺が黒を引くのまでお見通しかよ。")),
    page(st(JUNIOR, "smile", "切替"), say(JUNIOR, "僕のは１０です。＠……最後まで残る、って意味だったらいいな。")),
], extra=[camera("移動", pos=(32, -32), time=30), wait("カメラ")])

board_scene("RUT_I1_R7_TURN02_ACT4.txt", [
    page(st(LAD, pos="左"), say(LAD, "戻った。＠隠し事はもうない。")),
    page(st(SENIOR, "smile", pos="右"), say(SENIOR, "達成ね。＠カードは破れる。")),
], extra_before=[cutin("白いカード達成"), flag("白カード", "達成", colour(LAD))])

two_in_room("RUT_I1_R7_TURN02_ACT5.txt", LAD, JUNIOR, None, [
    page(st(LAD, pos="左"), say(LAD, "ちょっと休憩。＠朔也、お前は何で先生のゼミに来たんだ。")),
    page(st(JUNIOR, pos="右"), say(JUNIOR, "先生が、質問に質問で返す人だったからです。＠答えをくれない人のほうが、信じられた。")),
])

board_scene("RUT_I1_R7_TURN02_ACT6.txt", [
    page(st(GIRL, pos="左"), say(GIRL, "二人とも、遅いよ。＠次の手番が待ってる。")),
    page(st(LAD, "smile", pos="右"), say(LAD, "悪い悪い。", balloon_kind="発話", pos="右")),
], tune="board_game.ogg")

two_in_room("RUT_I1_R7_TURN02_ANOTHER.txt", LAD, JUNIOR, "約束：颯斗朔也", [
    page(st(JUNIOR, pos="右"), say(JUNIOR, "関さん。＠ゲームが終わったら、盤をどうしますか。")),
    page(st(LAD, "smile", pos="左"), say(LAD, "持って帰って、遊び倒す。＠お前も付き合え。約束な。")),
    page(st(JUNIOR, "smile", "切替"), say(JUNIOR, "……はい。約束です。")),
], kotatsu=True)

turn_act("RUT_I1_R7_TURN03.txt", GIRL, turn_caption("７巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "二人の顔、さっきより明るいね。")),
], (2, 5, 4), WHITE, [
    page(st(GIRL, "smile", pos="左"), say(GIRL, "白いカード。＠最後の一枚は、取っておこう。")),
])

turn_act("RUT_I1_R7_TURN04.txt", PAL, turn_caption("７巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "颯斗に追いつくには、１０で奪うしかない。")),
], (10, 10, 10), ROB, [
    page(st(PAL, pos="左"), say(PAL, "&DICE。＠……悪いな颯斗、一枚もらう。")),
], victim=LAD)

turn_act("RUT_I1_R7_TURN05.txt", SISTER, turn_caption("７巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "兄さん、今回は二位ですね。")),
    page(st(HERO, pos="右"), say(HERO, "いいんだ。＠颯斗が勝つところ、見てみたい。")),
], (3, 3, 2), WHITE, [
    page(st(SISTER, "smile", pos="左"), say(SISTER, "白。＠わたしも、最後まで残れた。")),
])

turn_act("RUT_I1_R7_TURN06.txt", CRAB, turn_caption("７巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "関が勝つなら、それも一興だ。")),
], (1, 1, 1), BLACK, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "最後の黒。＠『勝者に一言ずつ贈る』……おめでとう、颯斗。")),
])

turn_act("RUT_I1_R7_TURN07.txt", JUNIOR, turn_caption("７巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "最後の手番です。＠……振ります。")),
], (10, 10, 10), ROB, [
    page(st(JUNIOR, "smile", pos="左"), say(JUNIOR, "&DICE。＠七巡、終わりました。")),
    page(st(LAD, "smile", pos="右"), say(LAD, "終わったな。＠……楽しかった。")),
], victim=LAD)

# --- Route J: the sixth round, which never ends ---------------------------------------------

turn_act("RUT_J1_R6_TURN01.txt", SENIOR, turn_caption("６巡目", SENIOR), [
    page(st(SENIOR, "sad", pos="左"), say(SENIOR, "二人も脱落して、それでもゲームが終わらない。＠ルールでは、終わるはずなのに。")),
], (1, 1, 1), BLACK, [
    page(st(SENIOR, "angry", pos="左"), say(SENIOR, "黒……『椅子を一つ、空けておく』。＠誰のための椅子よ。")),
])

turn_act("RUT_J1_R6_TURN02.txt", LAD, turn_caption("６巡目", LAD), [
    page(st(LAD, "sad", pos="左"), say(LAD, "冗談が出てこねえ。")),
], (6, 6, 6), LOSE, [
    page(st(LAD, "sad", pos="左"), say(LAD, "６。＠点数が、減っていく音がする。")),
])

turn_act("RUT_J1_R6_TURN03.txt", GIRL, turn_caption("６巡目", GIRL), [
    page(st(GIRL, "sad", pos="左"), say(GIRL, "晴臣くん、やめようよ。＠もう遊びじゃない。")),
    page(st(HERO, "angry", pos="右"), say(HERO, "やめられないんだ。＠盤が、片付かない。")),
], (2, 2, 3), WHITE, [
    page(st(GIRL, "sad", pos="左"), say(GIRL, "白いカード。＠……『ゲームを終わらせる』って書いてある。使えない。")),
])

turn_act("RUT_J1_R6_TURN04.txt", PAL, turn_caption("６巡目", PAL), [
    page(st(PAL, "angry", pos="左"), say(PAL, "誰かが、盤の外からルールを足してる。")),
], (8, 8, 8), USE, [
    page(st(PAL, "angry", pos="左"), say(PAL, "８。使わなきゃならない。＠『窓の外を見ない』……なんだよ、それ。")),
])

turn_act("RUT_J1_R6_TURN05.txt", SISTER, turn_caption("６巡目", SISTER), [
    page(st(SISTER, "sad", pos="左"), say(SISTER, "兄さん、手が冷たい。")),
], (4, 4, 5), WHITE, [
    page(st(SISTER, "sad", pos="左"), say(SISTER, "白……＠何も書いてない、真っ白なカード。")),
])

turn_act("RUT_J1_R6_TURN06.txt", CRAB, turn_caption("６巡目", CRAB), [
    page(st(CRAB, "angry", pos="左"), say(CRAB, "俺が終わらせる。＠黒でも何でも来い。")),
], (1, 1, 1), BLACK, [
    page(st(CRAB, "surprised", pos="左"), say(CRAB, "黒……『九人目の手番を待つ』。", balloon_kind="叫び", pos="左")),
], extra=[effect("点滅"), wait("時間", time=60), effect("点滅", "終了")])

board_scene("RUT_J1_R6_TURN06_ACT2.txt", [
    page(narrate("九つ目の椅子が、きしんだ。")),
    page(st(JUNIOR, "surprised", pos="左"), say(JUNIOR, "……誰も、座ってないのに。")),
], extra_before=[effect("暗転"), sound("heartbeat.wav")],
   extra_after=[effect("暗転", "終了")])

board_scene("RUT_J1_R6_TURN06_ACT3.txt", [
    page(st(HERO, "angry", pos="左"), say(HERO, "先生、そこにいるんでしょう。＠出てきてください！")),
    page(narrate("答えの代わりに、サイコロが一つ、＠ひとりでに転がった。")),
], extra_after=[dice("最後", 10)])

board_scene("RUT_J1_R6_TURN06_ACT4.txt", [
    page(st(SENIOR, "sad", pos="左"), say(SENIOR, "出目は見えなかった。＠でも、何かが決まった。")),
    page(st(HERO, pos="右"), say(HERO, "……まだ、終わってない。")),
], extra_before=[fade("フラッシュ（赤）"), wait("フェード")])

two_in_room("RUT_J1_R6_TURN06_ANOTHER.txt", CRAB, SISTER, None, [
    page(st(SISTER, "sad", pos="右"), say(SISTER, "蟹江さん、九人目って、先生のことですよね。")),
    page(st(CRAB, "sad", pos="左"), say(CRAB, "たぶんな。＠あの人は、最初から盤の向こうに座ってた。")),
], tune="shadow.ogg", rain=True)

two_in_room("RUT_J1_R6_TURN06_ANOTHER_ACT2.txt", CRAB, SISTER, None, [
    page(st(CRAB, pos="左"), say(CRAB, "千鳥ちゃん、兄貴を連れて帰れ。＠今夜のうちに。")),
    page(st(SISTER, "angry", pos="右"), say(SISTER, "蟹江さんは？")),
    page(st(CRAB, "smile", "切替"), say(CRAB, "俺は残る。＠黒いカードは、俺の担当だ。")),
], tune="shadow.ogg")

two_in_room("RUT_J1_R6_TURN06_ANOTHER_ACT3.txt", SISTER, HERO, None, [
    page(st(SISTER, "sad", pos="左"), say(SISTER, "兄さん、帰ろう。")),
    page(st(HERO, "sad", pos="右"), say(HERO, "……千鳥。盤の音が、まだ聞こえるんだ。")),
], tune="shadow.ogg")
