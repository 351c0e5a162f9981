// The sound-effect player: effects play from the list until the sweep finds them
// finished or a stop removes them.
#include "audio/se.h"

#include "persistence/records.h"
#include "platform/platform.h"

std::vector<SoundEffect> seList;

namespace {

// The effect volume, read when an effect starts: level / 10 of full volume, truncated.
int EffectVolume() {
    return configRecord.seVolume * 255 / kVolumeLevelMax;
}

void StopEntry(std::vector<SoundEffect>::iterator entry) {
    StopSoundMem(entry->handle);
    DeleteSoundMem(entry->handle);
    seList.erase(entry);
}

} // namespace

void PlaySe(const char* path, bool loop) {
    SoundEffect effect;
    effect.path = std::string(path).substr(0, kSePathMax);
    effect.handle = LoadSoundMem(path);
    ChangeVolumeSoundMem(EffectVolume(), effect.handle);
    PlaySoundMem(effect.handle, loop ? kPlayLoop : kPlayBack, TRUE);
    effect.active = true;
    seList.push_back(effect);
}

void SweepSe() {
    DecodeSoundsFoundAhead();
    // A sound that never loaded reports -1, not 0, so it stays until a stop. The entries
    // that stay move up over the finished ones in one pass, in list order.
    std::erase_if(seList, [](const SoundEffect& entry) {
        if (entry.active && CheckSoundMem(entry.handle) == 0) {
            DeleteSoundMem(entry.handle);
            return true;
        }
        return false;
    });
}

bool StopSeByPath(const char* path) {
    for (auto entry = seList.begin(); entry != seList.end(); ++entry) {
        if (entry->active && entry->path == path) {
            StopEntry(entry);
            return true;
        }
    }
    return false;
}

bool StopFirstSe() {
    for (auto entry = seList.begin(); entry != seList.end(); ++entry) {
        if (entry->active) {
            StopEntry(entry);
            return true;
        }
    }
    return false;
}

bool AnySePlaying() {
    for (const SoundEffect& effect : seList) {
        if (CheckSoundMem(effect.handle) == 1) {
            return true;
        }
    }
    return false;
}

bool SePlaying(const char* path) {
    for (const SoundEffect& effect : seList) {
        if (effect.active && effect.path == std::string(path).substr(0, kSePathMax) &&
            CheckSoundMem(effect.handle) == 1) {
            return true;
        }
    }
    return false;
}

void ClearSe() {
    for (const SoundEffect& effect : seList) {
        StopSoundMem(effect.handle);
        DeleteSoundMem(effect.handle);
    }
    seList.clear();
}

void ResetSe() {
    seList.clear();
}
