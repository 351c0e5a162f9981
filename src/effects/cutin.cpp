// Cut-ins: each kind's pictures, its sound at once or ten ticks in, its length, and the
// count of torn black cards kept in the play-through.
#include "effects/cutin.h"

#include "audio/se.h"
#include "effects/presentation.h"
#include "persistence/game_state.h"
#include "platform/platform.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRuleBookTicks = 200; // the rule book ends in the update where counter is 200
constexpr int kCardTicks = 150;     // a card ends in the update where counter is 150
constexpr int kCardSoundTick = 10;  // a card's sound plays in its 11th update
constexpr int kFadeTicks = 10;      // the picture fades in and out over this many ticks

CutIn cutIn;

void LoadPicture(int slot, const char* utf8Name) {
    const std::string path = Utf8ToCp932(std::string(".\\graphic\\カットイン\\") + utf8Name);
    cutIn.pictures[slot] = LoadGraph(path.c_str());
}

void PlaySound(const char* utf8Path) {
    PlaySe(Utf8ToCp932(utf8Path).c_str(), false);
}

void DeletePictures() {
    for (int& picture : cutIn.pictures) {
        ReleasePicture(picture);
    }
}

void EndCutIn() {
    cutIn.active = false;
    DeletePictures();
}

bool IsCard(int kind) {
    return kind >= kCutInWhiteCardDrawn && kind <= kCutInBlackCardFulfilled;
}

// Ticks from the start to the end of a cut-in that shows a picture.
int Lifetime(int kind) {
    return kind == kCutInRuleBook ? kRuleBookTicks : kCardTicks;
}

} // namespace

void CloseCutIn() {
    EndCutIn();
}

void StartCutIn(int kind) {
    // The pictures of a cut-in that is replaced would otherwise never be freed.
    DeletePictures();
    cutIn.counter = 0;
    cutIn.active = true;
    cutIn.kind = kind;
    switch (kind) {
    case kCutInRuleBook:
        LoadPicture(0, "rule00.bmp");
        LoadPicture(1, "rule01.bmp");
        break;
    case kCutInHourglassSmall:
    case kCutInHourglassLarge:
        PlaySound(".\\sound\\ドア関係（音人）\\sei_ge_door_cl01.mp3");
        cutIn.active = false;
        break;
    case kCutInCoinGained:
        PlaySound(".\\sound\\A5_09284（コインが出る）.WAV");
        cutIn.active = false;
        break;
    case kCutInCoinLost:
        PlaySound(".\\sound\\A5_09285（割れるガラス瓶）.wav");
        cutIn.active = false;
        break;
    case kCutInWhiteCardDrawn:
        LoadPicture(0, "card_w.bmp");
        break;
    case kCutInWhiteCardFulfilled:
        LoadPicture(0, "card_wb.bmp");
        break;
    case kCutInBlackCardDrawn:
        LoadPicture(0, "card_b.bmp");
        break;
    case kCutInBlackCardFulfilled:
        LoadPicture(0, "card_bb.bmp");
        break;
    default:
        // The roulette kind and unknown kinds have nothing to show; ending them at once
        // keeps a cut-in wait after them from holding the act for ever.
        cutIn.active = false;
        break;
    }
}

void UpdateCutIn() {
    if (!cutIn.active) {
        return;
    }
    if (IsCard(cutIn.kind) && cutIn.counter == kCardSoundTick) {
        const bool drawn = cutIn.kind == kCutInWhiteCardDrawn || cutIn.kind == kCutInBlackCardDrawn;
        PlaySound(drawn ? ".\\sound\\A5_05168（ページをめくる）.WAV"
                        : ".\\sound\\A5_05170（やぶれる）.WAV");
    }
    if (cutIn.counter >= Lifetime(cutIn.kind)) {
        // The count may come from a damaged bookmark: it stops at the largest int.
        if (cutIn.kind == kCutInBlackCardFulfilled && gameState.cardsTorn < INT32_MAX) {
            gameState.cardsTorn += 1;
        }
        EndCutIn();
        return;
    }
    cutIn.counter += 1;
}

void DrawCutIn() {
    if (!cutIn.active) {
        return;
    }
    const int lifetime = Lifetime(cutIn.kind);
    // The rule book turns its page half way through.
    const int picture = cutIn.kind == kCutInRuleBook && cutIn.counter >= lifetime / 2
                            ? cutIn.pictures[1]
                            : cutIn.pictures[0];
    const int faded = std::min(cutIn.counter, lifetime - cutIn.counter);
    const int alpha = std::clamp(faded * 255 / kFadeTicks, 0, 255);
    SetDrawBlendMode(kBlendAlpha, alpha);
    DrawBand();
    DrawRotaGraph(400, 300, 1.0, 0.0, picture, TRUE);
    SetDrawBlendMode(kBlendNone, 0);
}

bool CutInActive() {
    return cutIn.active;
}

const CutIn& GetCutIn() {
    return cutIn;
}

void ResetCutIn() {
    cutIn = CutIn{};
}
