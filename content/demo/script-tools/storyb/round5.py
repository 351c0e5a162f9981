"""Round 5, route A (part 2): rain, an umbrella for two, and the hero's throw that keeps
the story on route A (a black card) or turns it to route C."""

from common import *  # noqa: F403

P = "RUT_A2_R5_"

write_act(OUT, P + "TURN01.txt", [
    caption("５巡目", title=True, time=160),
    *opening(SENIOR, turn_caption("５巡目", SENIOR), SEATS),
    sound("rain.ogg", loop=True),
    talk([
        page(st(SENIOR, pos="左"), say(SENIOR, "降ってきたわね。＠傘、持ってきた人？")),
        page(st(LAD, "smile", pos="右"), say(LAD, "天気予報を信じない主義でね。")),
        page(st(PAL, pos="右"), say(PAL, "それは主義じゃなくて怠慢だ。")),
    ]),
    sound("rain.ogg", stop=True),  # the conversation's end has stopped it already
    dice("操作", 4, 5, 3),
    outcome(WHITE, SENIOR),
    talk([page(st(SENIOR, "smile", "切替"), say(SENIOR, "白。＠……これは、最後まで取っておく。", balloon_kind="思案", pos="左"))]),
    walk(uid(SENIOR), -1, 0), wait("行動", uid=uid(SENIOR)),
    fade_to_black(fast=True),
])

board_turn(P + "TURN02.txt", LAD, turn_caption("５巡目", LAD), [
    page(st(LAD, pos="左"), say(LAD, "三角の印の者と組め、ってカード。＠誰が三角か、まだわからない。")),
], (1, 1, 1), BLACK, [
    page(st(LAD, "surprised", pos="左"), say(LAD, "黒。『全員、自分の印を丸か三角かバツか、自己申告する』。")),
    page(narrate("丸が五人、三角が二人。＠バツを名乗った者は、いなかった。")),
    page(st(CRAB, pos="右"), say(CRAB, "嘘つきが一人いるってことだな。")),
])

board_turn(P + "TURN03.txt", GIRL, turn_caption("５巡目", GIRL), [
    page(st(GIRL, pos="左"), say(GIRL, "蟹江くんを指名して、カードを使う。＠『嘘をついた人を当てる』。")),
    page(st(CRAB, "smile", pos="右"), say(CRAB, "俺に当てさせるのか。＠外したら俺が脱落だぞ。")),
], (9, 9, 9), USE, [
    page(st(CRAB, pos="右"), say(CRAB, "嘘つきは俺だ。＠バツは俺の印だよ。自分を当てても当たりは当たりだろ。")),
    page(st(GIRL, "surprised", pos="左"), say(GIRL, "……達成、でいいのかな。＠蟹江くん、なんでバツなの。")),
    page(say(CRAB, "さあな。＠先生に聞いてくれ。")),
])

board_turn(P + "TURN04.txt", PAL, turn_caption("５巡目", PAL), [
    page(st(PAL, pos="左"), say(PAL, "バツの意味、俺は見当がついてる。＠でも今は言わない。")),
    page(st(JUNIOR, pos="右"), say(JUNIOR, "鳴海さん……。")),
], (10, 10, 10), ROB, [
    page(st(PAL, "smile", pos="左"), say(PAL, "やっと１０。＠雨の日は運がいい。")),
], victim=CRAB)

board_turn(P + "TURN05.txt", SISTER, turn_caption("５巡目", SISTER), [
    page(st(SISTER, pos="左"), say(SISTER, "兄さんへの願い事、まだ決まらない。")),
    page(st(HERO, pos="右"), say(HERO, "急がなくていい。")),
], (6, 6, 6), LOSE, [
    page(st(SISTER, "sad", pos="左"), say(SISTER, "６……。＠雨のせいにしておきます。")),
])

# Iwao's black card sends him and Sayo out into the rain (seen from the students' room
# with the viewpoint option).
board_turn(P + "TURN06.txt", CRAB, turn_caption("５巡目", CRAB), [
    page(st(CRAB, pos="左"), say(CRAB, "黒、来い。＠今日はそういう日だ。")),
], (1, 1, 1), BLACK, [
    page(st(CRAB, "smile", pos="左"), say(CRAB, "来た。『購買まで行って、全員分の飲み物を買ってくる』。")),
    page(st(GIRL, pos="右"), say(GIRL, "この雨の中？＠……わたしも行く。一人じゃ持てないでしょ。")),
])

