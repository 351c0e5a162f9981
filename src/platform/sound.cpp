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
#include <mutex>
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

// The effects kept decoded, and those being decoded ahead of their first play, which the
// mixer's loading thread fills and the game's thread reads, each under keptLock.
struct Sounds {
    std::set<int> handles; // the game's thread alone
    int nextHandle = 1;
    std::map<std::string, KeptEffect> kept; // by the path it was loaded from
    size_t keptBytes = 0;
    uint64_t loads = 0;
    std::map<std::string, FileStamp> ahead; // decodes queued or under way, by path
    std::vector<std::string> found;         // paths found ahead, not yet located
    uint64_t decodes = 0;                   // effects decoded whole
};

Sounds sounds;
std::mutex keptLock;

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
// Under keptLock.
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
// Under keptLock.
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

// Decodes an effect's stream whole; null when it is damaged, over the limit of a sound
// held whole (overLimit set) or beyond the memory budget (said unless quietly).
std::shared_ptr<const Pcm> DecodeEffect(SoundStream& stream, bool* overLimit, bool quietly,
                                        const std::string& shownPath) {
    std::shared_ptr<Pcm> pcm = DecodeWhole(stream, overLimit);
    {
        std::lock_guard hold(keptLock);
        ++sounds.decodes;
    }
    const size_t bytes = pcm == nullptr ? 0 : pcm->samples.size() * sizeof(int16_t);
    if (pcm == nullptr ||
        !(quietly ? pcm->held.Take(bytes) : TakeForFile(&pcm->held, bytes, shownPath))) {
        return nullptr;
    }
    return pcm;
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
    sound.pcm = DecodeEffect(*stream, &overLimit, false, shownPath);
    if (overLimit) {
        ReportOverLimit(shownPath,
                        std::to_string(kMaxHeldSamples) + " samples in a sound decoded whole");
    }
    return sound;
}

// The file at path, located and stamped (unless stamped is false): an effect found kept,
// or decoded and kept; anything longer streamed, a loose file from its bytes read whole
// and an archive entry from a reader (an archive of its own, for the loading thread too).
LoadedSound LoadWhole(const std::string& path, const ContentFile& file, bool stamped,
                      const FileStamp& stamp) {
    if (stamped) {
        std::lock_guard hold(keptLock);
        if (std::shared_ptr<const Pcm> kept = FindKeptEffect(path, stamp)) {
            return {std::move(kept), nullptr};
        }
    }
    // An archive entry is read through a reader of its own, deciphered only as far as its
    // decoder reads, so that a short tune is not deciphered whole when it starts.
    std::unique_ptr<SoundBytes> source;
    if (!file.entry.empty()) {
        source = OpenSoundBytes(file);
    } else if (auto bytes = std::make_shared<std::vector<unsigned char>>();
               ReadLocatedFile(file, false, bytes.get())) {
        source = HeldBytes(std::move(bytes));
    } else {
        return {};
    }
    LoadedSound sound = OpenSound(SoundStream::Open(std::move(source)), TracePath(path.c_str()));
    if (sound.pcm != nullptr && stamped) {
        std::lock_guard hold(keptLock);
        KeepEffect(path, stamp, sound.pcm);
    }
    return sound;
}

