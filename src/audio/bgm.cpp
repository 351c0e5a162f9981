// The music player: requests become fade-outs, loads and starts, one level per tick.
#include "audio/bgm.h"

#include <algorithm>
#include <cstdio>

#include "persistence/records.h"
#include "platform/platform.h"

BgmPlayer bgmPlayer;

namespace {

// The music level of the configuration, kept inside the volume table whatever the file
// held.
int MusicVolume() {
    const int level = std::clamp<int>(configRecord.bgmVolume, 0, kVolumeLevelMax);
    return kBgmVolumeTable[level];
}

void UnloadTune() {
    StopSoundMem(bgmPlayer.handle);
    DeleteSoundMem(bgmPlayer.handle);
    bgmPlayer.handle = -1;
}

void StartRequestedTune() {
    BgmPlayer& bgm = bgmPlayer;
    char path[260];
    std::snprintf(path, sizeof path, ".\\bgm\\%s", bgm.current.c_str());
    bgm.handle = LoadSoundMem(path);
    bgm.level = bgm.startLevel;
    ApplyBgmVolume();
    PlaySoundMem(bgm.handle, (bgm.flags & kBgmLoop) != 0 ? kPlayLoop : kPlayBack, FALSE);
}

} // namespace

void ResetBgm() {
    bgmPlayer = BgmPlayer{};
}

void RequestBgm(const std::string& name, int flags) {
    BgmPlayer& bgm = bgmPlayer;
    if ((flags & kBgmRestart) != 0 && name == bgm.current) {
        // Forget the loaded tune so that the next tick reloads it from its beginning.
        bgm.current.clear();
    }
    bgm.requested = name;
    bgm.flags = flags;
    bgm.startLevel = (flags & kBgmMinimum) != 0 ? 0 : kBgmLevelMax;
}

void StopBgm() {
    bgmPlayer.requested.clear();
    bgmPlayer.flags = 0;
}

void BgmTick() {
    BgmPlayer& bgm = bgmPlayer;
    if (bgm.requested == bgm.current) {
        if (bgm.level < kBgmLevelMax) {
            bgm.level += 1;
            ApplyBgmVolume();
        }
        return;
    }
    if (bgm.level > 0) {
        bgm.level -= 1;
        ApplyBgmVolume();
        if (bgm.level > 0 && !bgm.current.empty()) {
            return; // the old tune is still fading out
        }
    }
    if (bgm.handle != -1) {
        UnloadTune();
    }
    bgm.current = bgm.requested;
    if (bgm.current.empty()) {
        return;
    }
    StartRequestedTune();
}

void ApplyBgmVolume() {
    if (bgmPlayer.handle == -1) {
        return;
    }
    ChangeVolumeSoundMem(MusicVolume() * bgmPlayer.level / kBgmLevelMax, bgmPlayer.handle);
}

void ShutdownBgm() {
    if (bgmPlayer.handle != -1) {
        UnloadTune();
    }
}
