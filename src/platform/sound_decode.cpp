// Decoding WAV, OGG and MP3 sounds from memory with libsndfile, the format told apart
// by the bytes themselves rather than a file name.
#include "platform/sound_internal.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The bytes of a sound file seen by libsndfile as a read-only file.
struct MemoryFile {
    const unsigned char* data = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target += file->position;
    } else if (whence == SEEK_END) {
        target += file->size;
    }
    if (target < 0 || target > file->size) {
        return -1;
    }
    file->position = target;
    return target;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->size - file->position);
    if (n > 0) {
        std::memcpy(out, file->data + file->position, static_cast<size_t>(n));
        file->position += n;
    }
    return n;
}

sf_count_t MemoryWrite(const void* /*data*/, sf_count_t /*count*/, void* /*user*/) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

SF_VIRTUAL_IO memoryIo = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};

uint32_t ReadLe32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// libsndfile quietly plays a WAV whose sample data is cut short; a file copied or
// downloaded only in part is refused instead, like every other damaged sound.
bool WavCutShort(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint64_t size = ReadLe32(bytes.data() + offset + 4);
        if (std::memcmp(bytes.data() + offset, "data", 4) == 0) {
            // 0 and 0xFFFFFFFF mark a file written as a stream, its length not known.
            const bool lengthKnown = size != 0 && size != 0xFFFFFFFFu;
            return lengthKnown && offset + 8 + size > bytes.size();
        }
        offset += 8 + size + (size & 1); // chunks are padded to an even length
    }
    return true; // no sample data at all
}

class SoundFile {
  public:
    explicit SoundFile(const std::vector<unsigned char>& bytes)
        : memory_{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0} {
        file_ = sf_open_virtual(&memoryIo, SFM_READ, &info_, &memory_);
    }
    ~SoundFile() {
        if (file_ != nullptr) {
            sf_close(file_);
        }
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    bool Playable() const {
        const int major = info_.format & SF_FORMAT_TYPEMASK;
        return file_ != nullptr && info_.samplerate > 0 && info_.channels > 0 &&
               (major == SF_FORMAT_WAV || major == SF_FORMAT_OGG || major == SF_FORMAT_MPEG);
    }
    const SF_INFO& Info() const { return info_; }
    SNDFILE* Handle() const { return file_; }

  private:
    MemoryFile memory_;
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

} // namespace

bool ProbeSound(const std::vector<unsigned char>& bytes, double* seconds) {
    if (WavCutShort(bytes)) {
        return false;
    }
    const SoundFile sound(bytes);
    if (!sound.Playable()) {
        return false;
    }
    *seconds = static_cast<double>(sound.Info().frames) / sound.Info().samplerate;
    return true;
}

std::shared_ptr<const Pcm> DecodeSound(const std::vector<unsigned char>& bytes,
                                       const std::atomic<bool>* cancel) {
    if (WavCutShort(bytes)) {
        return nullptr;
    }
    const SoundFile sound(bytes);
    if (!sound.Playable()) {
        return nullptr;
    }
    const int channels = sound.Info().channels;
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = sound.Info().samplerate;
    pcm->channels = std::min(channels, 2);
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames * channels));
    for (;;) {
        if (cancel != nullptr && cancel->load()) {
            return nullptr;
        }
        const sf_count_t read = sf_readf_short(sound.Handle(), chunk.data(), kChunkFrames);
        if (read <= 0) {
            break;
        }
        // More than two channels: keep the front left and right ones.
        for (sf_count_t frame = 0; frame < read; ++frame) {
            const int16_t* in = chunk.data() + frame * channels;
            pcm->samples.insert(pcm->samples.end(), in, in + pcm->channels);
        }
    }
    if (sf_error(sound.Handle()) != SF_ERR_NO_ERROR || pcm->Frames() == 0) {
        return nullptr;
    }
    return pcm;
}

} // namespace platform
