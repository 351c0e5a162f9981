// Standing pictures: the per-conversation picture cache and the cross-fade of the two
// compositions (the pictures being left and the pictures being shown).
#include "conversation/stand_pictures.h"

#include "conversation/talk_player.h"
#include "platform/platform.h"
#include "stage/screen_effect.h"
#include "stage/stage_draw.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

int Saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int FindStand(const std::string& file) {
    const auto found = talkPlayer.pictureCache.find(file);
    return found != talkPlayer.pictureCache.end() ? found->second : LoadStand(file);
}

// The picture's centre line sits x offset right of the screen centre and its bottom edge
// y offset below the bottom of the screen.
void DrawStand(const StandEntry& stand, int shake) {
    const int picture = FindStand(stand.file);
    int width = 0;
    int height = 0;
    GetGraphSize(picture, &width, &height);
    const int x = CentredX(static_cast<long long>(stand.xOffset) + shake, width);
    const long long y = static_cast<long long>(stand.yOffset) - height + kScreenHeight;
    SetDrawBlendMode(kBlendAlpha, 255);
    if (stand.mirrored == 1) {
        DrawTurnGraph(x, Saturate(y), picture, TRUE);
    } else {
        DrawGraph(x, Saturate(y), picture, TRUE);
    }
}

// The sideways jitter of a running earthquake; the characters shake with the stage.
int QuakeShake() {
    const ScreenEffect* quake = FindScreenEffect(kEffectQuake);
    return quake != nullptr ? quake->x : 0;
}

} // namespace

int CentredX(long long offset, int width) {
    return Saturate(offset + kScreenWidth / 2 - width / 2);
}

int LoadStand(const std::string& file) {
    const std::string path = Utf8ToCp932(".\\graphic\\立ち絵\\") + file;
    const int picture = LoadGraph(path.c_str());
    talkPlayer.pictureCache[file] = picture;
    return picture;
}

void DrawStands(bool tint) {
    TalkPlayer& p = talkPlayer;
    const int shake = QuakeShake();
    // Both compositions start from the stage just drawn, so the stage stays still while
    // only the pictures cross-fade.
    GetDrawScreenGraph(0, 0, kScreenWidth, kScreenHeight, p.oldScreen);
    GetDrawScreenGraph(0, 0, kScreenWidth, kScreenHeight, p.newScreen);
    ClearDrawScreen();
    // The warm light falls on the characters only, not on the copied stage.
    if (tint) {
        SetDrawBright(250, 225, 200);
    } else {
        SetDrawBright(255, 255, 255);
    }
    const bool fading = p.fade < 1.0f;
    // The pictures stand in the map window: their feet are cut at its bottom edge, so
    // none shows in the black below when the message window is hidden. A new draw
    // target starts with its whole self as the draw area, hence the area after each.
    if (fading) {
        SetDrawScreen(p.oldScreen);
        SetDrawArea(0, 0, kScreenWidth, kMapWindowBottom);
        for (const StandEntry& stand : p.stands) {
            if (stand.act != StandAct::Appear) {
                DrawStand(stand, shake);
            }
        }
    }
    SetDrawScreen(p.newScreen);
    SetDrawArea(0, 0, kScreenWidth, kMapWindowBottom);
    for (const StandEntry& stand : p.stands) {
        if (stand.act != StandAct::Leave) {
            DrawStand(stand, shake);
        }
    }
    SetDrawScreen(kScreenBack);
    SetDrawBright(255, 255, 255);
    if (fading) {
        DrawGraph(0, 0, p.oldScreen, FALSE);
        SetDrawBlendMode(kBlendAlpha, static_cast<int>(p.fade * 255.0f));
    } else {
        SetDrawBlendMode(kBlendAlpha, 255);
    }
    DrawGraph(0, 0, p.newScreen, FALSE);
    SetDrawBlendMode(kBlendNone, 0);
}
