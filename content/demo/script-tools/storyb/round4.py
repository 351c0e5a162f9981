"""Round 4, route A (part 1): the list of names, a blackout, and the hero's throw that
decides the way on."""

from common import *  # noqa: F403

P = "RUT_A1_R4_"

write_act(OUT, P + "TURN01.txt", [
    caption("４巡目", title=True, time=160),
    *opening(SENIOR, turn_caption("４巡目", SENIOR), SEATS),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "折り返しよ。＠ここから先は、一投ごとに順位が入れ替わる。")),
        page(st(LAD, pos="右"), say(LAD, "入れ替わる、か。＠……志乃さん、目が本気だ。")),
    ]),
    dice("操作", 7, 9, 7),
    rule("GAME_RULE_DICE_PLAY_1A", "GAME_RULE_DICE_PLAY_7"),
    outcome(USE, SENIOR),
    talk([
        page(st(SENIOR, "smile", "切替"), say(SENIOR, "颯斗くんを指名。＠『隠していることを一つ明かす』。")),
        page(st(LAD, "sad", "切替"), say(LAD, "……教授部屋の机の紙。＠八人の名前の横に、丸と三角と、バツがあった。")),
        page(st(CRAB, "surprised", "登場", pos="右"), say(CRAB, "バツ？＠誰の横だ。")),
        page(st(LAD, "normal", "登場", pos="右"),
             say(LAD, "……見えなかった。＠見たくなかったのかもしれない。")),
    ]),
    balloon("沈黙", nid=uid(LAD)),
    wait("時間", time=50),
    *[walk(uid(SENIOR), -1, 0), wait("行動", uid=uid(SENIOR))],
    fade_to_black(fast=True),
])

board_turn(P + "TURN02.txt", LAD, turn_caption("４巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "言っちまったら、少し楽になった。＠振るぞ。")),
    page(st(GIRL, pos="右"), say(GIRL, "颯斗くん、手、汗かいてる。")),
], (3, 5, 4), WHITE, [
    page(st(LAD, "smile", pos="左"), say(LAD, "白。＠……『三角の印の者と組め』だってさ。")),
    page(st(PAL, pos="右"), say(PAL, "カードまで、あの紙を知ってるみたいだな。")),
])

# Sayo robs the hero's card; the lights go out; a card lies on the board when they come back.
write_act(OUT, P + "TURN03.txt", [
    *opening(GIRL, turn_caption("４巡目", GIRL), SEATS),
    talk([
        page(st(GIRL, pos="左"), say(GIRL, "１０なら奪う、だったよね。＠相手を指名して、カードを一枚。")),
        page(st(HERO, pos="右"), say(HERO, "俺じゃないことを祈る。")),
    ]),
    dice("操作", 10, 10, 10),
    rule("GAME_RULE_DICE_ROB_1"),
    outcome(ROB, GIRL, HERO),
    talk([
        page(st(GIRL, "smile", pos="左"), say(GIRL, "ごめんね、晴臣くん。＠カード、一枚いただきます。")),
        page(st(HERO, "sad", pos="右"), say(HERO, "祈りは届かなかった。")),
    ]),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN03_ACT2.txt", [
    *table(),
    fade_out_of_black(fast=True),
    talk([page(st(JUNIOR, pos="左"), say(JUNIOR, "あの、窓の外……＠理学部棟の明かりが、端から消えていきます。"))]),
    effect("暗転"),
    sound("heartbeat.wav"),
    talk([
        page(narrate("研究室の蛍光灯が、音もなく落ちた。"), clear=True),
        page(say(SISTER, "兄さん、どこ！？"), onomato=onomatopoeia(5, "doki.bmp", num=3, inter=20, centre=(400, 260), size=(120, 120))),
        page(say(HERO, "動くな、千鳥。＠盤を倒すなよ、誰も。")),
    ]),
    sound("knock.wav"),
    wait("効果音"),
    talk([page(say(CRAB, "……今の、ノックか。＠廊下の奥、教授部屋のほうだ。"),
               onomato=onomatopoeia(5, state="終了"))]),
    fade_to_black(),
])

