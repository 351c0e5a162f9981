// The act runner: reads the open script forward, carries out each block as soon as its
// closing line is read, and holds at waits.
#include "actscript/act_runner.h"

#include "actscript/flags.h"
#include "audio/bgm.h"
#include "audio/se.h"
#include "conversation/name_table.h"
#include "conversation/read_marks.h"
#include "conversation/talk_player.h"
#include "conversation/talk_script.h"
#include "core/input.h"
#include "core/words.h"
#include "effects/caption.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/fade.h"
#include "effects/roulette.h"
#include "persistence/game_state.h"
#include "platform/platform.h"
#include "stage/actors.h"
#include "stage/camera.h"
#include "stage/map_items.h"
#include "stage/screen_effect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

ActRunner runner;

// True while the wait in force still holds the script.
bool WaitHolds(const InputState& input) {
    switch (runner.wait.kind) {
    case kWaitTime:
        runner.wait.time -= 1;
        return runner.wait.time > 0;
    case kWaitAction:
        if (runner.wait.uid == -1) {
            return AnyActorOrderPending() || IsActorSliding(-1);
        }
        return HasPendingOrder(runner.wait.uid) || IsActorSliding(runner.wait.uid);
    case kWaitTalk:
        return talkPlayer.active;
    case kWaitSound:
        // Holding Ctrl skips the wait, stopping the oldest effect on the way.
        if (IsDown(input.ctrl)) {
            StopFirstSe();
            return false;
        }
        return AnySePlaying();
    case kWaitCamera:
        return CurrentCamera().framesLeft > 0;
    case kWaitDice:
        return DiceRollActive();
    case kWaitCutIn:
        return DiceRollActive() || RouletteActive() || CutInActive();
    case kWaitFade:
        return !CurrentFade().done;
    default:
        // A kind no wait word gives cannot hold the script.
        return false;
    }
}

std::string SoundPath(const std::string& file) {
    return ".\\sound\\" + file;
}

// The effects a script's text names for playing, each once, in the order named: the
// files of its "<SOUND>" blocks that play, and of its conversations' "<SE>" lines.
// Called on the mixer's loading thread, so that the frame that opens a script does not
// go through it; a name it gets wrong only costs that effect's first play its decoding.
std::vector<std::string> EffectsNamedIn(std::string_view text) {
    std::vector<std::string> paths;
    std::set<std::string> named;
    const auto name = [&](const char* file) {
        if (named.insert(file).second) {
            paths.push_back(SoundPath(file));
        }
    };
    bool inSound = false; // inside a "<SOUND>" block
    bool afterSe = false; // the line after "<SE>"
    std::string file;
    int act = kAudioPlay;
    char line[kActLineSize];
    char word[kActLineSize];
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        const size_t length = std::min({end, text.size(), size_t{kActLineSize - 1}});
        text.copy(line, length);
        line[length] = '\0';
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
        const bool isFile = ReadKeyWord(KeyValueOfLine(line, "file"), word) > 0;
        if (inSound) {
            int code = -1;
            if (std::strcmp(line, ActTagClosing(ActTag::Sound)) == 0) {
                if (act == kAudioPlay && !file.empty()) {
                    name(file.c_str());
                }
                inSound = false;
            } else if (isFile) {
                file = word;
            } else if (CheckActKeyLine(ActTag::Sound, line, &code) == ActKeyLine::Read &&
                       code != -1) {
                act = code;
            }
        } else if (afterSe) {
            if (isFile) {
                name(word);
            }
            afterSe = false;
        } else if (ActTagOfLine(line) == ActTag::Sound) {
            inSound = true;
            file.clear();
            act = kAudioPlay;
        } else {
            afterSe = TalkBlockOfLine(line) == TalkBlock::Sound;
        }
    }
    return paths;
}

void CarryOutItem(const ActCommand& c) {
    if (!c.itemAct) {
        return;
    }
    if (*c.itemAct == kItemSet) {
        AddItem(MapItem{c.index, *c.uid, *c.masX, *c.masY, c.slide});
    } else if (*c.itemAct == kItemRemove) {
        if (*c.uid != -1) {
            RemoveItemsByUid(*c.uid);
        } else {
            RemoveItemsOnCell(*c.masX, *c.masY);
        }
    } else {
        AddItemSet(*c.itemAct);
    }
}

void CarryOutSound(const ActCommand& c) {
    if (!c.file) {
        return;
    }
    const std::string path = SoundPath(*c.file);
    if (c.audioAct == kAudioPlay) {
        PlaySe(path.c_str(), c.loop);
    } else {
        StopSeByPath(path.c_str());
    }
}

void CarryOutBgm(const ActCommand& c) {
    if (c.audioAct == kAudioStop) {
        StopBgm();
    } else if (c.file) {
        RequestBgm(*c.file, c.bgmFlags);
    }
}

// The dice option of the play-through decides how an operated roll is decided.
int DiceMode(int diceWord) {
    if (diceWord == kDiceWordOperate) {
        return gameState.diceOption == 1 ? kDiceChoice : kDiceButton;
    }
    return diceWord == kDiceWordLast ? kDiceButtonHidden : kDiceRandom;
}

std::string WithNames(const std::string& text) {
    std::string replaced = text;
    ReplaceNames(replaced);
    return replaced;
}

