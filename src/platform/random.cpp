// The one seeded random source of the program.
#include "platform/backend_internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// xoshiro256** seeded through splitmix64: our own generator rather than a standard
// library distribution, so a seed gives the same numbers on every standard library.
struct Generator {
    uint64_t s[4] = {};
};

uint64_t SplitMix64(uint64_t* state) {
    uint64_t z = (*state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

Generator Seeded(uint64_t seed) {
    Generator seeded;
    for (uint64_t& word : seeded.s) {
        word = SplitMix64(&seed);
    }
    return seeded;
}

// Seed 0 until a run sets one, so that unit tests get numbers without configuring.
Generator generator = Seeded(0);

uint64_t Next64() {
    uint64_t* s = generator.s;
    const uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

// A number in 0..range-1 with every value equally likely: multiply-and-shift, with the
// few low products that would favour some values rejected.
uint32_t Uniform(uint32_t range) {
    const uint32_t threshold = static_cast<uint32_t>(-range) % range;
    for (;;) {
        const uint64_t product = (Next64() >> 32) * range;
        if (static_cast<uint32_t>(product) >= threshold) {
            return static_cast<uint32_t>(product >> 32);
        }
    }
}

} // namespace

void SeedRandom(uint64_t seed) {
    generator = Seeded(seed);
}

} // namespace platform

int GetRand(int max) {
    const int value =
        max <= 0 ? 0 : static_cast<int>(platform::Uniform(static_cast<uint32_t>(max) + 1));
    platform::TraceCall("GetRand", {max}, value);
    return value;
}