write_act(OUT, P + "TURN03_ACT3.txt", [
    bgm("shadow.ogg", "ループ", "ミニマム"),
    *table(),
    fade_out_of_black(),
    effect("暗転", "終了"),
    balloon("驚き"),
    wait("時間", time=40),
    talk([
        page(st(SENIOR, "surprised", pos="左"), say(SENIOR, "盤の真ん中に、カードが一枚。＠さっきまでなかった。")),
        page(st(PAL, pos="右"), say(PAL, "読むぞ。＠『七巡目が終わるまで、あの部屋の扉は叩かないこと』。")),
        page(st(GIRL, "sad", pos="右"), say(GIRL, "先生の字だ……。＠先生、近くにいるの？")),
        page(st(SENIOR, "normal", "切替"), say(SENIOR, "誰も動かなかった。＠わたしはずっと、扉の前を見てたもの。")),
        page(st(HERO, pos="右"), say(HERO, "なら、続けるしかない。＠叩くなと言われたら、振るだけだ。")),
    ]),
    fade_to_black(fast=True),
])

board_turn(P + "TURN04.txt", PAL, turn_caption("４巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "停電は理学部棟全体。＠カードを置けたのは、この部屋にいた誰かだ。")),
    page(st(CRAB, pos="右"), say(CRAB, "探偵ごっこは振ってからにしろ。")),
], (6, 6, 6), LOSE, [
    page(st(PAL, "angry", pos="左"), say(PAL, "また６か。＠推理の代償にしちゃ高い。")),
])

board_turn(P + "TURN05.txt", SISTER, turn_caption("４巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "さっきのカード、怖かったけど……＠ちょっと、安心もしました。")),
    page(st(HERO, pos="右"), say(HERO, "安心？")),
    page(st(SISTER, "smile", "切替"), say(SISTER, "先生、ちゃんとどこかで生きてるってことでしょう。")),
], (1, 1, 1), BLACK, [
    page(st(SISTER, "surprised", pos="左"), say(SISTER, "黒。『全員、一番会いたい人の名前を紙に書く』。")),
    page(narrate("八枚の紙が集められ、開かれた。＠七枚に、同じ名前が書いてあった。")),
    page(st(CRAB, pos="右"), say(CRAB, "残りの一枚は誰だ。＠……まあいい、聞かないでおく。")),
], extra=[rule("GAME_RULE_DICE_BLACK_1")])

board_turn(P + "TURN06.txt", CRAB, turn_caption("４巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "白紙で出したのは俺だよ。＠会いたい奴なんて、ここに全員いる。")),
    page(st(GIRL, "surprised", pos="右"), say(GIRL, "……蟹江くん、それずるい。")),
], (10, 10, 10), ROB, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "&DICE。＠奪う相手は……鳴海、悪いな。")),
    page(st(PAL, "angry", pos="右"), say(PAL, "なんで今日は俺ばっかりなんだ。")),
], victim=PAL)

board_turn(P + "TURN07.txt", JUNIOR, turn_caption("４巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "点数、僕が一番低いんです。＠このままだと、七巡目で……。")),
    page(st(SENIOR, pos="右"), say(SENIOR, "まだ三巡ある。＠朔也くん、顔を上げて。")),
], (2, 2, 3), WHITE, [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "白いカード。＠『晴臣と二人で、隣の部屋の戸締まりをする』……？")),
    page(st(HERO, pos="右"), say(HERO, "名指しかよ。＠行こう、朔也。")),
])

# The hero and Sakuya alone in the students' room.
scene(P + "TURN07_ACT2.txt", [(JUNIOR, 6, 10, 2), (HERO, 6, 13, 0)], [
    walk(uid(HERO), 0, -2), wait("行動", uid=uid(HERO)),
    flag("回想", memory="放課後：主人公朔也"),
    talk([
        page(st(JUNIOR, "sad", pos="右"), say(JUNIOR, "晴臣さん。＠戸締まりは、口実です。カードに書いてあったのは別のこと。")),
        page(st(HERO, pos="左"), say(HERO, "別のこと？")),
        page(say(JUNIOR, "『一番怖いことを、一人にだけ話す』。＠……僕、先生がいなくなった日、最後に会ってるんです。")),
        page(st(HERO, "surprised", "切替"), say(HERO, "なんで黙ってた。")),
        page(say(JUNIOR, "先生、笑ってたんです。＠『朔也君、私の答えはゲームの中に置いておく』って。")),
        page(say(JUNIOR, "止めればよかった。＠脱落するなら、僕がいちばんふさわしい。")),
        page(st(HERO, "normal", "切替"), say(HERO, "そういう理屈で脱落する奴はいない。＠点が低いなら、取り返せばいいだけだ。")),
        page(st(JUNIOR, "smile", "切替"), say(JUNIOR, "……はい。＠晴臣さんに話してよかった。")),
    ]),
    sound("footsteps.wav"),
], tune="evening.mp3", title="学生部屋")

