// Our mixer: every loaded sound is a voice with its own position, loop and gain. With an
// audio device the device's thread advances the voices as it mixes them, decoding streamed
// ones a piece at a time as it goes; without one (headless, or no sound card) a voice
// plays on the platform clock instead, so sounds still start, loop and end on time. Long
// files may be loaded on a thread of the mixer's own, their voices waiting meanwhile, and
// effects decoded there ahead of their first play.
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// The frames of a streamed sound decoded at a time (93 ms at 44.1 kHz).
constexpr int64_t kStreamPieceFrames = 4096;

struct Voice {
    std::shared_ptr<const Pcm> pcm;      // a sound decoded whole, or
    std::unique_ptr<SoundStream> stream; // one decoded a piece at a time as it plays
    std::vector<int16_t> piece;          // the stream's frames at hand
    int64_t pieceStart = 0;
    int64_t pieceFrames = 0;
    int16_t head[2] = {}; // the first frame, where a loop goes on from the last
    int rate = 0;
    int channels = 1;
    int64_t frames = 0;  // the length; a stream that fails part-way ends where it failed
    double position = 0; // in frames
    bool playing = false;
    bool loop = false;
    float gain = 1.0f;
    // Without a device: the clock time and position at which the voice last started.
    int startMs = 0;
    double startPosition = 0;
    uint64_t loading = 0; // the number of the load under way for it; 0 once its sound is there
};

// A load waiting for the loading thread; one for no voice (handle -1) is work done ahead.
struct Load {
    uint64_t number = 0;
    int handle = -1;
    std::function<LoadedSound()> load;
};

struct Mixer {
    std::mutex mutex;
    std::map<int, Voice> voices;
    int deviceRate = 0; // 0: no audio device
    std::deque<Load> loads;
    uint64_t loadsStarted = 0; // never reset, so a load outlives no run's voices
    std::condition_variable loadWaiting;
    bool loadUnderWay = false;
    std::condition_variable loadsDone; // the queue empty and no load under way
#if KARUNERA_LOADING_THREAD
    // Started with the first load. It is asked to end through a flag under the mutex, so
    // that the wake-up cannot be lost between its look at the queue and its wait.
    std::thread loader;
    bool stopLoading = false;

    // Ends the loading thread, if it runs, once the load under way is done.
    void StopLoading() {
        if (!loader.joinable()) {
            return;
        }
        {
            const std::lock_guard hold(mutex);
            stopLoading = true;
        }
        loadWaiting.notify_all();
        loader.join();
        stopLoading = false;
    }
    ~Mixer() {
        StopLoading();
    }
#endif
};

Mixer mixer;

Voice* Find(int handle) {
    const auto it = mixer.voices.find(handle);
    return it == mixer.voices.end() ? nullptr : &it->second;
}

// The samples of frame index (channels of them); null where the sound cannot be decoded.
// A stream going on from the piece at hand keeps that piece's last frame, because mixing
// reads a frame and the one after it.
const int16_t* FrameAt(Voice& voice, int64_t index) {
    if (voice.pcm != nullptr) {
        return index < voice.frames ? voice.pcm->samples.data() + index * voice.channels : nullptr;
    }
    if (index < voice.pieceStart || index >= voice.pieceStart + voice.pieceFrames) {
        const int64_t keep = index == voice.pieceStart + voice.pieceFrames && index > 0 ? 1 : 0;
        if (keep == 1) {
            std::copy_n(voice.piece.data() + (voice.pieceFrames - 1) * voice.channels,
                        voice.channels, voice.piece.data());
        }
        const int64_t got = voice.stream->Read(index, voice.piece.data() + keep * voice.channels,
                                               kStreamPieceFrames);
        voice.pieceStart = index - keep;
        voice.pieceFrames = keep + got;
        if (got == 0) {
            return nullptr;
        }
    }
    return voice.piece.data() + (index - voice.pieceStart) * voice.channels;
}

// Brings a voice that plays on the clock up to the present. Whole frames only, so that
// a sound lasts exactly its decoded length on the virtual clock.
void Settle(Voice& voice) {
    if (mixer.deviceRate != 0 || !voice.playing || voice.loading != 0) {
        return;
    }
    const int64_t elapsed = static_cast<int64_t>(GetNowCount() - voice.startMs) * voice.rate / 1000;
    double position = voice.startPosition + static_cast<double>(elapsed);
    if (position >= static_cast<double>(voice.frames)) {
        if (voice.loop && voice.frames > 0) {
            position = std::fmod(position, static_cast<double>(voice.frames));
        } else {
            position = static_cast<double>(voice.frames);
            voice.playing = false;
        }
    }
    voice.position = position;
}

