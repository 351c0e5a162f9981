// Reading act scripts: tag lines, key lines and the words of each key.
#include "actscript/act_script.h"

#include "actscript/recollection.h"
#include "core/words.h"
#include "platform/numbers.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

namespace {

struct TagName {
    ActTag tag;
    const char* open;
    const char* close;
};

constexpr TagName kTags[] = {
    {ActTag::Act, "<ACT>", "</ACT>"},
    {ActTag::Balloon, "<BALOON>", "</BALOON>"},
    {ActTag::Effect, "<EFFECT>", "</EFFECT>"},
    {ActTag::Talk, "<TALK>", "</TALK>"},
    {ActTag::Wait, "<WAIT>", "</WAIT>"},
    {ActTag::Appear, "<APPEAR>", "</APPEAR>"},
    {ActTag::Leave, "<LEAVE>", "</LEAVE>"},
    {ActTag::Item, "<ITEM>", "</ITEM>"},
    {ActTag::Fade, "<FADE>", "</FADE>"},
    {ActTag::Camera, "<CAMERA>", "</CAMERA>"},
    {ActTag::Sound, "<SOUND>", "</SOUND>"},
    {ActTag::Bgm, "<BGM>", "</BGM>"},
    {ActTag::Dice, "<DICE>", "</DICE>"},
    {ActTag::CutIn, "<CUTIN>", "</CUTIN>"},
    {ActTag::Roulette, "<ROULETTE>", "</ROULETTE>"},
    {ActTag::Message, "<MESSAGE>", "</MESSAGE>"},
    {ActTag::Announce, "<ANNOUNCE>", "</ANNOUNCE>"},
    {ActTag::Flag, "<FLAG>", "</FLAG>"},
    {ActTag::Rule, "<RULE>", "</RULE>"},
    {ActTag::Branch, "<BRANCH>", "</BRANCH>"},
    {ActTag::Continue, "<CONTINUE>", "</CONTINUE>"},
};

// The "<ACT>" words: the order kind and the speed of the walking kinds.
struct OrderWord {
    const char* utf8;
    ActorOrderKind kind;
    int speed;
};

constexpr OrderWord kOrderWords[] = {
    {"歩く", ActorOrderKind::Walk, 2},  {"走る", ActorOrderKind::Walk, 4},
    {"飛ぶ", ActorOrderKind::Walk, 8},  {"後退", ActorOrderKind::BackOff, 2},
    {"向く", ActorOrderKind::Turn, 0},  {"位置", ActorOrderKind::Place, 0},
    {"待機", ActorOrderKind::Pause, 0}, {"ジャンプ", ActorOrderKind::Hop, 0},
};

constexpr Word kControlWords[] = {{"操作", 1}, {"自動", 2}};

constexpr Word kItemWords[] = {
    {"セット", kItemSet}, {"削除", kItemRemove}, {"カルネラ１", 10},
    {"カルネラ２", 11},   {"炬燵", 20},
};

constexpr Word kEffectWords[] = {{"暗転", 1}, {"点灯", 2}, {"点滅", 3}, {"地震", 4}};
constexpr Word kEffectStateWords[] = {{"開始", kEffectStart}, {"終了", kEffectEnd}};

constexpr Word kFadeWords[] = {
    {"フェードイン（遅）", 1},
    {"フェードイン（早）", 2},
    {"フェードアウト（遅）", 3},
    {"フェードアウト（早）", 4},
    {"点滅", 5},
    {"点灯", 6},
    {"暗転", 7},
    {"明転", 8},
    {"フラッシュ（白）", 9},
    {"フラッシュ（赤）", 10},
};

constexpr Word kCameraWords[] = {{"移動", 0}, {"セット", 1}, {"追跡", 10}};

constexpr Word kAudioWords[] = {{"再生", kAudioPlay}, {"停止", kAudioStop}};
constexpr Word kBgmStateWords[] = {{"ループ", 4}, {"オーバーラップ", 2}, {"ミニマム", 8}};

constexpr Word kCutInWords[] = {
    {"ルールブック", 1},   {"ルーレット", 2},      {"砂時計（小）", 3},   {"砂時計（大）", 4},
    {"コイン取得", 5},     {"コイン遺失", 6},      {"白いカード取得", 7}, {"白いカード達成", 8},
    {"黒いカード取得", 9}, {"黒いカード達成", 10},
};

// The players by colour, numbered by PlayerIndex.
constexpr Word kColourWords[] = {
    {"橙", 0}, {"紫", 1}, {"黄", 2}, {"黄緑", 3}, {"紺", 4}, {"深緑", 5}, {"黒", 6}, {"白", 7},
};

// The same colours in the order of the roulette's segments.
constexpr Word kRouletteWords[] = {
    {"橙", 0}, {"紺", 1}, {"黒", 2}, {"黄", 3}, {"紫", 4}, {"深緑", 5}, {"白", 6}, {"黄緑", 7},
};

constexpr Word kCaptionWords[] = {{"キャプション", 0}, {"タイトル", 1}};

constexpr Word kFlagWords[] = {
    {"白カード", kFlagWhiteCard},     {"コイン", kFlagCoin},       {"ルール解放", kFlagRulesUnlock},
    {"スコア解放", kFlagScoreUnlock}, {"回想", kFlagRecollection},
};

// Gain is 1; the two other state words take away.
constexpr Word kFlagStateWords[] = {{"取得", 1}, {"達成", 0}, {"遺失", 0}};

constexpr Word kBalloonWords[] = {{"沈黙", 1}, {"驚き", 2}, {"疑問", 3}};

constexpr Word kWaitWords[] = {
    {"時間", kWaitTime},        {"行動", kWaitAction},   {"会話", kWaitTalk},
    {"効果音", kWaitSound},     {"カメラ", kWaitCamera}, {"ダイス", kWaitDice},
    {"カットイン", kWaitCutIn}, {"フェード", kWaitFade},
};

// The labels of the rule lines, numbered by their RuleFlag.
constexpr const char* kRuleLabels[] = {
    "GAME_RULE_MAIN_1",       "GAME_RULE_MAIN_2",        "GAME_RULE_MAIN_3",
    "GAME_RULE_DICE_BLACK_1", "GAME_RULE_DICE_BLACK_2",  "GAME_RULE_DICE_WHITE_1",
    "GAME_RULE_DICE_WHITE_2", "GAME_RULE_DICE_GET_1",    "GAME_RULE_DICE_PLAY_1A",
    "GAME_RULE_DICE_PLAY_1B", "GAME_RULE_DICE_PLAY_1C",  "GAME_RULE_DICE_PLAY_2",
    "GAME_RULE_DICE_PLAY_3",  "GAME_RULE_DICE_PLAY_4",   "GAME_RULE_DICE_PLAY_5",
    "GAME_RULE_DICE_PLAY_6",  "GAME_RULE_DICE_PLAY_7",   "GAME_RULE_DICE_PLAY_10",
    "GAME_RULE_DICE_PLAY_11", "GAME_RULE_DICE_COMPEL_1", "GAME_RULE_DICE_COMPEL_2",
    "GAME_RULE_DICE_LOST_1",  "GAME_RULE_DICE_ROB_1",
};

// Key lines follow the formatted-input rules: the key from the first byte, then any run
// of blanks and TABs (or none) around the equals sign, then the value. A word is at most
// 255 bytes and stops at the first blank.
// Numbers are scanned wide and saturated, so that no value in a script can overflow what
// the game does with it.
bool ScanInt(const char* line, const char* format, int* value) {
    long long scanned = 0;
    if (std::sscanf(line, format, &scanned) != 1) {
        return false;
    }
    *value = CheckedNumber(scanned);
    return true;
}

bool ScanWord(const char* line, const char* format, char* word) {
    return std::sscanf(line, format, word) == 1;
}

// Looks the word of a key line up in its table; a word outside the table sets nothing.
template <size_t N>
bool ScanWordIn(const char* line, const char* format, const Word (&table)[N], int* code) {
    char word[kActLineSize];
    if (!ScanWord(line, format, word)) {
        return false;
    }
    std::optional<int> found = FindWord(table, word);
    if (!found) {
        return false;
    }
    *code = *found;
    return true;
}

template <size_t N>
void ScanWordIn(const char* line, const char* format, const Word (&table)[N],
                std::optional<int>* code) {
    int value = 0;
    if (ScanWordIn(line, format, table, &value)) {
        *code = value;
    }
}

void ScanOptionalInt(const char* line, const char* format, std::optional<int>* value) {
    int read = 0;
    if (ScanInt(line, format, &read)) {
        *value = read;
    }
}

void ScanOptionalWord(const char* line, const char* format, std::optional<std::string>* value) {
    char word[kActLineSize];
    if (ScanWord(line, format, word)) {
        *value = word;
    }
}

// "<ACT>": the act line selects the kind and resets its fields; every other key goes to
// the kind selected when it is read, so keys before the act line are lost.
void ReadActOrderLine(const char* line, ActCommand* c) {
    char word[kActLineSize];
    if (ScanWord(line, "act\t= %255s", word)) {
        for (const OrderWord& w : kOrderWords) {
            if (IsWord(word, w.utf8)) {
                c->orderKind = w.kind;
                c->orderUid.reset();
                c->orderP1 = 0;
                c->orderP2 = 0;
                c->orderP3 = w.speed;
                if (w.kind == ActorOrderKind::Turn) {
                    c->orderP1 = -1;
                } else if (w.kind == ActorOrderKind::Place) {
                    c->orderP3 = -1;
                }
                return;
            }
        }
        return;
    }
    if (!c->orderKind) {
        return;
    }
    const ActorOrderKind kind = *c->orderKind;
    int value = 0;
    if (ScanInt(line, "uid\t= %lld", &value)) {
        c->orderUid = value;
    } else if (ScanInt(line, "mas_x\t= %lld", &value)) {
        if (OrderKindTakesKey(kind, "mas_x")) {
            c->orderP1 = value;
        }
    } else if (ScanInt(line, "mas_y\t= %lld", &value)) {
        if (OrderKindTakesKey(kind, "mas_y")) {
            c->orderP2 = value;
        }
    } else if (ScanInt(line, "face\t= %lld", &value)) {
        if (kind == ActorOrderKind::Turn) {
            c->orderP1 = value;
        } else if (kind == ActorOrderKind::Place) {
            c->orderP3 = value;
        }
    } else if (ScanInt(line, "time\t= %lld", &value)) {
        if (OrderKindTakesKey(kind, "time")) {
            c->orderP1 = value;
        }
    }
}

int RuleOfLabel(const char* label) {
    for (size_t i = 0; i < std::size(kRuleLabels); ++i) {
        if (std::strcmp(label, kRuleLabels[i]) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AddBranchEntry(std::vector<BranchEntry>* table, int number, const char* file) {
    for (const BranchEntry& entry : *table) {
        if (entry.number == number) {
            return;
        }
    }
    table->push_back({number, file});
}

// Reads the key lines of one block; false when the file ended before the closing line.
bool ReadKeyLines(ActTag tag, const char* closing, int file, ActCommand* c) {
    char line[kActLineSize];
    while (ReadActLine(file, line)) {
        if (std::strcmp(line, closing) == 0) {
            return true;
        }
        int value = 0;
        char word[kActLineSize];
        switch (tag) {
        case ActTag::Act:
            ReadActOrderLine(line, c);
            break;
        case ActTag::Appear:
            ScanOptionalWord(line, "name\t= %255s", &c->name);
            ScanWordIn(line, "type\t= %255s", kControlWords, &c->control);
            ScanOptionalInt(line, "uid\t= %lld", &c->uid);
            ScanOptionalInt(line, "mas_x\t= %lld", &c->masX);
            ScanOptionalInt(line, "mas_y\t= %lld", &c->masY);
            ScanInt(line, "size_x\t= %lld", &c->sizeX);
            ScanInt(line, "size_y\t= %lld", &c->sizeY);
            ScanOptionalInt(line, "face\t= %lld", &c->face);
            break;
        case ActTag::Leave:
            ScanOptionalInt(line, "uid\t= %lld", &c->uid);
            break;
        case ActTag::Item:
            ScanWordIn(line, "act\t= %255s", kItemWords, &c->itemAct);
            ScanInt(line, "index\t= %lld", &c->index);
            ScanOptionalInt(line, "uid\t= %lld", &c->uid);
            ScanOptionalInt(line, "mas_x\t= %lld", &c->masX);
            ScanOptionalInt(line, "mas_y\t= %lld", &c->masY);
            ScanInt(line, "slide\t= %lld", &c->slide);
            break;
        case ActTag::Effect:
            ScanWordIn(line, "type\t= %255s", kEffectWords, &c->effectKind);
            ScanWordIn(line, "state\t= %255s", kEffectStateWords, &c->effectState);
            break;
        case ActTag::Fade:
            ScanWordIn(line, "type\t= %255s", kFadeWords, &c->fadeType);
            break;
        case ActTag::Camera:
            ScanWordIn(line, "act\t= %255s", kCameraWords, &c->cameraAct);
            ScanInt(line, "pos_x\t= %lld", &c->posX);
            ScanInt(line, "pos_y\t= %lld", &c->posY);
            ScanOptionalInt(line, "mas_x\t= %lld", &c->masX);
            ScanOptionalInt(line, "mas_y\t= %lld", &c->masY);
            ScanInt(line, "time\t= %lld", &c->time);
            ScanOptionalInt(line, "uid\t= %lld", &c->uid);
            break;
        case ActTag::Sound:
            ScanWordIn(line, "act\t= %255s", kAudioWords, &c->audioAct);
            ScanOptionalWord(line, "file\t= %255s", &c->file);
            if (ScanWord(line, "loop\t= %255s", word)) {
                c->loop = IsWord(word, "あり");
            }
            break;
        case ActTag::Bgm:
            ScanWordIn(line, "act\t= %255s", kAudioWords, &c->audioAct);
            ScanOptionalWord(line, "file\t= %255s", &c->file);
            // Several state lines add up.
            if (ScanWordIn(line, "state\t= %255s", kBgmStateWords, &value)) {
                c->bgmFlags |= value;
            }
            break;
        case ActTag::Dice:
            if (ScanWord(line, "type\t= %255s", word)) {
                c->diceWord = IsWord(word, "操作")   ? kDiceWordOperate
                              : IsWord(word, "最後") ? kDiceWordLast
                                                     : kDiceWordOther;
            }
            ScanInt(line, "num1\t= %lld", &c->num1);
            ScanInt(line, "num2\t= %lld", &c->num2);
            ScanInt(line, "num3\t= %lld", &c->num3);
            break;
        case ActTag::CutIn:
            ScanWordIn(line, "type\t= %255s", kCutInWords, &c->cutInKind);
            break;
        case ActTag::Roulette:
            ScanWordIn(line, "stop\t= %255s", kRouletteWords, &c->stop);
            break;
        case ActTag::Message:
            ScanOptionalWord(line, "text\t= %255s", &c->text);
            ScanInt(line, "time\t= %lld", &c->time);
            ScanWordIn(line, "type\t= %255s", kCaptionWords, &c->captionKind);
            break;
        case ActTag::Announce:
            ScanOptionalWord(line, "text\t= %255s", &c->text);
            break;
        case ActTag::Flag:
            ScanWordIn(line, "type\t= %255s", kFlagWords, &c->flagType);
            if (ScanWordIn(line, "state\t= %255s", kFlagStateWords, &value)) {
                c->gain = value == 1;
            }
            ScanWordIn(line, "para\t= %255s", kColourWords, &c->para);
            ScanInt(line, "para2\t= %lld", &c->para2);
            if (ScanWord(line, "memory\t= %255s", word)) {
                c->memory = RecollectionSlotOfLabel(word).value_or(c->memory);
            }
            break;
        case ActTag::Rule:
            if (ScanWord(line, "label\t= %255s", word)) {
                int rule = RuleOfLabel(word);
                if (rule >= 0) {
                    c->rules.push_back(rule);
                }
            }
            break;
        case ActTag::Branch: {
            const bool isNum = ScanInt(line, "num\t= %lld", &value);
            if (isNum || ScanInt(line, "idx\t= %lld", &value)) {
                // The file line follows its selector directly; a selector without one is
                // dropped, and the closing line still closes the block.
                if (!ReadActLine(file, line)) {
                    return false;
                }
                if (std::strcmp(line, closing) == 0) {
                    return true;
                }
                if (ScanWord(line, "file\t= %255s", word)) {
                    AddBranchEntry(isNum ? &c->numTable : &c->idxTable, value, word);
                }
            }
            break;
        }
        case ActTag::Continue:
            ScanOptionalWord(line, "file\t= %255s", &c->file);
            break;
        case ActTag::Balloon:
            ScanWordIn(line, "type\t= %255s", kBalloonWords, &c->balloonKind);
            ScanOptionalInt(line, "uid\t= %lld", &c->uid);
            ScanInt(line, "nid\t= %lld", &c->nid);
            break;
        case ActTag::Wait:
            if (ScanWordIn(line, "type\t= %255s", kWaitWords, &c->wait.kind) &&
                c->wait.kind == kWaitAction) {
                c->wait.uid = -1;
            }
            ScanInt(line, "time\t= %lld", &c->wait.time);
            ScanInt(line, "uid\t= %lld", &c->wait.uid);
            break;
        case ActTag::Talk:
        case ActTag::None:
            break;
        }
    }
    return false;
}

const TagName* FindTag(ActTag tag) {
    for (const TagName& t : kTags) {
        if (t.tag == tag) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace

const char* ActTagOpening(ActTag tag) {
    const TagName* t = FindTag(tag);
    return t != nullptr ? t->open : "";
}

const char* ActTagClosing(ActTag tag) {
    const TagName* t = FindTag(tag);
    return t != nullptr ? t->close : "";
}

bool OrderKindTakesKey(ActorOrderKind kind, std::string_view key) {
    if (key == "uid") {
        return true;
    }
    if (key == "mas_x" || key == "mas_y") {
        return kind == ActorOrderKind::Walk || kind == ActorOrderKind::BackOff ||
               kind == ActorOrderKind::Place;
    }
    if (key == "face") {
        return kind == ActorOrderKind::Turn || kind == ActorOrderKind::Place;
    }
    return key == "time" && kind == ActorOrderKind::Pause;
}

ActTag ActTagOfLine(const char* line) {
    for (const TagName& t : kTags) {
        if (std::strcmp(line, t.open) == 0) {
            return t.tag;
        }
    }
    return ActTag::None;
}

bool IsActEndLine(const char* line) {
    return std::strcmp(line, "<EOF>") == 0;
}

bool ReadActLine(int file, char* line) {
    if (FileRead_gets(line, kActLineSize, file) == -1) {
        line[0] = '\0';
        return false;
    }
    return true;
}

ActCommand ReadActBlock(ActTag tag, int file, const WaitState& lastWait) {
    ActCommand c;
    c.tag = tag;
    c.wait = lastWait;
    switch (tag) {
    case ActTag::Item:
        c.uid = 0;
        c.masX = -1;
        c.masY = -1;
        break;
    case ActTag::Camera:
        c.masX = -1;
        c.masY = -1;
        break;
    case ActTag::Balloon:
        c.uid = -1;
        break;
    case ActTag::Message:
        c.time = 100;
        break;
    default:
        break;
    }
    c.endOfFile = !ReadKeyLines(tag, ActTagClosing(tag), file, &c);
    return c;
}

namespace {

// What a key's value must be for the reader to take it.
enum class KeyValue { Number, Text, Words, Order, Recollection, RuleLabel };

struct KeySpec {
    ActTag tag;
    const char* key;
    KeyValue value;
    std::span<const Word> words;
    bool required = false; // without it the runner drops the block (a fade ends at once)
};

constexpr KeySpec kKeySpecs[] = {
    {ActTag::Act, "act", KeyValue::Order, {}, true},
    {ActTag::Act, "uid", KeyValue::Number, {}, true},
    {ActTag::Act, "mas_x", KeyValue::Number, {}},
    {ActTag::Act, "mas_y", KeyValue::Number, {}},
    {ActTag::Act, "face", KeyValue::Number, {}},
    {ActTag::Act, "time", KeyValue::Number, {}},
    {ActTag::Appear, "name", KeyValue::Text, {}, true},
    {ActTag::Appear, "type", KeyValue::Words, kControlWords, true},
    {ActTag::Appear, "uid", KeyValue::Number, {}, true},
    {ActTag::Appear, "mas_x", KeyValue::Number, {}, true},
    {ActTag::Appear, "mas_y", KeyValue::Number, {}, true},
    {ActTag::Appear, "size_x", KeyValue::Number, {}},
    {ActTag::Appear, "size_y", KeyValue::Number, {}},
    {ActTag::Appear, "face", KeyValue::Number, {}, true},
    {ActTag::Leave, "uid", KeyValue::Number, {}, true},
    {ActTag::Item, "act", KeyValue::Words, kItemWords},
    {ActTag::Item, "index", KeyValue::Number, {}},
    {ActTag::Item, "uid", KeyValue::Number, {}},
    {ActTag::Item, "mas_x", KeyValue::Number, {}},
    {ActTag::Item, "mas_y", KeyValue::Number, {}},
    {ActTag::Item, "slide", KeyValue::Number, {}},
    {ActTag::Effect, "type", KeyValue::Words, kEffectWords, true},
    {ActTag::Effect, "state", KeyValue::Words, kEffectStateWords},
    {ActTag::Fade, "type", KeyValue::Words, kFadeWords, true},
    {ActTag::Camera, "act", KeyValue::Words, kCameraWords},
    {ActTag::Camera, "pos_x", KeyValue::Number, {}},
    {ActTag::Camera, "pos_y", KeyValue::Number, {}},
    {ActTag::Camera, "mas_x", KeyValue::Number, {}},
    {ActTag::Camera, "mas_y", KeyValue::Number, {}},
    {ActTag::Camera, "time", KeyValue::Number, {}},
    {ActTag::Camera, "uid", KeyValue::Number, {}},
    {ActTag::Sound, "act", KeyValue::Words, kAudioWords},
    {ActTag::Sound, "file", KeyValue::Text, {}},
    {ActTag::Sound, "loop", KeyValue::Text, {}},
    {ActTag::Bgm, "act", KeyValue::Words, kAudioWords},
    {ActTag::Bgm, "file", KeyValue::Text, {}},
    {ActTag::Bgm, "state", KeyValue::Words, kBgmStateWords},
    {ActTag::Dice, "type", KeyValue::Text, {}},
    {ActTag::Dice, "num1", KeyValue::Number, {}},
    {ActTag::Dice, "num2", KeyValue::Number, {}},
    {ActTag::Dice, "num3", KeyValue::Number, {}},
    {ActTag::CutIn, "type", KeyValue::Words, kCutInWords, true},
    {ActTag::Roulette, "stop", KeyValue::Words, kRouletteWords},
    {ActTag::Message, "text", KeyValue::Text, {}, true},
    {ActTag::Message, "time", KeyValue::Number, {}},
    {ActTag::Message, "type", KeyValue::Words, kCaptionWords},
    {ActTag::Announce, "text", KeyValue::Text, {}, true},
    {ActTag::Flag, "type", KeyValue::Words, kFlagWords, true},
    {ActTag::Flag, "state", KeyValue::Words, kFlagStateWords},
    {ActTag::Flag, "para", KeyValue::Words, kColourWords},
    {ActTag::Flag, "para2", KeyValue::Number, {}},
    {ActTag::Flag, "memory", KeyValue::Recollection, {}},
    {ActTag::Rule, "label", KeyValue::RuleLabel, {}},
    {ActTag::Branch, "num", KeyValue::Number, {}},
    {ActTag::Branch, "idx", KeyValue::Number, {}},
    {ActTag::Branch, "file", KeyValue::Text, {}},
    {ActTag::Continue, "file", KeyValue::Text, {}, true},
    {ActTag::Balloon, "type", KeyValue::Words, kBalloonWords},
    {ActTag::Balloon, "uid", KeyValue::Number, {}},
    {ActTag::Balloon, "nid", KeyValue::Number, {}},
    {ActTag::Wait, "type", KeyValue::Words, kWaitWords},
    {ActTag::Wait, "time", KeyValue::Number, {}},
    {ActTag::Wait, "uid", KeyValue::Number, {}},
};

std::optional<int> OrderKindOfWord(const char* word) {
    for (const OrderWord& w : kOrderWords) {
        if (IsWord(word, w.utf8)) {
            return static_cast<int>(w.kind);
        }
    }
    return std::nullopt;
}

bool ValueFits(const KeySpec& spec, const char* line, int* wordCode) {
    const std::string format = std::string(spec.key) + "\t= ";
    int number = 0;
    char word[kActLineSize];
    if (spec.value == KeyValue::Number) {
        return ScanInt(line, (format + "%lld").c_str(), &number);
    }
    if (!ScanWord(line, (format + "%255s").c_str(), word)) {
        return false;
    }
    switch (spec.value) {
    case KeyValue::Words:
    case KeyValue::Order: {
        const std::optional<int> code =
            spec.value == KeyValue::Order ? OrderKindOfWord(word) : FindWord(spec.words, word);
        if (code && wordCode != nullptr) {
            *wordCode = *code;
        }
        return code.has_value();
    }
    case KeyValue::Recollection:
        return RecollectionSlotOfLabel(word).has_value();
    case KeyValue::RuleLabel:
        return RuleOfLabel(word) >= 0;
    case KeyValue::Number:
    case KeyValue::Text:
        break;
    }
    return true;
}

} // namespace

std::vector<std::string> ActKeysOf(ActTag tag) {
    std::vector<std::string> keys;
    for (const KeySpec& spec : kKeySpecs) {
        if (spec.tag == tag) {
            keys.emplace_back(spec.key);
        }
    }
    return keys;
}

std::vector<std::string> ActRequiredKeysOf(ActTag tag) {
    std::vector<std::string> keys;
    for (const KeySpec& spec : kKeySpecs) {
        if (spec.tag == tag && spec.required) {
            keys.emplace_back(spec.key);
        }
    }
    return keys;
}

std::vector<std::string> ActWordsOf(ActTag tag, std::string_view key) {
    std::vector<std::string> words;
    for (const KeySpec& spec : kKeySpecs) {
        if (spec.tag != tag || spec.key != key) {
            continue;
        }
        if (spec.value == KeyValue::Order) {
            for (const OrderWord& w : kOrderWords) {
                words.emplace_back(w.utf8);
            }
        }
        for (const Word& w : spec.words) {
            words.emplace_back(w.utf8);
        }
    }
    return words;
}

ActKeyLine CheckActKeyLine(ActTag tag, const char* line, int* wordCode) {
    // The key is read from the first byte up to a blank or the equals sign.
    const size_t length = std::strcspn(line, " \t=");
    for (const KeySpec& spec : kKeySpecs) {
        if (spec.tag == tag && std::strlen(spec.key) == length &&
            std::strncmp(spec.key, line, length) == 0) {
            return ValueFits(spec, line, wordCode) ? ActKeyLine::Read : ActKeyLine::BadValue;
        }
    }
    return ActKeyLine::UnknownKey;
}
