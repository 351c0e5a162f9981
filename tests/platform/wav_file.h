// WAV files made in memory for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit PCM WAV of the samples, interleaved when there are two channels.
inline std::string WavFile(const std::vector<int16_t>& samples, int rate, int channels = 1) {
    const auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>(value >> (8 * i)));
        }
        return out;
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto frameBytes = static_cast<uint32_t>(channels * 2);
    std::string wav = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) +
                      le(channels, 2) + le(rate, 4) + le(rate * frameBytes, 4) + le(frameBytes, 2) +
                      le(16, 2) + "data" + le(dataBytes, 4);
    for (const int16_t sample : samples) {
        wav += le(static_cast<uint16_t>(sample), 2);
    }
    return wav;
}
