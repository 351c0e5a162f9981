// Sounds and the mixer that plays them, shared by the sound files: effects decoded whole,
// longer sounds decoded in pieces while they play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/held_memory.h"

// The browser build has no threads (they need a server that isolates the page, which a
// plain static server does not): there a long file is read and opened when it is asked for,
// and nothing is decoded ahead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define KARUNERA_LOADING_THREAD 0
#else
#define KARUNERA_LOADING_THREAD 1
#endif

namespace platform {

struct ContentFile;

// Whether the mixer has its loading thread.
inline constexpr bool kMixerLoadingThread = KARUNERA_LOADING_THREAD;

// The most samples a sound decoded whole and held in memory may have: ten seconds of
// 48 kHz stereo (1.8 MB), more than any sound effect lasts. Longer sounds (music) are
// streamed; a file that announces less but decodes to more is refused at this limit.
inline constexpr int64_t kMaxHeldSamples = int64_t{10} * 48000 * 2;

// The samples of decoded effects kept once their handles are gone, each with what tells
// its file's versions apart (the file's size, time and number), so that a play of a kept
// effect reads nothing. Effects are loaded again at every play (a door at every passage),
// and decoding is nearly all of such a load; a story's effects are short (a three-second stereo
// effect holds 0.5 MB), so this keeps dozens of them while the whole game stays far below a hundred
// megabytes. The least recently loaded go first when it is full.
inline constexpr size_t kKeptEffectBytes = size_t{16} << 20;

// A decoded sound: 16-bit samples, one or two channels interleaved, at its own rate.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    HeldMemory held; // the samples, against the budget

    int64_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// --- decoding (sound_decode.cpp) ---
// A sound file's bytes, read at any offset as they decode.
class SoundBytes {
  public:
    virtual ~SoundBytes() = default;
    // The file's length in bytes.
    virtual uint64_t Size() const = 0;
    // Copies up to count bytes from offset to out; returns how many, fewer only at the
    // file's end or where it can no longer be read.
    virtual size_t Read(uint64_t offset, unsigned char* out, size_t count) = 0;
};
// A file's bytes read whole beforehand.
std::unique_ptr<SoundBytes> HeldBytes(std::shared_ptr<const std::vector<unsigned char>> bytes);
// A located file read in pieces as it decodes, never held whole: a loose file through a
// descriptor kept open, an archive entry through an archive of its own, so that the file
// may be deleted or replaced meanwhile. Null when it cannot be opened, or is an archive
// entry whose data is damaged.
std::unique_ptr<SoundBytes> OpenSoundBytes(const ContentFile& file);

// A WAV, OGG or MP3 sound, told apart by content, decoded in pieces from the file's
// bytes, which it keeps. More than two channels: the front left and right ones.
class SoundStream {
  public:
    // Null when there are no bytes, or they are not a sound that can be played, or are
    // seen to be damaged or cut short before decoding.
    static std::unique_ptr<SoundStream> Open(std::unique_ptr<SoundBytes> bytes);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    int Rate() const { return rate_; }
    int Channels() const { return channels_; } // 1 or 2
    // The length in frames that the file announces (without decoding it); -1 when it
    // announces none.
    int64_t Frames() const { return frames_; }
    // Decodes up to count frames from frame first into out (Channels() samples a frame).
    // Returns the frames decoded: fewer at the end, 0 past it or where the file fails.
    int64_t Read(int64_t first, int16_t* out, int64_t count);
    // Whether decoding has met damage in the file.
    bool Failed() const;

  private:
    SoundStream() = default;
    struct File;
    std::unique_ptr<File> file_;
    int rate_ = 0;
    int channels_ = 0;
    int64_t frames_ = -1;
    int64_t next_ = 0;             // the frame the decoder reads next
    std::vector<int16_t> scratch_; // a piece with all of the file's channels
};

// Whether a stream is decoded whole (an effect) rather than as it plays.
bool HeldWhole(const SoundStream& stream);
// Decodes the whole stream; null when it is damaged or holds no frame. overLimit is set
// when it was refused for decoding to more than kMaxHeldSamples.
std::shared_ptr<Pcm> DecodeWhole(SoundStream& stream, bool* overLimit);

// A sound ready to play: decoded whole (an effect) or a stream; neither when its file
// could not be read, is no sound, or is damaged.
struct LoadedSound {
    std::shared_ptr<const Pcm> pcm;
    std::unique_ptr<SoundStream> stream;
};

// --- mixer (sound_mixer.cpp) ---
// Every function takes the mixer's lock, so the game's thread, the audio device's thread
// and the mixer's loading thread may call them.
// A voice for a loaded sound; false when it holds no frame.
bool MixerAdd(int handle, LoadedSound sound);
// A voice whose sound load() gives on the mixer's loading thread, so that a long file is
// read and opened while the frames go on; queued first (before what waits there, for a
// sound already being played) or last. Until it is there the voice takes plays, stops
// and gains, plays nothing and counts as playing once played; a load that gives no sound
// with a frame leaves a voice that never plays. The loads run in turn.
void MixerAddLoading(int handle, std::function<LoadedSound()> load, bool first = false);
// Queues work on the loading thread, after the loads waiting there; false, doing nothing,
// where there is no such thread (the browser build).
bool MixerRunAhead(std::function<void()> work);
// Waits until the loading thread has nothing left to do.
void MixerWaitForLoads();
// Whether an audio device mixes the voices; without one they play on the clock.
bool MixerHasDevice();
void MixerPlay(int handle, bool loop, bool fromTop);
void MixerStop(int handle);
bool MixerPlaying(int handle);
// Milliseconds until a sound that is not looped ends, as far as is known now.
int MixerRemainingMs(int handle);
void MixerSetGain(int handle, float gain);
void MixerRemove(int handle);
// Removes every voice and the loads not yet begun, and waits for a load under way to end.
void MixerClear();

} // namespace platform
