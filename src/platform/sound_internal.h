// Decoded sounds and the mixer that plays them, shared by the sound files.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A decoded sound: 16-bit samples, one or two channels interleaved, at its own rate.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    int64_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// --- decoding (sound_decode.cpp) ---
// Checks that the bytes are a WAV, OGG or MP3 sound that can be played, told apart by
// content; false for anything damaged or cut short that can be seen before decoding.
// seconds is the length the file announces.
bool ProbeSound(const std::vector<unsigned char>& bytes, double* seconds);
// Decodes the whole sound; null when it is damaged. cancel, when given, stops the work
// early (the result is then null).
std::shared_ptr<const Pcm> DecodeSound(const std::vector<unsigned char>& bytes,
                                       const std::atomic<bool>* cancel = nullptr);

// --- mixer (sound_mixer.cpp) ---
// Every function takes the mixer's lock, so the game's thread, decoding threads and the
// audio device's thread may call them.
void MixerAdd(int handle, std::shared_ptr<const Pcm> pcm);    // pcm null: still decoding
void MixerSetPcm(int handle, std::shared_ptr<const Pcm> pcm); // decoding has finished
void MixerPlay(int handle, bool loop, bool fromTop);
void MixerStop(int handle);
bool MixerPlaying(int handle);
// Milliseconds until a sound that is not looped ends, as far as is known now.
int MixerRemainingMs(int handle);
void MixerSetGain(int handle, float gain);
void MixerRemove(int handle);
void MixerClear();

} // namespace platform