// Anchors a voice to the clock at its present position.
void Anchor(Voice& voice) {
    voice.startMs = GetNowCount();
    voice.startPosition = voice.position;
}

// Mixes one voice into out, resampled to the device's rate by linear interpolation.
void MixVoice(Voice& voice, float* out, int frames) {
    const double step = static_cast<double>(voice.rate) / mixer.deviceRate;
    const float scale = voice.gain / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= static_cast<double>(voice.frames)) {
            if (!voice.loop || voice.frames == 0) {
                voice.playing = false;
                voice.position = static_cast<double>(voice.frames);
                return;
            }
            voice.position = std::fmod(voice.position, static_cast<double>(voice.frames));
        }
        const int64_t index = static_cast<int64_t>(voice.position);
        const int16_t* at = FrameAt(voice, index);
        if (at == nullptr) {
            voice.frames = index; // a file damaged part-way: it ends with what decoded
            continue;
        }
        int16_t a[2];
        std::copy_n(at, voice.channels, a);
        const int16_t* b = a;
        if (index + 1 < voice.frames) {
            const int16_t* after = FrameAt(voice, index + 1);
            b = after != nullptr ? after : a;
        } else if (voice.loop) {
            b = voice.head;
        }
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        for (int channel = 0; channel < 2; ++channel) {
            const int source = std::min(channel, voice.channels - 1);
            out[i * 2 + channel] += (a[source] + (b[source] - a[source]) * fraction) * scale;
        }
        voice.position += step;
    }
}

// A voice for a loaded sound with its first frame decoded; false when it has none.
bool MakeVoice(LoadedSound sound, Voice* voice) {
    if (sound.pcm != nullptr) {
        voice->rate = sound.pcm->rate;
        voice->channels = sound.pcm->channels;
        voice->frames = sound.pcm->Frames();
        voice->pcm = std::move(sound.pcm);
    } else if (sound.stream != nullptr) {
        voice->rate = sound.stream->Rate();
        voice->channels = sound.stream->Channels();
        voice->frames = sound.stream->Frames();
        voice->piece.resize(static_cast<size_t>((kStreamPieceFrames + 1) * voice->channels));
        voice->stream = std::move(sound.stream);
    } else {
        return false;
    }
    const int16_t* first = FrameAt(*voice, 0);
    if (first == nullptr) {
        return false;
    }
    std::copy_n(first, voice->channels, voice->head);
    return true;
}

// Puts the loaded voice in the place of the one that waited for it, with what was asked
// of that one meanwhile; nothing of it was heard, so it starts from its beginning. A
// load that gave no frame leaves a voice with none.
void Arrive(Voice* waiting, Voice loaded, bool ok) {
    if (!ok) {
        loaded = Voice{};
    }
    loaded.gain = waiting->gain;
    loaded.loop = waiting->loop;
    loaded.playing = waiting->playing && ok;
    if (mixer.deviceRate == 0) {
        Anchor(loaded);
    }
    *waiting = std::move(loaded);
}

#if KARUNERA_LOADING_THREAD
// The loading thread: runs the loads in turn and hands each voice to the one waiting for
// it, if it is still there.
void RunLoads() {
    for (;;) {
        Load next;
        {
            std::unique_lock lock(mixer.mutex);
            mixer.loadWaiting.wait(lock, [] { return mixer.stopLoading || !mixer.loads.empty(); });
            if (mixer.stopLoading) {
                return;
            }
            next = std::move(mixer.loads.front());
            mixer.loads.pop_front();
            mixer.loadUnderWay = true;
        }
        Voice loaded;
        const bool ok = MakeVoice(next.load(), &loaded);
        std::lock_guard lock(mixer.mutex);
        Voice* waiting = Find(next.handle);
        if (waiting != nullptr && waiting->loading == next.number) {
            Arrive(waiting, std::move(loaded), ok);
        }
        mixer.loadUnderWay = false;
        if (mixer.loads.empty()) {
            mixer.loadsDone.notify_all();
        }
    }
}

// Queues a load, first or last, and starts the loading thread if it is not running.
void QueueLoad(Load load, bool first) {
    if (first) {
        mixer.loads.push_front(std::move(load));
    } else {
        mixer.loads.push_back(std::move(load));
    }
    if (!mixer.loader.joinable()) {
        mixer.loader = std::thread(RunLoads);
    }
    mixer.loadWaiting.notify_one();
}
#endif

} // namespace

