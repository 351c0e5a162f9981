// Decoding WAV, OGG and MP3 sounds from memory with libsndfile, the format told apart
// by the bytes themselves rather than a file name: whole, or a piece at a time.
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

} // namespace

// The decoder and the bytes it reads; the bytes must stay where they are while it is open.
struct SoundStream::File {
    std::vector<unsigned char> bytes;
    MemoryFile memory;
    SF_INFO info{};
    SNDFILE* handle = nullptr;

    ~File() {
        if (handle != nullptr) {
            sf_close(handle);
        }
    }
};

std::unique_ptr<SoundStream> SoundStream::Open(std::vector<unsigned char> bytes) {
    if (WavCutShort(bytes)) {
        return nullptr;
    }
    auto file = std::make_unique<File>();
    file->bytes = std::move(bytes);
    file->memory = {file->bytes.data(), static_cast<sf_count_t>(file->bytes.size()), 0};
    file->handle = sf_open_virtual(&memoryIo, SFM_READ, &file->info, &file->memory);
    const SF_INFO& info = file->info;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (file->handle == nullptr || info.samplerate <= 0 || info.channels <= 0 ||
        (major != SF_FORMAT_WAV && major != SF_FORMAT_OGG && major != SF_FORMAT_MPEG)) {
        return nullptr;
    }
    std::unique_ptr<SoundStream> stream(new SoundStream);
    stream->rate_ = info.samplerate;
    stream->channels_ = std::min(info.channels, 2);
    // libsndfile gives SF_COUNT_MAX for a length it cannot tell.
    stream->frames_ = info.frames >= 0 && info.frames < SF_COUNT_MAX ? info.frames : -1;
    stream->file_ = std::move(file);
    return stream;
}

SoundStream::~SoundStream() = default;

int64_t SoundStream::Read(int64_t first, int16_t* out, int64_t count) {
    SNDFILE* handle = file_->handle;
    if (first != next_) {
        next_ = sf_seek(handle, first, SEEK_SET);
        if (next_ != first) {
            return 0;
        }
    }
    const int all = file_->info.channels;
    scratch_.resize(static_cast<size_t>(count * all));
    const sf_count_t got = std::max<sf_count_t>(sf_readf_short(handle, scratch_.data(), count), 0);
    for (sf_count_t frame = 0; frame < got; ++frame) {
        std::copy_n(scratch_.data() + frame * all, channels_, out + frame * channels_);
    }
    next_ += got;
    // What decoded before a failure is kept; the sound ends there.
    return got;
}

bool SoundStream::Failed() const {
    return sf_error(file_->handle) != SF_ERR_NO_ERROR;
}

const std::vector<unsigned char>& SoundStream::Bytes() const {
    return file_->bytes;
}

bool HeldWhole(const SoundStream& stream) {
    return stream.Frames() < 0 || stream.Frames() <= kMaxHeldSamples / stream.Channels();
}

std::shared_ptr<const Pcm> DecodeWhole(SoundStream& stream, bool* overLimit) {
    *overLimit = false;
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = stream.Rate();
    pcm->channels = stream.Channels();
    const int64_t maxFrames = kMaxHeldSamples / pcm->channels;
    constexpr int64_t kPieceFrames = 4096;
    int64_t done = 0;
    for (;;) {
        // One frame past the limit is asked for, to see whether the sound goes on.
        const int64_t want = std::min(kPieceFrames, maxFrames + 1 - done);
        pcm->samples.resize(static_cast<size_t>((done + want) * pcm->channels));
        const int64_t got = stream.Read(done, pcm->samples.data() + done * pcm->channels, want);
        done += got;
        if (done > maxFrames) {
            *overLimit = true;
            return nullptr;
        }
        if (got < want) {
            break;
        }
    }
    pcm->samples.resize(static_cast<size_t>(done * pcm->channels));
    if (stream.Failed() || done == 0) {
        return nullptr;
    }
    return pcm;
}

} // namespace platform
