// Sounds on any bytes: probed and decoded as WAV, OGG or MP3 by content. A sound that
// decodes has a rate, one or two channels and whole frames.
#include "fuzz_support.h"

#include "platform/sound_internal.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    double seconds = 0;
    const bool probed = platform::ProbeSound(bytes, &seconds);
    const auto pcm = platform::DecodeSound(bytes);
    if (pcm != nullptr) {
        FuzzCheck(probed, "a sound that decodes passes the probe");
        FuzzCheck(pcm->rate > 0 && (pcm->channels == 1 || pcm->channels == 2),
                  "a decoded sound has a rate and one or two channels");
        FuzzCheck(pcm->samples.size() % pcm->channels == 0, "a decoded sound has whole frames");
    }
    return 0;
}