scene(P + "TURN07_ACT3.txt", [(p, *SEATS[p]) for p in range(8) if p not in (HERO, JUNIOR)]
      + [(JUNIOR, 9, 15, 0), (HERO, 10, 15, 0)], [
    walk(uid(JUNIOR), 0, -2), walk(uid(HERO), 0, -2), wait("行動", uid=-1),
    cutin("白いカード達成"),
    flag("白カード", "達成", colour(JUNIOR)),
    flag("コイン", "取得", colour(JUNIOR), 2),
    talk([
        page(st(GIRL, pos="右"), say(GIRL, "おかえり。＠戸締まりにしては長かったね。")),
        page(st(JUNIOR, "smile", pos="左"), say(JUNIOR, "鍵が固かったんです。＠……カード、達成です。")),
        page(st(HERO, pos="左"), say(HERO, "次は俺の番だ。")),
    ]),
], tune="board_game.ogg", slow=False)

# The hero's throw decides the way on (a white card: another road). Two versions, by the
# quiet evening that came before this round.
AFTER_WHITE = [page(st(HERO, pos="左"), say(HERO, "白。＠『妹の願いを一つ叶える』……千鳥、何かあるか。")),
               page(st(SISTER, "surprised", pos="右"), say(SISTER, "え、急に言われても……。＠考えておく。ちゃんと考えておく。"))]
AFTER_GAIN = [page(st(HERO, "smile", pos="左"), say(HERO, "１０。＠取られたカード、取り返させてもらう。")),
              page(st(GIRL, "sad", pos="右"), say(GIRL, "わたしから、だよね……。＠どうぞ。"))]
AFTER_BLACK = [page(st(HERO, pos="左"), say(HERO, "黒。＠『全員で、先生の好きだった歌を思い出す』。")),
               page(st(CRAB, pos="右"), say(CRAB, "鼻歌しか聞いたことねえよ。")),
               page(st(SENIOR, "smile", pos="右"), say(SENIOR, "それでいいのよ。＠……ふん、ふふん。"))]
AFTER_LOSE = [page(st(HERO, "sad", pos="左"), say(HERO, "６。＠一点、落とした。")),
              page(st(CRAB, pos="右"), say(CRAB, "迷ってる奴の出目だな。"))]
AFTER_USE = [page(st(HERO, pos="左"), say(HERO, "８。使わなきゃならない。＠『盤を一周、黙って歩く』。")),
             page(narrate("晴臣は立ち上がり、机の周りをゆっくり一周した。＠誰も、何も言わなかった。"))]

deciding_turn(P + "TURN08_AB.txt", HERO, turn_caption("４巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "先生の答えは、ゲームの中。＠朔也の話を聞いて、なおさら降りられなくなった。")),
    page(st(GIRL, pos="右"), say(GIRL, "最後まで付き合うって言ったでしょ。＠ほら、振って。")),
], {3: (WHITE, AFTER_WHITE, []), 10: ((ROB, GIRL), AFTER_GAIN, []),
    1: (BLACK, AFTER_BLACK, [])})

deciding_turn(P + "TURN08_CD.txt", HERO, turn_caption("４巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "出目は平等、選ぶ手は平等じゃない。＠……誰の言葉だったかな。")),
    page(st(SENIOR, "sad", pos="右"), say(SENIOR, "さあ。＠晴臣くんの手番よ。")),
    page(st(SISTER, pos="右"), say(SISTER, "兄さん、変なところで考え込まないで。")),
], {2: (WHITE, AFTER_WHITE, []), 6: (LOSE, AFTER_LOSE, []), 8: (USE, AFTER_USE, [])})