// On the loading thread: decodes the effect at path into the kept effects, unless it is
// kept already (a play decoded it meanwhile: this copy is dropped). Quiet: a file that
// is no effect, is damaged or is refused is left for its play to say so.
void DecodeAhead(const std::string& path, const ContentFile& file, const FileStamp& stamp) {
    const auto done = [&] {
        const auto pending = sounds.ahead.find(path);
        if (pending != sounds.ahead.end() && pending->second == stamp) {
            sounds.ahead.erase(pending);
        }
    };
    {
        std::lock_guard hold(keptLock);
        if (FindKeptEffect(path, stamp) != nullptr) {
            done();
            return;
        }
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    std::unique_ptr<SoundStream> stream =
        ReadLocatedFile(file, true, bytes.get()) ? SoundStream::Open(HeldBytes(bytes)) : nullptr;
    bool overLimit = false;
    std::shared_ptr<const Pcm> pcm = stream != nullptr && HeldWhole(*stream)
                                         ? DecodeEffect(*stream, &overLimit, true, file.shownPath)
                                         : nullptr;
    std::lock_guard hold(keptLock);
    if (pcm != nullptr) {
        const auto kept = sounds.kept.find(path);
        if (kept == sounds.kept.end() || !(kept->second.file == stamp)) {
            KeepEffect(path, stamp, std::move(pcm));
        }
    }
    done();
}

// A voice for the file at path. A large file is streamed from the file (an archive entry
// opened on the mixer's loading thread while a device plays), unless it proves to be an
// effect; the rest is read whole now: an effect decoded whole (or found decoded from the
// same bytes before) and kept, anything longer streamed from the bytes read. An effect
// still being decoded ahead waits for that, while a device plays, on the loading thread,
// so that it is decoded once and the game's thread waits for nothing; without a device
// its voice must know its length at once, so it is decoded now and the copy decoded
// ahead dropped. False when the file is missing, or opened now and no sound, damaged, or
// over the limit of a sound held whole.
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
    bool decodingAhead = false;
    if (stamped) {
        std::lock_guard hold(keptLock);
        const auto pending = sounds.ahead.find(path);
        decodingAhead = pending != sounds.ahead.end() && pending->second == stamp;
    }
    if (decodingAhead && MixerHasDevice()) {
        MixerAddLoading(
            handle,
            [path = std::string(path), file, stamp] { return LoadWhole(path, file, true, stamp); },
            true);
        return true;
    }
    return MixerAdd(handle, LoadWhole(path, file, stamped, stamp));
}

} // namespace

void ReleaseAllSounds() {
    MixerClear();
    std::lock_guard hold(keptLock);
    sounds = Sounds{};
}

int LiveSounds() {
    return int(sounds.handles.size());
}

size_t KeptEffectBytes() {
    std::lock_guard hold(keptLock);
    return sounds.keptBytes;
}

uint64_t EffectsDecoded() {
    std::lock_guard hold(keptLock);
    return sounds.decodes;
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

namespace platform {
namespace {

// On the loading thread: keeps the paths found for DecodeSoundsFoundAhead.
void Found(const std::vector<std::string>& paths) {
    std::lock_guard hold(keptLock);
    sounds.found.insert(sounds.found.end(), paths.begin(), paths.end());
}

} // namespace
} // namespace platform

void FindSoundsAhead(std::function<std::vector<std::string>()> find) {
    platform::MixerRunAhead([find = std::move(find)] { platform::Found(find()); });
}

void FindSoundsAheadIn(const char* path,
                       std::function<std::vector<std::string>(std::string_view text)> find) {
    // Nor is the file looked for where nothing can be decoded ahead.
    platform::ContentFile file;
    if (!platform::kMixerLoadingThread || !platform::FindContentFile(path, &file)) {
        return;
    }
    platform::MixerRunAhead([file, find = std::move(find)] {
        std::vector<unsigned char> bytes;
        if (platform::ReadLocatedFile(file, true, &bytes)) {
            platform::Found(find({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
        }
    });
}

void DecodeSoundsFoundAhead() {
    std::vector<std::string> found;
    {
        std::lock_guard hold(platform::keptLock);
        found.swap(platform::sounds.found);
    }
    for (const std::string& path : found) {
        // A missing file is said when it is played, not here.
        platform::ContentFile file;
        platform::FileStamp stamp;
        if (!platform::FindContentFile(path.c_str(), &file) ||
            file.size > platform::kStreamedBytes || !platform::StampOf(file, &stamp)) {
            continue;
        }
        {
            std::lock_guard hold(platform::keptLock);
            const auto pending = platform::sounds.ahead.find(path);
            if ((pending != platform::sounds.ahead.end() && pending->second == stamp) ||
                platform::FindKeptEffect(path, stamp) != nullptr) {
                continue;
            }
            platform::sounds.ahead[path] = stamp;
        }
        platform::MixerRunAhead([path, file, stamp] { platform::DecodeAhead(path, file, stamp); });
    }
}
