// The roulette: the same spin every time, fast for 200 ticks and slowing to rest by tick
// 1025; the colour where it stops comes only from the hand's base angle.
#include "effects/roulette.h"

#include "audio/se.h"
#include "core/input.h"
#include "effects/presentation.h"
#include "platform/platform.h"

#include <cmath>
#include <numbers>

namespace {

// The spin's constants are single-precision values widened to double: the hand must come
// to rest at the same angle (about 21.9 degrees into its sector) as it always has.
constexpr double kSpinStep = static_cast<float>(std::numbers::pi / 20); // per tick at full speed
constexpr double kFullTurn = static_cast<float>(2 * std::numbers::pi);
constexpr double kQuarterTurn = static_cast<float>(std::numbers::pi / 2);
constexpr double kSector = static_cast<float>(std::numbers::pi / 4);

constexpr int kFullSpeedTicks = 200; // ticks of full-speed spin
constexpr int kEndTick = 1500;       // the roulette ends by itself here
constexpr int kInputFromTick = 51;   // a click or Enter ends it from this tick
constexpr int kClickSpacing = 5;     // the click never sounds more often than this

Roulette roulette;

// The click sound sounds when the hand enters a new quarter turn; both values carry over
// from one roulette to the next.
int lastQuarter = -1;
int ticksSinceClick = 0;

void LoadPicture(int& handle, const char* utf8Name) {
    handle = KeptPicture(Utf8ToCp932(std::string(".\\graphic\\カットイン\\") + utf8Name));
}

void Spin(int n) {
    if (n < kFullSpeedTicks) {
        roulette.angle = n * kSpinStep;
    } else if (n < kRouletteRestTick) {
        roulette.angle += kFullTurn / (n - 160);
        if (roulette.angle > kFullTurn) {
            roulette.angle -= kFullTurn;
        }
    }
}

void Click() {
    const int quarter = static_cast<int>(std::trunc(roulette.angle / kQuarterTurn));
    if (quarter != lastQuarter) {
        lastQuarter = quarter;
        if (ticksSinceClick >= kClickSpacing) {
            PlaySe(Utf8ToCp932(".\\sound\\putting_a_jar（ソラト／瓶）.mp3").c_str(), false);
            ticksSinceClick = 0;
        }
    }
    ticksSinceClick += 1;
}

void EndRoulette() {
    roulette.active = false;
    // The pictures stay kept for the next roulette.
    for (int* handle : {&roulette.board, &roulette.hand, &roulette.top, &roulette.dark}) {
        *handle = -1;
    }
}

} // namespace

void CloseRoulette() {
    EndRoulette();
}

void StartRoulette(int stop) {
    // A roulette started over a running one would otherwise leave its pictures loaded.
    EndRoulette();
    roulette.angle = 0.0;
    roulette.counter = 0;
    roulette.active = true;
    roulette.stop = stop;
    LoadPicture(roulette.board, "roulette_bord.bmp");
    LoadPicture(roulette.hand, "roulette_hand.bmp");
    LoadPicture(roulette.top, "roulette_top.bmp");
    LoadPicture(roulette.dark, "roulette_dark.bmp");
}

void UpdateRoulette(const InputState& input) {
    if (!roulette.active) {
        return;
    }
    roulette.counter += 1;
    const int n = roulette.counter;
    Spin(n);
    Click();
    const bool asked = input.mouseLeft == KeyState::Pressed || input.enter == KeyState::Pressed;
    if (n >= kEndTick || (n >= kInputFromTick && asked)) {
        EndRoulette();
    }
}

double RouletteHandAngle() {
    return roulette.stop * kSector + roulette.angle;
}

void DrawRoulette() {
    if (!roulette.active) {
        return;
    }
    DrawBand();
    DrawGraph(272, 172, roulette.board, TRUE);
    DrawRotaGraph(400, 300, 1.0, RouletteHandAngle(), roulette.hand, TRUE, FALSE);
    DrawRotaGraph(400, 300, 1.0, 0.0, roulette.top, TRUE, FALSE);
    SetDrawBlendMode(kBlendAlpha, 128);
    DrawGraph(272, 172, roulette.dark, TRUE);
    if (255 - roulette.counter > 0) {
        SetDrawBlendMode(kBlendAlpha, 255 - roulette.counter);
        DrawBand();
    }
    DrawBandEdges();
}

bool RouletteActive() {
    return roulette.active;
}

const Roulette& GetRoulette() {
    return roulette;
}

void ResetRoulette() {
    roulette = Roulette{};
    ForgetKeptPictures();
    lastQuarter = -1;
    ticksSinceClick = 0;
}