write_act(OUT, P + "TURN06_ACT2.txt", [
    *table(leaving=(CRAB, GIRL)),
    appear(chip(CRAB), uid(CRAB), 12, 15, face=0),
    appear(chip(GIRL), uid(GIRL), 13, 15, face=0),
    fade_out_of_black(),
    walk(uid(CRAB), 0, -2), walk(uid(GIRL), 0, -2), wait("行動", uid=-1),
    cutin("黒いカード達成"),
    talk([
        page(st(LAD, pos="左"), say(LAD, "おかえり……って、二人ともずぶ濡れじゃん。")),
        page(st(GIRL, "smile", pos="右"), say(GIRL, "傘、一本しかなかったの。＠蟹江くん、ほとんどわたしに差してくれて。")),
        page(st(CRAB, pos="右"), say(CRAB, "余計なことを言うな。＠ほら、全員分だ。黒は達成。")),
    ]),
    sound("rain.ogg", stop=True),
    fade_to_black(fast=True),
])

write_act(OUT, P + "TURN06_ANOTHER.txt", [
    bgm("evening.mp3", "ループ"),
    sound("rain.ogg", loop=True),
    appear(chip(CRAB), uid(CRAB), 4, 11, face=2),
    appear(chip(GIRL), uid(GIRL), 5, 11, face=2),
    fade_out_of_black(),
    caption("学生部屋の窓辺", time=120),
    flag("回想", memory="雨宿り：巌小夜"),
    talk([
        page(st(GIRL, pos="右"), say(GIRL, "少しだけ、雨宿りしていこう。＠ここなら誰も来ない。")),
        page(st(CRAB, pos="左"), say(CRAB, "飲み物がぬるくなる。")),
        page(st(GIRL, "sad", "切替"), say(GIRL, "バツの印のこと。＠わたし、意味を知ってる気がするの。")),
        page(say(GIRL, "先生がいなくなる前の日、＠蟹江くんだけ呼び出されてたでしょう。")),
        page(st(CRAB, "sad", "切替"), say(CRAB, "……見てたのか。", balloon_kind="思案", pos="左")),
        page(say(CRAB, "先生に言われたんだ。＠『ゲームが荒れたら、君が悪役になってくれ』って。")),
        page(st(GIRL, "normal", "切替"), say(GIRL, "だから黒ばっかり引きたがるんだ。＠損な役。")),
        page(st(CRAB, "smile", "切替"), say(CRAB, "損かどうかは七巡目に決まる。＠……晴臣には言うなよ。")),
        page(st(GIRL, "smile", "切替"), say(GIRL, "言わない。＠傘のお礼に。")),
    ]),
    sound("rain.ogg", stop=True),
    fade_to_black(),
])

board_turn(P + "TURN07.txt", JUNIOR, turn_caption("５巡目", JUNIOR), [
    page(st(JUNIOR, pos="左"), say(JUNIOR, "晴臣さんに言われたんです。＠点が低いなら、取り返せばいいって。")),
], (4, 3, 2), WHITE, [
    page(st(JUNIOR, "smile", pos="左"), say(JUNIOR, "白いカード。＠一歩だけ、前に出ました。")),
    page(st(PAL, "smile", pos="右"), say(PAL, "その調子だ、朔也。")),
])

# A black card keeps to route A; any other face turns to route C.
deciding_turn(P + "TURN08.txt", HERO, turn_caption("５巡目", HERO), [
    page(st(HERO, pos="左"), say(HERO, "巌、バツってのは何なんだ。＠小夜も何か知ってる顔をしてる。")),
    page(st(CRAB, pos="右"), say(CRAB, "振れよ、晴臣。＠答えが欲しけりゃ、盤に聞け。")),
], {
    1: (BLACK, [page(st(HERO, pos="左"), say(HERO, "黒。『次の巡目、席を替える。＠誰の隣に座るかは、カードを引いた者が決める』。")),
                page(st(SENIOR, "surprised", pos="右"), say(SENIOR, "席替え……。＠先生、そこまで決めてたのね。")),
                page(st(HERO, "normal", "切替"), say(HERO, "決めるのは俺だ。＠六巡目は、みんな今と違う席で。"))], []),
    4: (WHITE, [page(st(HERO, pos="左"), say(HERO, "白。＠『悪役を一人で立たせるな』……なんだ、これ。")),
                page(st(SISTER, "surprised", pos="右"), say(SISTER, "兄さん、それ、蟹江さんのことじゃない？"))], []),
    10: ((ROB, CRAB), [page(st(HERO, "smile", pos="左"), say(HERO, "１０。＠巌、カードを一枚もらうぞ。")),
                page(st(CRAB, "smile", pos="右"), say(CRAB, "持ってけ。＠悪役は奪われるのが仕事だ。"))],
         []),
})
