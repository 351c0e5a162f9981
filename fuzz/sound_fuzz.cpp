// Sounds on any bytes: opened as WAV, OGG or MP3 by content, decoded whole as an effect
// is, and read in pieces as a stream is. Whatever decodes has a rate, one or two channels
// and whole frames, never more than the limit of a sound held whole.
#include "fuzz_support.h"

#include "platform/sound_internal.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    auto stream = platform::SoundStream::Open(platform::HeldBytes(bytes));
    if (stream == nullptr) {
        return 0;
    }
    FuzzCheck(stream->Rate() > 0 && (stream->Channels() == 1 || stream->Channels() == 2),
              "an open sound has a rate and one or two channels");
    bool overLimit = false;
    const auto pcm = platform::DecodeWhole(*stream, &overLimit);
    if (pcm != nullptr) {
        FuzzCheck(pcm->samples.size() % pcm->channels == 0, "a decoded sound has whole frames");
        FuzzCheck(int64_t(pcm->samples.size()) <= platform::kMaxHeldSamples,
                  "a sound held whole stays within its limit");
    }
    FuzzCheck(pcm == nullptr || !overLimit, "a sound over the limit is not held");
    // As a stream: pieces from the top, then again after a jump back, as a loop does.
    auto again = platform::SoundStream::Open(platform::HeldBytes(bytes));
    std::vector<int16_t> piece(size_t{512} * again->Channels());
    int64_t at = 0;
    while (at < 4096 && again->Read(at, piece.data(), 512) == 512) {
        at += 512;
    }
    again->Read(0, piece.data(), 512);
    return 0;
}
