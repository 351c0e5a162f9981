// Sound handles: loading, playing, stopping and the volume of each sound.
#include "platform/backend_internal.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace platform {
namespace {

// The volume 0..255 spans this many decibels, so that equal steps sound like equal
// steps; 0 itself is silence.
constexpr double kVolumeRangeDb = 50.0;

// An effect as it was decoded from a file's bytes.
struct KeptEffect {
    std::vector<unsigned char> file;
    std::shared_ptr<const Pcm> pcm;
    uint64_t lastLoad = 0;

    size_t Bytes() const { return file.size() + pcm->samples.size() * sizeof(int16_t); }
};

struct Sounds {
    std::set<int> handles;
    int nextHandle = 1;
    std::map<std::string, KeptEffect> kept; // by the path it was loaded from
    size_t keptBytes = 0;
    uint64_t loads = 0;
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

// The effect decoded from these very bytes at path, or null; a hit counts as a load.
std::shared_ptr<const Pcm> FindKeptEffect(const std::string& path,
                                          const std::vector<unsigned char>& file) {
    const auto found = sounds.kept.find(path);
    if (found == sounds.kept.end() || found->second.file != file) {
        return nullptr;
    }
    found->second.lastLoad = ++sounds.loads;
    return found->second.pcm;
}

// Keeps an effect decoded from file at path in place of what was kept for path, then
// lets go of the least recently loaded ones while more than kKeptEffectBytes are kept.
void KeepEffect(const std::string& path, std::vector<unsigned char> file,
                std::shared_ptr<const Pcm> pcm) {
    const auto old = sounds.kept.find(path);
    if (old != sounds.kept.end()) {
        sounds.keptBytes -= old->second.Bytes();
        sounds.kept.erase(old);
    }
    KeptEffect effect{std::move(file), std::move(pcm), ++sounds.loads};
    sounds.keptBytes += effect.Bytes();
    sounds.kept.emplace(path, std::move(effect));
    while (sounds.keptBytes > kKeptEffectBytes) {
        const auto oldest = std::min_element(
            sounds.kept.begin(), sounds.kept.end(),
            [](const auto& a, const auto& b) { return a.second.lastLoad < b.second.lastLoad; });
        sounds.keptBytes -= oldest->second.Bytes();
        sounds.kept.erase(oldest);
    }
}

// A voice for the file's bytes: an effect decoded whole (or found decoded from the same
// bytes before), anything longer streamed. False when the bytes are no sound, damaged,
// or over the limit of a sound held whole.
bool AddSound(int handle, const char* path, std::vector<unsigned char> bytes) {
    if (std::shared_ptr<const Pcm> kept = FindKeptEffect(path, bytes)) {
        return MixerAdd(handle, std::move(kept));
    }
    std::unique_ptr<SoundStream> stream = SoundStream::Open(std::move(bytes));
    if (stream == nullptr) {
        return false;
    }
    if (!HeldWhole(*stream)) {
        return MixerAdd(handle, std::move(stream));
    }
    bool overLimit = false;
    std::shared_ptr<const Pcm> pcm = DecodeWhole(*stream, &overLimit);
    if (overLimit) {
        ReportOverLimit(TracePath(path),
                        std::to_string(kMaxHeldSamples) + " samples in a sound decoded whole");
    }
    if (pcm == nullptr) {
        return false;
    }
    KeepEffect(path, stream->Bytes(), pcm);
    return MixerAdd(handle, std::move(pcm));
}

} // namespace

void ReleaseAllSounds() {
    MixerClear();
    sounds = Sounds{};
}

int LiveSounds() {
    return int(sounds.handles.size());
}

size_t KeptEffectBytes() {
    return sounds.keptBytes;
}

} // namespace platform

using platform::sounds;

int LoadSoundMem(const char* path) {
    int handle = -1;
    std::vector<unsigned char> bytes;
    if (ReadContentFile(path, &bytes) &&
        platform::AddSound(sounds.nextHandle, path, std::move(bytes))) {
        handle = sounds.nextHandle++;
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
