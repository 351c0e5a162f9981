// The dice roll: the choice of the candidate (at random, by the button's timing or by the
// player's pick), the rolling animation, and the result written into the play-through.
#include "effects/dice_roll.h"

#include "audio/se.h"
#include "core/input.h"
#include "core/story_position.h"
#include "effects/presentation.h"
#include "persistence/game_state.h"
#include "persistence/settings.h"
#include "platform/platform.h"
#include "ui/auto_mode.h"
#include "ui/choice_menu.h"
#include "ui/menu_look.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSoundTick = 200;  // the dice sound; from here a click ends the roll
constexpr int kEndTick = 800;    // the roll ends by itself here
constexpr int kRollSpacing = 40; // ticks between the four rolling pictures
constexpr int kRollFadeRate = 6; // alpha per tick of each rolling picture
constexpr int kPictureX = 272;
constexpr int kPictureY = 172;

// The ways of throwing; candidate i is thrown the i-th way.
constexpr const char* kThrowLabels[kDiceCandidates] = {"弱めに振る", "普通に振る", "強めに振る"};

DiceRoll dice;
// Asked at the start of each roll in a writer's run; empty otherwise.
std::function<int(const DiceRoll&)> diceChooser;

void LoadPictures() {
    for (int k = 0; k < kDiceRollPictures; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, ".\\graphic\\カットイン\\diceroll%02d.bmp", k);
        dice.rollPictures[k] = KeptPicture(Utf8ToCp932(name));
    }
    for (int i = 0; i < dice.count; ++i) {
        // A face below 1 has no picture; the roll still runs and writes its value.
        if (dice.faces[i] < 1) {
            continue;
        }
        char name[64];
        std::snprintf(name, sizeof name, ".\\graphic\\カットイン\\dice0%d.bmp", dice.faces[i] - 1);
        dice.facePictures[i] = KeptPicture(Utf8ToCp932(name));
    }
}

// The menu boxes: one button, or one box per candidate way of throwing.
std::vector<MenuBox> MenuBoxes(int phase) {
    if (phase == kDicePhaseButton) {
        return {MenuBox{280, 200, 400, 40}};
    }
    std::vector<MenuBox> boxes;
    for (int i = 0; i < dice.count; ++i) {
        boxes.push_back(MenuBox{220 + 60 * i, 200, 400, 40});
    }
    return boxes;
}

void StartRolling(int chosen) {
    dice.chosen = chosen;
    dice.phase = kDicePhaseRolling;
    dice.counter = 1;
}

// The result goes into the play-through: the face, the way of throwing, and the way for
// this round and turn in the dice record.
void WriteResult() {
    gameState.lastDiceResult = dice.faces[dice.chosen];
    gameState.lastDiceChoice = dice.chosen;
    const int round = RoundOf(gameState.chapter);
    const int turn = gameState.turn;
    if (round >= 0 && round < kDiceRounds && turn >= 0 && turn < kDiceTurns) {
        gameState.diceRecord[round][turn] = dice.chosen;
    }
}

void ReleaseDiceRoll() {
    dice.active = false;
    // The pictures stay kept for the next roll.
    std::fill(std::begin(dice.rollPictures), std::end(dice.rollPictures), -1);
    std::fill(std::begin(dice.facePictures), std::end(dice.facePictures), -1);
    DeleteFontToHandle(dice.largeFont);
    DeleteFontToHandle(dice.smallFont);
    dice.largeFont = -1;
    dice.smallFont = -1;
}

void EndDiceRoll() {
    WriteResult();
    ReleaseDiceRoll();
}

// Auto mode waits as long on the dice as on a page without text: before it throws for
// the player, and once the result is fully shown.
int AutoDiceWait() {
    return AutoWaitTicks(0, playerSettings.autoSpeed);
}

// Auto mode presses the button, or picks "普通に振る" (the only way when there is one),
// once the roll has waited its time.
void ThrowForThePlayer() {
    if (!autoMode.on || !choiceMenu.open || choiceMenu.state != kMenuChoosing ||
        dice.counter < AutoDiceWait()) {
        return;
    }
    MenuChoose(dice.phase == kDicePhaseButton ? 0 : std::min(1, dice.count - 1));
}

void UpdateRolling(const InputState& input) {
    if (dice.counter == kSoundTick) {
        PlaySe(Utf8ToCp932(".\\sound\\DiceB11(WEB WAVE LIB 音と声のonline素材集).wav").c_str(),
               false);
    }
    const bool autoDone = autoMode.on && dice.counter >= kDiceResultShownTick + AutoDiceWait();
    const bool asked = input.mouseLeft == KeyState::Pressed || input.enter == KeyState::Pressed ||
                       IsDown(input.ctrl) || dice.mode == kDiceButtonHidden || autoDone;
    if (dice.counter >= kEndTick || (dice.counter >= kSoundTick && asked)) {
        EndDiceRoll();
        return;
    }
    dice.counter += 1;
}

void DrawCentred(const std::string& text, int y, unsigned colour, int font) {
    const int width = GetDrawStringWidthToHandle(text.c_str(), static_cast<int>(text.size()), font);
    DrawStringToHandle(400 - width / 2, y, text.c_str(), colour, font);
}

