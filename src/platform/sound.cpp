// Sound handles: loading, playing, stopping and the volume of each sound.
#include "platform/backend_internal.h"
#include "platform/host.h"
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

// Files larger than this (a tune of a minute or more) are read in pieces as they play,
// never held whole, so that the memory music takes does not grow with its length; smaller
// ones are read whole at once, and an effect among them is kept decoded. While an audio
// device plays, such an archive entry is opened on the mixer's loading thread (the first
// open of an entry derives its key, a few milliseconds of work). Only the entry's
// presence is known when its handle is given, so a large entry that proves to be no sound
// gives a handle that never plays. Without a device voices run on the clock from their
// exact length, so every file is opened at once; either way an entry is deciphered only
// as far as its decoder reads it.
constexpr uint64_t kStreamedBytes = uint64_t{1} << 20;

// What tells a file's versions apart without reading it: the host file (the loose file or
// the archive) as the file system gives it, and the entry within an archive.
struct FileStamp {
    std::string entry;
    uint64_t entrySize = 0;
    uint64_t size = 0;
    int64_t modified = 0;
    uint64_t id = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a located file; false when its host file cannot be looked at.
bool StampOf(const ContentFile& file, FileStamp* stamp) {
    HostFileInfo info;
    if (!StatHostPath(file.hostPath, &info)) {
        return false;
    }
    *stamp = {file.entry, file.size, info.size, info.modified, info.id};
    return true;
}

// An effect as it was decoded from a file.
struct KeptEffect {
    FileStamp file;
    std::shared_ptr<const Pcm> pcm;
    uint64_t lastLoad = 0;

    size_t Bytes() const { return pcm->samples.size() * sizeof(int16_t); }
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

// The effect decoded from the file at path as it is now, or null; a hit counts as a load.
std::shared_ptr<const Pcm> FindKeptEffect(const std::string& path, const FileStamp& file) {
    const auto found = sounds.kept.find(path);
    if (found == sounds.kept.end() || !(found->second.file == file)) {
        return nullptr;
    }
    found->second.lastLoad = ++sounds.loads;
    return found->second.pcm;
}

// Keeps an effect decoded from file at path in place of what was kept for path, then
// lets go of the least recently loaded ones while more than kKeptEffectBytes are kept.
void KeepEffect(const std::string& path, const FileStamp& file, std::shared_ptr<const Pcm> pcm) {
    const auto old = sounds.kept.find(path);
    if (old != sounds.kept.end()) {
        sounds.keptBytes -= old->second.Bytes();
        sounds.kept.erase(old);
    }
    KeptEffect effect{file, std::move(pcm), ++sounds.loads};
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

// An opened sound file as a sound: an effect decoded whole, anything longer the stream.
// Nothing when there is no stream (the file is no sound, or damaged), or it is damaged, over
// the limit of a sound held whole or beyond the memory budget (said on standard error,
// naming the file as shownPath).
LoadedSound OpenSound(std::unique_ptr<SoundStream> stream, const std::string& shownPath) {
    LoadedSound sound;
    if (stream == nullptr || !HeldWhole(*stream)) {
        sound.stream = std::move(stream);
        return sound;
    }
    bool overLimit = false;
    std::shared_ptr<Pcm> pcm = DecodeWhole(*stream, &overLimit);
    if (pcm != nullptr &&
        TakeForFile(&pcm->held, pcm->samples.size() * sizeof(int16_t), shownPath)) {
        sound.pcm = std::move(pcm);
    }
    if (overLimit) {
        ReportOverLimit(shownPath,
                        std::to_string(kMaxHeldSamples) + " samples in a sound decoded whole");
    }
    return sound;
}

// A voice for the file at path. A large file is streamed from the file (an archive entry
// opened on the mixer's loading thread while a device plays), unless it proves to be an
// effect; the rest is read whole now: an effect decoded whole (or found decoded from the
// same bytes before) and kept, anything longer streamed from the bytes read. False when
// the file is missing, or opened now and no sound, damaged, or over the limit of a sound
// held whole.
bool AddSound(int handle, const char* path) {
    ContentFile file;
    if (!LocateContentFile(path, &file)) {
        return false;
    }
    if (file.size > kStreamedBytes) {
        if (!file.entry.empty() && MixerHasDevice()) {
            MixerAddLoading(handle, [file, shownPath = TracePath(path)] {
                return OpenSound(SoundStream::Open(OpenSoundBytes(file)), shownPath);
            });
            return true;
        }
        std::unique_ptr<SoundStream> stream = SoundStream::Open(OpenSoundBytes(file));
        if (stream == nullptr || !HeldWhole(*stream)) {
            return MixerAdd(handle, {nullptr, std::move(stream)});
        }
        // A long effect (a WAV of several seconds): read whole, to be kept as effects are.
    }
    // Stamped before it is read: a file changed meanwhile is read again next time.
    FileStamp stamp;
    const bool stamped = StampOf(file, &stamp);
    if (std::shared_ptr<const Pcm> kept = stamped ? FindKeptEffect(path, stamp) : nullptr) {
        return MixerAdd(handle, {std::move(kept), nullptr});
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!ReadLocatedFile(file, false, bytes.get())) {
        return false;
    }
    LoadedSound sound = OpenSound(SoundStream::Open(HeldBytes(bytes)), TracePath(path));
    if (sound.pcm != nullptr && stamped) {
        KeepEffect(path, stamp, sound.pcm);
    }
    return MixerAdd(handle, std::move(sound));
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
    if (platform::AddSound(sounds.nextHandle, path)) {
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
