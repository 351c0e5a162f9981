// Sound handles: loading, playing, stopping and the volume of each sound.
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

namespace platform {
namespace {

// The volume 0..255 spans this many decibels, so that equal steps sound like equal
// steps; 0 itself is silence.
constexpr double kVolumeRangeDb = 50.0;
// Sounds longer than this (music) are decoded on a thread of their own when the clock
// is real, so that loading them does not hold up a frame.
constexpr double kBackgroundDecodeSeconds = 5.0;

struct Decode {
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<std::atomic<bool>> done;
    std::thread thread;
};

struct Sounds {
    std::set<int> handles;
    int nextHandle = 1;
    std::vector<Decode> decodes;
};

Sounds sounds;

bool Exists(int handle) {
    return sounds.handles.count(handle) != 0;
}

float Gain(int volume) {
    if (volume <= 0) {
        return 0.0f;
    }
    if (volume >= 255) {
        return 1.0f;
    }
    return static_cast<float>(std::pow(10.0, (volume - 255) / 255.0 * kVolumeRangeDb / 20.0));
}

const char* PlayTypeName(int playType) {
    switch (playType) {
    case kPlayNormal:
        return "NORMAL";
    case kPlayLoop:
        return "LOOP";
    default:
        return "BACK";
    }
}

void JoinFinishedDecodes() {
    std::erase_if(sounds.decodes, [](Decode& decode) {
        if (!decode.done->load()) {
            return false;
        }
        decode.thread.join();
        return true;
    });
}

void DecodeInBackground(int handle, std::vector<unsigned char> bytes) {
    JoinFinishedDecodes();
    Decode decode;
    decode.cancel = std::make_shared<std::atomic<bool>>(false);
    decode.done = std::make_shared<std::atomic<bool>>(false);
    decode.thread =
        std::thread([handle, bytes = std::move(bytes), cancel = decode.cancel, done = decode.done] {
            MixerSetPcm(handle, DecodeSound(bytes, cancel.get()));
            done->store(true);
        });
    sounds.decodes.push_back(std::move(decode));
}

} // namespace

void ReleaseAllSounds() {
    for (Decode& decode : sounds.decodes) {
        decode.cancel->store(true);
        decode.thread.join();
    }
    MixerClear();
    sounds = Sounds{};
}

int LiveSounds() {
    return int(sounds.handles.size());
}

} // namespace platform

using platform::sounds;

int LoadSoundMem(const char* path) {
    int handle = -1;
    std::vector<unsigned char> bytes;
    double seconds = 0;
    if (ReadContentFile(path, &bytes) && platform::ProbeSound(bytes, &seconds)) {
        if (platform::ActiveBackend().realTime && seconds > platform::kBackgroundDecodeSeconds) {
            handle = sounds.nextHandle++;
            platform::MixerAdd(handle, nullptr);
            platform::DecodeInBackground(handle, std::move(bytes));
        } else if (auto pcm = platform::DecodeSound(bytes)) {
            handle = sounds.nextHandle++;
            platform::MixerAdd(handle, std::move(pcm));
        }
    }
    if (handle != -1) {
        sounds.handles.insert(handle);
    }
    platform::TraceCall("LoadSoundMem", {platform::TracePath(path)}, handle);
    return handle;
}

int PlaySoundMem(int handle, int playType, int topPosition) {
    platform::TraceCall("PlaySoundMem", {handle, platform::PlayTypeName(playType), topPosition});
    if (!platform::Exists(handle)) {
        return -1;
    }
    platform::MixerPlay(handle, playType == kPlayLoop, topPosition != FALSE);
    // A normal play returns only once the sound has ended.
    while (playType == kPlayNormal && platform::MixerPlaying(handle)) {
        platform::ActiveBackend().Sleep(platform::MixerRemainingMs(handle));
    }
    return 0;
}

int StopSoundMem(int handle) {
    platform::TraceCall("StopSoundMem", {handle});
    if (!platform::Exists(handle)) {
        return -1;
    }
    platform::MixerStop(handle);
    return 0;
}

int CheckSoundMem(int handle) {
    if (!platform::Exists(handle)) {
        return -1;
    }
    return platform::MixerPlaying(handle) ? 1 : 0;
}

int ChangeVolumeSoundMem(int volume, int handle) {
    platform::TraceCall("ChangeVolumeSoundMem", {volume, handle});
    if (!platform::Exists(handle)) {
        return -1;
    }
    platform::MixerSetGain(handle, platform::Gain(volume));
    return 0;
}

int DeleteSoundMem(int handle) {
    platform::TraceCall("DeleteSoundMem", {handle});
    if (!platform::Exists(handle)) {
        return -1;
    }
    platform::MixerRemove(handle);
    sounds.handles.erase(handle);
    return 0;
}