// A menu box with its frame and label: the frame white while the menu marks the box, the
// label white while the box is under the mouse or chosen.
void DrawMenuBox(int i, int top, const char* utf8Label) {
    DrawBox(200, top, 600, top + 40, kMenuBlack, TRUE);
    DrawBox(200, top, 600, top + 40, MenuFramesBox(i) ? kMenuWhite : kMenuGrey, FALSE);
    const unsigned colour = choiceMenu.index == i ? kMenuWhite : kMenuGrey;
    DrawCentred(Utf8ToCp932(utf8Label), top + 8, colour, dice.largeFont);
}

void DrawRedBand(int top, const char* utf8Text) {
    DrawBox(0, top, 800, top + 20, kMenuBandRed, TRUE);
    DrawCentred(Utf8ToCp932(utf8Text), top + 2, kMenuWhite, dice.smallFont);
}

void DrawRolling() {
    DrawBand();
    for (int k = 0; k < kDiceRollPictures; ++k) {
        const int alpha = (dice.counter - kRollSpacing * k) * kRollFadeRate;
        if (alpha >= 0) {
            SetDrawBlendMode(kBlendAlpha, std::min(alpha, 255));
            DrawGraph(kPictureX, kPictureY, dice.rollPictures[k], TRUE);
        }
    }
    if (dice.mode != kDiceButtonHidden) {
        const int alpha = std::min(2 * (dice.counter - kDiceResultFromTick), 255);
        if (alpha > 0) {
            SetDrawBlendMode(kBlendAlpha, alpha);
            DrawGraph(kPictureX, kPictureY, dice.facePictures[dice.chosen], TRUE);
        }
    }
    DrawBandEdges();
}

} // namespace

void CloseDiceRoll() {
    ReleaseDiceRoll();
}

void StartDiceRoll(int num3, int num2, int mode, int num1) {
    // A roll started over a running one replaces it, without its result, and frees its
    // pictures and fonts.
    if (dice.active) {
        ReleaseDiceRoll();
    }
    dice.active = true;
    dice.phase = kDicePhaseButton;
    dice.counter = 0;
    dice.mode = mode;
    dice.faces[0] = num1;
    dice.faces[1] = num2;
    dice.faces[2] = num3;
    dice.chosen = 0;
    dice.count = DiceCandidateCount(num2, num3);
    LoadPictures();
    const std::string face = Utf8ToCp932("ＭＳ 明朝");
    dice.largeFont = CreateFontToHandle(face.c_str(), 24, 2, kFontAntialiased);
    dice.smallFont = CreateFontToHandle(face.c_str(), 16, 2, kFontAntialiased);
    if (const int forced = diceChooser ? diceChooser(dice) : -1;
        forced >= 0 && forced < dice.count) {
        dice.phase = kDicePhaseRolling;
        dice.chosen = forced;
    } else if (mode == kDiceButton || mode == kDiceButtonHidden) {
        MenuOpen(MenuBoxes(kDicePhaseButton), false);
    } else if (mode == kDiceChoice) {
        dice.phase = kDicePhaseChoice;
        MenuOpen(MenuBoxes(kDicePhaseChoice), false);
    } else {
        // Random, and any mode that has no menu: a roll waiting for a menu that never
        // opens would hold the act for ever.
        dice.phase = kDicePhaseRolling;
        dice.chosen = GetRand(300) % dice.count;
    }
}

void UpdateDiceRoll(const InputState& input) {
    if (!dice.active) {
        return;
    }
    const bool chosen = !choiceMenu.open && choiceMenu.index != -1;
    if (dice.phase != kDicePhaseRolling) {
        ThrowForThePlayer();
    }
    switch (dice.phase) {
    case kDicePhaseButton:
        if (chosen) {
            // The result hangs on the tick at which the menu closed.
            StartRolling(dice.counter % dice.count);
        } else {
            dice.counter += 1;
        }
        break;
    case kDicePhaseChoice:
        if (chosen && choiceMenu.index < dice.count) {
            StartRolling(choiceMenu.index);
        } else {
            dice.counter += 1;
        }
        break;
    default:
        UpdateRolling(input);
        break;
    }
}

void DrawDiceRoll() {
    if (!dice.active) {
        return;
    }
    switch (dice.phase) {
    case kDicePhaseButton:
        DrawRedBand(190, "ボタンを押したタイミングで出目が決まります。");
        DrawMenuBox(0, 280, "ダイスを振る");
        break;
    case kDicePhaseChoice:
        DrawRedBand(150, "ダイスの振り方を選んで下さい。");
        for (int i = 0; i < dice.count; ++i) {
            DrawMenuBox(i, 220 + 60 * i, kThrowLabels[i]);
        }
        break;
    default:
        DrawRolling();
        break;
    }
}

bool DiceRollActive() {
    return dice.active;
}

const DiceRoll& GetDiceRoll() {
    return dice;
}

int DiceCandidateCount(int num2, int num3) {
    if (num2 == -1) {
        return 1;
    }
    return num3 == -1 ? 2 : 3;
}

void SetDiceChooser(std::function<int(const DiceRoll& roll)> chooser) {
    diceChooser = std::move(chooser);
}

void ResetDiceRoll() {
    dice = DiceRoll{};
    diceChooser = nullptr;
    ForgetKeptPictures();
}