void AttachAudioDevice(int rate) {
    std::lock_guard lock(mixer.mutex);
    for (auto& [handle, voice] : mixer.voices) {
        Settle(voice);
    }
    mixer.deviceRate = rate;
}

void DetachAudioDevice() {
    std::lock_guard lock(mixer.mutex);
    mixer.deviceRate = 0;
    for (auto& [handle, voice] : mixer.voices) {
        Anchor(voice);
    }
}

void MixAudio(float* out, int frames) {
    std::lock_guard lock(mixer.mutex);
    if (mixer.deviceRate == 0) {
        return;
    }
    for (auto& [handle, voice] : mixer.voices) {
        // Silent voices are mixed too (adding nothing), so they end when they would
        // have been heard.
        if (voice.playing && voice.loading == 0) {
            MixVoice(voice, out, frames);
        }
    }
    for (int i = 0; i < frames * 2; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

bool MixerAdd(int handle, LoadedSound sound) {
    Voice voice;
    if (!MakeVoice(std::move(sound), &voice)) {
        return false;
    }
    std::lock_guard lock(mixer.mutex);
    mixer.voices[handle] = std::move(voice);
    return true;
}

void MixerAddLoading(int handle, std::function<LoadedSound()> load, bool first) {
    std::lock_guard lock(mixer.mutex);
    Voice& voice = mixer.voices[handle];
    voice = Voice{};
    voice.loading = ++mixer.loadsStarted;
#if KARUNERA_LOADING_THREAD
    QueueLoad({voice.loading, handle, std::move(load)}, first);
#else
    (void)first;
    Voice loaded;
    const bool ok = MakeVoice(load(), &loaded);
    Arrive(&voice, std::move(loaded), ok);
#endif
}

bool MixerRunAhead(std::function<void()> work) {
#if KARUNERA_LOADING_THREAD
    std::lock_guard lock(mixer.mutex);
    QueueLoad({0, -1,
               [work = std::move(work)] {
                   work();
                   return LoadedSound{};
               }},
              false);
    return true;
#else
    (void)work;
    return false;
#endif
}

void MixerWaitForLoads() {
    std::unique_lock lock(mixer.mutex);
    mixer.loadsDone.wait(lock, [] { return mixer.loads.empty() && !mixer.loadUnderWay; });
}

bool MixerHasDevice() {
    std::lock_guard lock(mixer.mutex);
    return mixer.deviceRate != 0;
}

void MixerPlay(int handle, bool loop, bool fromTop) {
    std::lock_guard lock(mixer.mutex);
    Voice* voice = Find(handle);
    if (voice == nullptr) {
        return;
    }
    if (voice->frames == 0 && voice->loading == 0) {
        return; // a stream that failed at its first frame, or a load that gave none
    }
    Settle(*voice);
    const bool atEnd = voice->position >= static_cast<double>(voice->frames);
    if (fromTop || atEnd) {
        voice->position = 0;
    }
    voice->loop = loop;
    voice->playing = true;
    Anchor(*voice);
}

void MixerStop(int handle) {
    std::lock_guard lock(mixer.mutex);
    if (Voice* voice = Find(handle)) {
        Settle(*voice);
        voice->playing = false;
    }
}

bool MixerPlaying(int handle) {
    std::lock_guard lock(mixer.mutex);
    Voice* voice = Find(handle);
    if (voice == nullptr) {
        return false;
    }
    Settle(*voice);
    return voice->playing;
}

int MixerRemainingMs(int handle) {
    std::lock_guard lock(mixer.mutex);
    Voice* voice = Find(handle);
    if (voice == nullptr || !voice->playing) {
        return 0;
    }
    if (voice->loading != 0) {
        return 1; // not known until it is loaded
    }
    Settle(*voice);
    const double left = static_cast<double>(voice->frames) - voice->position;
    return std::max(1, static_cast<int>(std::ceil(left * 1000.0 / voice->rate)));
}

void MixerSetGain(int handle, float gain) {
    std::lock_guard lock(mixer.mutex);
    if (Voice* voice = Find(handle)) {
        voice->gain = gain;
    }
}

void MixerRemove(int handle) {
    std::lock_guard lock(mixer.mutex);
    mixer.voices.erase(handle);
}

void MixerClear() {
    {
        std::lock_guard lock(mixer.mutex);
        mixer.voices.clear();
        mixer.loads.clear();
    }
    mixer.loadsDone.notify_all();
    // A load under way ends with the run: nothing of it may go on reading an archive once
    // the run's files and the libraries' own state are let go of (at exit, that would be
    // after the crypto library has torn itself down).
#if KARUNERA_LOADING_THREAD
    mixer.StopLoading();
#endif
}

} // namespace platform
