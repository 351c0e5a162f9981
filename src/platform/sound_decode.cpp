// Decoding WAV, OGG and MP3 sounds with libsndfile, the format told apart by the bytes
// themselves rather than a file name: whole, or a piece at a time; from bytes read whole
// beforehand, or read from the file in pieces as they decode.
#include "platform/sound_internal.h"

#include "platform/archive.h"
#include "platform/host.h"
#include "platform/internal.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Bytes read whole beforehand.
class Held final : public SoundBytes {
  public:
    explicit Held(std::shared_ptr<const std::vector<unsigned char>> bytes)
        : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_->size(); }
    size_t Read(uint64_t offset, unsigned char* out, size_t count) override {
        if (offset >= bytes_->size()) {
            return 0;
        }
        const size_t n = std::min<size_t>(count, bytes_->size() - static_cast<size_t>(offset));
        std::memcpy(out, bytes_->data() + offset, n);
        return n;
    }

  private:
    std::shared_ptr<const std::vector<unsigned char>> bytes_;
};

// A loose file read through the descriptor it was opened with. Its bytes end where the
// file is found written over in place: what was read before plays, then the sound ends,
// rather than a tune going on in the middle of whatever the file now holds.
class Loose final : public SoundBytes {
  public:
    Loose(int fd, const HostFileInfo& opened) : fd_(fd), opened_(opened) {}
    ~Loose() override { close(fd_); }
    Loose(const Loose&) = delete;
    Loose& operator=(const Loose&) = delete;
    uint64_t Size() const override { return opened_.size; }
    size_t Read(uint64_t offset, unsigned char* out, size_t count) override {
        if (changed_ || lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
            return 0;
        }
        size_t done = 0;
        while (done < count) {
            const ssize_t got = read(fd_, out + done, count - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        // Checked after reading: a write lands in the file's times before its bytes do.
        changed_ = OpenFileChanged(fd_, opened_);
        return changed_ ? 0 : done;
    }

  private:
    int fd_;
    HostFileInfo opened_;
    bool changed_ = false;
};

// An archive entry.
class Archived final : public SoundBytes {
  public:
    explicit Archived(std::unique_ptr<EntryReader> reader) : reader_(std::move(reader)) {}
    uint64_t Size() const override { return reader_->Size(); }
    size_t Read(uint64_t offset, unsigned char* out, size_t count) override {
        return reader_->Read(offset, out, count);
    }

  private:
    std::unique_ptr<EntryReader> reader_;
};

// A sound file's bytes seen by libsndfile as a read-only file.
struct VirtualFile {
    SoundBytes* bytes = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
};

sf_count_t VirtualLength(void* user) {
    return static_cast<VirtualFile*>(user)->size;
}

sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<VirtualFile*>(user);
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

sf_count_t VirtualRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<VirtualFile*>(user);
    const sf_count_t want = std::clamp<sf_count_t>(count, 0, file->size - file->position);
    const auto n = static_cast<sf_count_t>(file->bytes->Read(static_cast<uint64_t>(file->position),
                                                             static_cast<unsigned char*>(out),
                                                             static_cast<size_t>(want)));
    file->position += n;
    return n;
}

sf_count_t VirtualWrite(const void* /*data*/, sf_count_t /*count*/, void* /*user*/) {
    return 0;
}

sf_count_t VirtualTell(void* user) {
    return static_cast<VirtualFile*>(user)->position;
}

SF_VIRTUAL_IO virtualIo = {VirtualLength, VirtualSeek, VirtualRead, VirtualWrite, VirtualTell};

uint32_t ReadLe32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// libsndfile quietly plays a WAV whose sample data is cut short; a file copied or
// downloaded only in part is refused instead, like every other damaged sound.
bool WavCutShort(SoundBytes& bytes) {
    unsigned char header[12];
    if (bytes.Read(0, header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return false;
    }
    uint64_t offset = 12;
    unsigned char chunk[8];
    while (bytes.Read(offset, chunk, 8) == 8) {
        const uint64_t size = ReadLe32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // 0 and 0xFFFFFFFF mark a file written as a stream, its length not known.
            const bool lengthKnown = size != 0 && size != 0xFFFFFFFFu;
            return lengthKnown && offset + 8 + size > bytes.Size();
        }
        offset += 8 + size + (size & 1); // chunks are padded to an even length
    }
    return true; // no sample data at all
}

} // namespace

std::unique_ptr<SoundBytes> HeldBytes(std::shared_ptr<const std::vector<unsigned char>> bytes) {
    return std::make_unique<Held>(std::move(bytes));
}

std::unique_ptr<SoundBytes> OpenSoundBytes(const ContentFile& file) {
    if (!file.entry.empty()) {
        std::unique_ptr<EntryReader> reader = EntryReader::Open(file);
        return reader == nullptr ? nullptr : std::make_unique<Archived>(std::move(reader));
    }
    HostFileInfo info;
    const int fd = OpenRegularFile(file.hostPath, &info);
    return fd < 0 ? nullptr : std::make_unique<Loose>(fd, info);
}

// The decoder and the bytes it reads.
struct SoundStream::File {
    std::unique_ptr<SoundBytes> bytes;
    VirtualFile virtualFile;
    SF_INFO info{};
    SNDFILE* handle = nullptr;

    ~File() {
        if (handle != nullptr) {
            sf_close(handle);
        }
    }
};

std::unique_ptr<SoundStream> SoundStream::Open(std::unique_ptr<SoundBytes> bytes) {
    if (bytes == nullptr || WavCutShort(*bytes)) {
        return nullptr;
    }
    auto file = std::make_unique<File>();
    file->bytes = std::move(bytes);
    file->virtualFile = {file->bytes.get(), static_cast<sf_count_t>(file->bytes->Size()), 0};
    file->handle = sf_open_virtual(&virtualIo, SFM_READ, &file->info, &file->virtualFile);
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

bool HeldWhole(const SoundStream& stream) {
    return stream.Frames() < 0 || stream.Frames() <= kMaxHeldSamples / stream.Channels();
}

std::shared_ptr<Pcm> DecodeWhole(SoundStream& stream, bool* overLimit) {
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