// Carries out a block that neither waits nor jumps.
void CarryOut(const ActCommand& c) {
    switch (c.tag) {
    case ActTag::Act:
        // The uid is required after the act line; an order for no actor is dropped.
        if (c.orderKind && c.orderUid) {
            EnqueueOrder(ActorOrder{*c.orderKind, *c.orderUid, c.orderP1, c.orderP2, c.orderP3});
        }
        break;
    case ActTag::Appear:
        if (c.name && c.control && c.uid && c.masX && c.masY && c.face) {
            AppearActor(*c.uid, *c.control, c.sizeX, c.sizeY, *c.name, *c.masX, *c.masY, *c.face);
        }
        break;
    case ActTag::Leave:
        if (c.uid) {
            LeaveActor(*c.uid);
        }
        break;
    case ActTag::Balloon:
        SetBalloon(*c.uid, c.nid, c.balloonKind);
        break;
    case ActTag::Item:
        CarryOutItem(c);
        break;
    case ActTag::Effect:
        if (c.effectKind) {
            if (c.effectState == kEffectStart) {
                StartScreenEffect(*c.effectKind);
            } else {
                StopScreenEffect(*c.effectKind);
            }
        }
        break;
    case ActTag::Fade:
        StartFade(c.fadeType);
        break;
    case ActTag::Camera:
        // Following needs the actor's uid; the moves do not use it.
        if (c.masX != -1 || c.cameraAct != kCameraFollow || c.uid) {
            CameraCommand(c.cameraAct, c.posX, c.posY, *c.masX, *c.masY, c.time,
                          c.uid.value_or(-1));
        }
        break;
    case ActTag::Sound:
        CarryOutSound(c);
        break;
    case ActTag::Bgm:
        CarryOutBgm(c);
        break;
    case ActTag::Dice:
        StartDiceRoll(c.num3, c.num2, DiceMode(c.diceWord), c.num1);
        break;
    case ActTag::CutIn:
        if (c.cutInKind) {
            StartCutIn(*c.cutInKind);
        }
        break;
    case ActTag::Roulette:
        StartRoulette(c.stop);
        break;
    case ActTag::Message:
        if (c.text) {
            StartCaption(c.captionKind, c.time, WithNames(*c.text).c_str());
        }
        break;
    case ActTag::Announce:
        if (c.text) {
            StartAnnouncement(WithNames(*c.text).c_str());
        }
        break;
    case ActTag::Flag:
        ApplyFlag(c);
        break;
    case ActTag::Rule:
        ApplyRules(c.rules);
        break;
    case ActTag::Talk:
    case ActTag::Wait:
    case ActTag::Branch:
    case ActTag::Continue:
    case ActTag::None:
        break;
    }
}

// What reading one top-level line leads to.
enum class Step {
    Continue, // read the next line
    Hold,     // a wait or a jump: stop reading for this tick
    End,      // the script is over and closed
};

Step ReadTopLevelLine() {
    if (!ReadActLine(runner.file, runner.line) || IsActEndLine(runner.line)) {
        CloseActScript();
        return Step::End;
    }
    const ActTag tag = ActTagOfLine(runner.line);
    if (tag == ActTag::None) {
        return Step::Continue;
    }
    if (tag == ActTag::Talk) {
        // The conversation reads its own section, up to and including "</TALK>".
        SetTalkOrigin(runner.scriptName, runner.talks);
        runner.talks += 1;
        TalkStart(runner.file);
        return Step::Continue;
    }
    const ActCommand c = ReadActBlock(tag, runner.file, runner.wait);
    Step step = Step::Continue;
    if (tag == ActTag::Wait) {
        runner.wait = c.wait;
        runner.waiting = true;
        step = Step::Hold;
    } else if (tag == ActTag::Branch) {
        if (std::optional<std::string> next = SelectBranch(c.numTable, c.idxTable)) {
            OpenActScript(next->c_str());
            return Step::Hold;
        }
    } else if (tag == ActTag::Continue) {
        if (c.file) {
            OpenActScript(c.file->c_str());
            return Step::Hold;
        }
    } else {
        CarryOut(c);
    }
    // A file that ends inside a block closes the block and ends the script.
    if (c.endOfFile) {
        if (step == Step::Hold) {
            // The wait holds first; reading on after it finds the end.
            return step;
        }
        CloseActScript();
        return Step::End;
    }
    return step;
}

} // namespace

const ActRunner& GetActRunner() {
    return runner;
}

bool OpenActScript(const char* name) {
    CloseActScript();
    char path[260];
    std::snprintf(path, sizeof(path), "script\\%s", name);
    runner.file = FileRead_open(path, FALSE);
    if (runner.file == 0) {
        return false;
    }
    runner.script = name;
    runner.waiting = false;
    runner.open = true;
    runner.scriptName = name;
    runner.talks = 0;
    FindSoundsAheadIn(path, EffectsNamedIn);
    return true;
}

void CloseActScript() {
    if (runner.open) {
        FileRead_close(runner.file);
        runner.file = 0;
        runner.open = false;
    }
    runner.waiting = false;
}

bool ReadActScript() {
    for (;;) {
        switch (ReadTopLevelLine()) {
        case Step::Continue:
            break;
        case Step::Hold:
            // Also after a jump to a file that could not be opened: the act ends at the
            // next update.
            return true;
        case Step::End:
            return false;
        }
    }
}

bool UpdateActRunner(const InputState& input) {
    if (!runner.open) {
        return false;
    }
    if (runner.waiting) {
        if (WaitHolds(input)) {
            return true;
        }
        runner.waiting = false;
    }
    return ReadActScript();
}

void ResetActRunner() {
    runner = ActRunner{};
}
