// Our mixer: every loaded sound is a voice with its own position, loop and gain. With an
// audio device the device's thread advances the voices as it mixes them; without one
// (headless, or no sound card) a voice plays on the platform clock instead, so sounds
// still start, loop and end on time.
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct Voice {
    std::shared_ptr<const Pcm> pcm; // null while the sound is being decoded
    double position = 0;            // in frames of pcm
    bool playing = false;
    bool loop = false;
    float gain = 1.0f;
    // Without a device: the clock time and position at which the voice last started.
    int startMs = 0;
    double startPosition = 0;
};

struct Mixer {
    std::mutex mutex;
    std::map<int, Voice> voices;
    int deviceRate = 0; // 0: no audio device
};

Mixer mixer;

Voice* Find(int handle) {
    const auto it = mixer.voices.find(handle);
    return it == mixer.voices.end() ? nullptr : &it->second;
}

// Brings a voice that plays on the clock up to the present. Whole frames only, so that
// a sound lasts exactly its decoded length on the virtual clock.
void Settle(Voice& voice) {
    if (mixer.deviceRate != 0 || !voice.playing || voice.pcm == nullptr) {
        return;
    }
    const int64_t frames = voice.pcm->Frames();
    const int64_t elapsed =
        static_cast<int64_t>(GetNowCount() - voice.startMs) * voice.pcm->rate / 1000;
    double position = voice.startPosition + static_cast<double>(elapsed);
    if (position >= static_cast<double>(frames)) {
        if (voice.loop) {
            position = std::fmod(position, static_cast<double>(frames));
        } else {
            position = static_cast<double>(frames);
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
    const Pcm& pcm = *voice.pcm;
    const int64_t length = pcm.Frames();
    const double step = static_cast<double>(pcm.rate) / mixer.deviceRate;
    const float scale = voice.gain / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.loop) {
                voice.playing = false;
                voice.position = static_cast<double>(length);
                return;
            }
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const int64_t index = static_cast<int64_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        int64_t next = index + 1;
        if (next >= length) {
            next = voice.loop ? 0 : index;
        }
        for (int channel = 0; channel < 2; ++channel) {
            const int source = std::min(channel, pcm.channels - 1);
            const float a = pcm.samples[index * pcm.channels + source];
            const float b = pcm.samples[next * pcm.channels + source];
            out[i * 2 + channel] += (a + (b - a) * fraction) * scale;
        }
        voice.position += step;
    }
}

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
        if (voice.playing && voice.pcm != nullptr) {
            MixVoice(voice, out, frames);
        }
    }
    for (int i = 0; i < frames * 2; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

void MixerAdd(int handle, std::shared_ptr<const Pcm> pcm) {
    std::lock_guard lock(mixer.mutex);
    mixer.voices[handle].pcm = std::move(pcm);
}

void MixerSetPcm(int handle, std::shared_ptr<const Pcm> pcm) {
    std::lock_guard lock(mixer.mutex);
    Voice* voice = Find(handle);
    if (voice == nullptr) {
        return;
    }
    // A sound found damaged while decoding stays, empty and silent.
    voice->pcm = pcm != nullptr ? std::move(pcm) : std::make_shared<const Pcm>();
    if (voice->pcm->Frames() == 0) {
        voice->playing = false;
    }
}

void MixerPlay(int handle, bool loop, bool fromTop) {
    std::lock_guard lock(mixer.mutex);
    Voice* voice = Find(handle);
    if (voice == nullptr) {
        return;
    }
    if (voice->pcm != nullptr && voice->pcm->Frames() == 0) {
        return;
    }
    Settle(*voice);
    const bool atEnd =
        voice->pcm != nullptr && voice->position >= static_cast<double>(voice->pcm->Frames());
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
    if (voice->pcm == nullptr) {
        return 10; // not decoded yet: look again shortly
    }
    Settle(*voice);
    const double left = static_cast<double>(voice->pcm->Frames()) - voice->position;
    return std::max(1, static_cast<int>(std::ceil(left * 1000.0 / voice->pcm->rate)));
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
    std::lock_guard lock(mixer.mutex);
    mixer.voices.clear();
}

} // namespace platform
