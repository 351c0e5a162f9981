// The forward driver: the game's own skip held and every reader's step taken at once, so
// an act reaches the line a writer wants to look at in a few frames.
#include "play/forward.h"

#include "conversation/talk_player.h"
#include "effects/dice_roll.h"
#include "effects/roulette.h"
#include "platform/backend.h"

#include <string>

namespace {

constexpr int kCtrlKey = 29;
constexpr int kEnterKey = 28;
// Where the dice's menus take a click: the button, and the first way of throwing.
constexpr int kDiceButtonY = 300;
constexpr int kDiceFirstChoiceY = 240;

struct Forward {
    RunnerLine target;
    bool driving = false;
    bool arrived = false;
    int arrivalFrame = -1;
};

Forward forward;

void Queue(const std::string& events) {
    std::string error;
    platform::QueueInput(events, &error);
}

bool AtTarget() {
    const RunnerLine at = CurrentRunnerLine();
    if (at.script != forward.target.script || at.line < forward.target.line) {
        return false;
    }
    // A conversation is read whole when it starts: its page that holds the line must show.
    const int page = PageOfLine(forward.target.line);
    return page < 0 || !talkPlayer.active || talkPlayer.pageIndex >= page;
}

} // namespace

void StartForward(const RunnerLine& target) {
    forward = Forward{target, true, false, -1};
}

bool ForwardFrame(int frame) {
    if (!forward.driving) {
        return false;
    }
    const std::string next = std::to_string(frame + 1);
    if (AtTarget()) {
        forward.driving = false;
        forward.arrived = true;
        forward.arrivalFrame = frame;
        Queue(next + " keyup " + std::to_string(kCtrlKey));
        return false;
    }
    Queue(next + " keydown " + std::to_string(kCtrlKey));
    const DiceRoll& dice = GetDiceRoll();
    if (dice.active && dice.phase == kDicePhaseButton) {
        Queue(next + " mouse 400 " + std::to_string(kDiceButtonY) + "\n" + next + " click left");
    } else if (dice.active && dice.phase == kDicePhaseChoice) {
        Queue(next + " mouse 400 " + std::to_string(kDiceFirstChoiceY) + "\n" + next +
              " click left");
    } else if ((talkPlayer.active || GetRoulette().active) && frame % 2 == 0) {
        Queue(next + " key " + std::to_string(kEnterKey));
    }
    return true;
}

bool ForwardArrived() {
    return forward.arrived;
}

int ForwardArrivalFrame() {
    return forward.arrivalFrame;
}
