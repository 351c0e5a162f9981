// Archive entries read raw through libzip and deciphered here, a piece at a time: WinZip
// AES-256 is AES in counter mode over the stored data, whose authentication code (HMAC-SHA1
// of the enciphered data) follows it. Keys come from the archive key and each entry's salt
// by PBKDF2, which is by design slow: each is derived once and kept for the run.
#include "platform/archive_entry.h"

#include "platform/internal.h"

#include <SDL.h>
#include <nettle/aes.h>
#include <nettle/hmac.h>
#include <nettle/pbkdf2.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

// The browser build has no threads: there each key is derived when its entry is opened.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define KARUNERA_KEYS_AHEAD 0
#else
#define KARUNERA_KEYS_AHEAD 1
#endif

namespace platform {
namespace {

// WinZip AES-256: a 16-byte salt and a 2-byte password check before the data, a 10-byte
// authentication code after it; keys derived with 1000 rounds of PBKDF2-HMAC-SHA1.
constexpr size_t kSaltSize = 16;
constexpr size_t kCheckSize = 2;
constexpr size_t kHeaderSize = kSaltSize + kCheckSize;
constexpr size_t kCodeSize = 10;
constexpr size_t kKeySize = 32;
constexpr unsigned kRounds = 1000;
// The largest entry read whole: a picture at its pixel limit stored uncompressed (8192 x
// 8192 x 4 bytes). No content file comes near it (music is compressed); an entry that
// claims more is refused unread.
constexpr uint64_t kMaxEntrySize = uint64_t{256} << 20;
// The bytes read at a time when an entry is read whole.
constexpr size_t kPieceSize = size_t{64} << 10;

// The keys of one salt: the cipher's, the authentication code's and the password check.
struct DerivedKeys {
    std::array<uint8_t, kKeySize> cipher;
    std::array<uint8_t, kKeySize> code;
    std::array<uint8_t, kCheckSize> check;
};

// An archive whose entries' keys are to be derived ahead: its host file and the key.
struct ArchiveAhead {
    std::string hostPath;
    std::string key;
};

// Keys by archive key and salt, the salts being derived now, and the files already said to
// be damaged. Keys are derived ahead on a thread of their own and the mixer's loading
// thread opens entries too, hence the lock. An open that needs a key being derived waits
// for it (derived is notified as each is kept) rather than deriving it a second time.
struct EntryState {
    std::mutex lock;
    std::condition_variable derived;
    std::map<std::string, DerivedKeys> keys;
    std::set<std::string> deriving;
    std::set<std::string> reported;
    std::deque<ArchiveAhead> ahead;
    bool working = false;     // the thread is deriving an archive's keys
    uint64_t derivations = 0; // keys derived in the run
    bool workerStarted = false;
};

EntryState& State() {
    // Never destroyed: the thread that derives keys ahead is left to the program's end
    // rather than waited for there (a derivation under way takes milliseconds).
    static EntryState& state = *new EntryState;
    return state;
}

// The cache's name for a key and a salt.
std::string KeyId(const std::string& key, const uint8_t* salt) {
    return key + '\0' + std::string(reinterpret_cast<const char*>(salt), kSaltSize);
}

// PBKDF2 of the key and salt: by design slow (about 13 M instructions).
DerivedKeys Derive(const std::string& key, const uint8_t* salt) {
    uint8_t derived[2 * kKeySize + kCheckSize];
    pbkdf2_hmac_sha1(key.size(), reinterpret_cast<const uint8_t*>(key.data()), kRounds, kSaltSize,
                     salt, sizeof derived, derived);
    DerivedKeys keys;
    std::copy_n(derived, kKeySize, keys.cipher.begin());
    std::copy_n(derived + kKeySize, kKeySize, keys.code.begin());
    std::copy_n(derived + 2 * kKeySize, kCheckSize, keys.check.begin());
    return keys;
}

// Derives the keys of id (key and salt) and keeps them, unless they are kept already or
// being derived: then a caller that waits gets them once they are, and one that does not
// gets nothing. hold is locked on entry and on return, unlocked while deriving.
std::optional<DerivedKeys> DeriveOnce(std::unique_lock<std::mutex>& hold, const std::string& id,
                                      const std::string& key, const uint8_t* salt, bool wait) {
    EntryState& state = State();
    for (;;) {
        const auto found = state.keys.find(id);
        if (found != state.keys.end()) {
            return wait ? std::optional(found->second) : std::nullopt;
        }
        if (state.deriving.count(id) == 0) {
            break;
        }
        if (!wait) {
            return std::nullopt;
        }
        state.derived.wait(hold);
    }
    state.deriving.insert(id);
    hold.unlock();
    const DerivedKeys keys = Derive(key, salt);
    hold.lock();
    ++state.derivations;
    state.deriving.erase(id);
    state.keys.emplace(id, keys);
    state.derived.notify_all();
    return keys;
}

DerivedKeys KeysFor(const std::string& key, const uint8_t* salt) {
    std::unique_lock hold(State().lock);
    return *DeriveOnce(hold, KeyId(key, salt), key, salt, true);
}

// Reads up to count bytes at offset of the raw file; how many were read.
size_t ReadRaw(zip_file_t* file, uint64_t offset, unsigned char* out, size_t count) {
    if (zip_fseek(file, static_cast<zip_int64_t>(offset), SEEK_SET) != 0) {
        return 0;
    }
    size_t done = 0;
    while (done < count) {
        const zip_int64_t got = zip_fread(file, out + done, count - done);
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

// Inflates the deflated data into bytes, which must come to exactly size; false when it
// is damaged or does not. Room for the size claimed is reserved but filled only as the
// data really comes, so that an entry that only claims a large size costs no memory.
bool Inflate(const std::vector<unsigned char>& data, uint64_t size,
             std::vector<unsigned char>* bytes) {
    bytes->clear();
    bytes->reserve(static_cast<size_t>(size));
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<unsigned char*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    std::vector<unsigned char> piece(kPieceSize);
    int result = Z_OK;
    while (result == Z_OK && bytes->size() <= size) {
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(piece.size());
        result = inflate(&stream, Z_NO_FLUSH);
        bytes->insert(bytes->end(), piece.data(), piece.data() + (piece.size() - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END && bytes->size() == size;
}

#if KARUNERA_KEYS_AHEAD
// Derives the keys of the encrypted entries of an archive that are not kept yet, in the
// entries' order. The archive is opened afresh, so that nothing here
// shares the main thread's handle; one that cannot be read is passed over in silence
// (opening it says why).
void DeriveArchiveKeys(const ArchiveAhead& archive) {
    int code = 0;
    const ZipPointer zip(zip_open(archive.hostPath.c_str(), ZIP_RDONLY, &code));
    const zip_int64_t count = zip == nullptr ? 0 : zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        if (zip_stat_index(zip.get(), index, 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 ||
            stat.encryption_method != ZIP_EM_AES_256) {
            continue;
        }
        const ZipFilePointer raw(zip_fopen_index(zip.get(), index, ZIP_FL_ENCRYPTED));
        uint8_t salt[kSaltSize];
        if (raw == nullptr || ReadRaw(raw.get(), 0, salt, kSaltSize) != kSaltSize) {
            continue;
        }
        std::unique_lock hold(State().lock);
        DeriveOnce(hold, KeyId(archive.key, salt), archive.key, salt, false);
    }
}

// The thread that derives keys ahead: the archives handed to it, in turn.
[[noreturn]] void RunKeysAhead() {
    // Below the game's own threads, so that deriving never takes a core from a frame.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    EntryState& state = State();
    for (;;) {
        ArchiveAhead next;
        {
            std::unique_lock hold(state.lock);
            state.derived.wait(hold, [&state] { return !state.ahead.empty(); });
            next = std::move(state.ahead.front());
            state.ahead.pop_front();
            state.working = true;
        }
        DeriveArchiveKeys(next);
        const std::lock_guard hold(state.lock);
        state.working = false;
    }
}
#endif

uint32_t Crc32(uint32_t crc, const unsigned char* data, size_t count) {
    while (count > 0) {
        const auto n = static_cast<uInt>(std::min<size_t>(count, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, data, n));
        data += n;
        count -= n;
    }
    return crc;
}

} // namespace

// The counter-mode cipher and the authentication code of an encrypted entry.
struct EntryData::Cipher {
    aes256_ctx aes;
    hmac_sha1_ctx code;

    // Deciphers count bytes that stand at offset of the data, in place. The counter is
    // the little-endian number of the 16-byte block, counted from 1.
    void Apply(uint64_t offset, unsigned char* data, size_t count) const {
        constexpr size_t kBlocks = 256;
        uint8_t counters[kBlocks * AES_BLOCK_SIZE];
        uint8_t stream[kBlocks * AES_BLOCK_SIZE];
        uint64_t block = offset / AES_BLOCK_SIZE;
        size_t skip = static_cast<size_t>(offset % AES_BLOCK_SIZE);
        size_t done = 0;
        while (done < count) {
            const size_t blocks =
                std::min(kBlocks, (skip + count - done + AES_BLOCK_SIZE - 1) / AES_BLOCK_SIZE);
            std::memset(counters, 0, blocks * AES_BLOCK_SIZE);
            for (size_t b = 0; b < blocks; ++b) {
                const uint64_t number = block + b + 1;
                for (int i = 0; i < 8; ++i) {
                    counters[b * AES_BLOCK_SIZE + i] = static_cast<uint8_t>(number >> (8 * i));
                }
            }
            aes256_encrypt(&aes, blocks * AES_BLOCK_SIZE, stream, counters);
            const size_t n = std::min(blocks * AES_BLOCK_SIZE - skip, count - done);
            for (size_t i = 0; i < n; ++i) {
                data[done + i] ^= stream[skip + i];
            }
            done += n;
            block += blocks;
            skip = 0;
        }
    }
};

EntryData::~EntryData() = default;

std::unique_ptr<EntryData> EntryData::Open(zip_t* zip, const std::string& name,
                                           const std::string& key, bool* wrongKey) {
    if (wrongKey != nullptr) {
        *wrongKey = false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    const zip_uint64_t wanted = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_INDEX;
    if (zip_stat(zip, name.c_str(), 0, &stat) != 0 || (stat.valid & wanted) != wanted ||
        (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) ||
        (stat.encryption_method != ZIP_EM_NONE && stat.encryption_method != ZIP_EM_AES_256)) {
        return nullptr;
    }
    std::unique_ptr<EntryData> data(new EntryData);
    data->raw_.reset(zip_fopen_index(zip, stat.index, ZIP_FL_ENCRYPTED));
    if (data->raw_ == nullptr) {
        return nullptr;
    }
    data->compressed_ = stat.comp_method == ZIP_CM_DEFLATE;
    data->size_ = stat.size;
    data->crc_ = (stat.valid & ZIP_STAT_CRC) != 0 ? stat.crc : 0;
    data->storedSize_ = stat.comp_size;
    if (stat.encryption_method == ZIP_EM_AES_256) {
        unsigned char header[kHeaderSize];
        if (stat.comp_size < kHeaderSize + kCodeSize ||
            ReadRaw(data->raw_.get(), 0, header, kHeaderSize) != kHeaderSize) {
            return nullptr;
        }
        const DerivedKeys keys = KeysFor(key, header);
        if (std::memcmp(keys.check.data(), header + kSaltSize, kCheckSize) != 0) {
            if (wrongKey != nullptr) {
                *wrongKey = true;
            }
            return nullptr;
        }
        data->encrypted_ = true;
        data->storedSize_ = stat.comp_size - kHeaderSize - kCodeSize;
        data->cipher_ = std::make_unique<Cipher>();
        aes256_set_encrypt_key(&data->cipher_->aes, keys.cipher.data());
        hmac_sha1_set_key(&data->cipher_->code, kKeySize, keys.code.data());
    }
    // Data stored as it is must be as long as the entry says.
    if (!data->compressed_ && data->storedSize_ != data->size_) {
        data->check_ = Check::Bad;
    } else if (data->storedSize_ == 0) {
        data->Finish();
    }
    return data;
}

// The check takes the raw bytes at offset where they continue what it has taken; once
// the whole data has passed, it is compared.
void EntryData::Advance(uint64_t offset, const unsigned char* raw, size_t count) {
    if (check_ != Check::Pending || checked_ < offset || checked_ >= offset + count) {
        return;
    }
    const auto skip = static_cast<size_t>(checked_ - offset);
    if (cipher_ != nullptr) {
        hmac_sha1_update(&cipher_->code, count - skip, raw + skip);
    } else if (!compressed_) {
        runningCrc_ = Crc32(runningCrc_, raw + skip, count - skip);
    }
    checked_ = offset + count;
    if (checked_ == storedSize_) {
        Finish();
    }
}

// Compares the check worked out over the whole data with the one stored.
void EntryData::Finish() {
    bool good = true;
    if (cipher_ != nullptr) {
        unsigned char stored[kCodeSize];
        unsigned char computed[kCodeSize];
        hmac_sha1_digest(&cipher_->code, kCodeSize, computed);
        good = ReadRaw(raw_.get(), kHeaderSize + storedSize_, stored, kCodeSize) == kCodeSize &&
               std::memcmp(stored, computed, kCodeSize) == 0;
    } else if (!compressed_) {
        good = runningCrc_ == crc_;
    }
    check_ = good ? Check::Good : Check::Bad;
}

size_t EntryData::Read(uint64_t offset, unsigned char* out, size_t count) {
    if (check_ == Check::Bad || offset >= storedSize_) {
        return 0;
    }
    count = static_cast<size_t>(std::min<uint64_t>(count, storedSize_ - offset));
    const uint64_t header = cipher_ != nullptr ? kHeaderSize : 0;
    const size_t got = ReadRaw(raw_.get(), header + offset, out, count);
    Advance(offset, out, got);
    if (got < count) {
        check_ = Check::Bad; // the data ends before the entry says it does
    } else if (check_ == Check::Bad) {
        return 0; // the piece that fails the check is not handed on
    }
    if (cipher_ != nullptr) {
        cipher_->Apply(offset, out, got);
    }
    return got;
}

bool ReadWholeEntry(zip_t* zip, const std::string& name, const std::string& shownPath,
                    const std::string& key, std::vector<unsigned char>* bytes) {
    bytes->clear();
    std::unique_ptr<EntryData> data = EntryData::Open(zip, name, key);
    if (data == nullptr) {
        return false;
    }
    if (data->Size() > kMaxEntrySize || data->StoredSize() > kMaxEntrySize) {
        ReportOverLimit(shownPath, std::to_string(kMaxEntrySize) + " bytes in an archive entry");
        return false;
    }
    std::vector<unsigned char> stored;
    // Filled only as the data really comes, so that an entry that only claims a large
    // size costs no memory.
    stored.reserve(static_cast<size_t>(data->StoredSize()));
    std::vector<unsigned char> piece(kPieceSize);
    while (stored.size() < data->StoredSize()) {
        const size_t got = data->Read(stored.size(), piece.data(), piece.size());
        if (got == 0) {
            break;
        }
        stored.insert(stored.end(), piece.data(), piece.data() + got);
    }
    bool whole = data->CheckState() == EntryData::Check::Good;
    if (whole && data->Compressed()) {
        whole = Inflate(stored, data->Size(), bytes) &&
                (data->Encrypted() || Crc32(0, bytes->data(), bytes->size()) == data->Crc());
    } else {
        bytes->swap(stored);
    }
    if (!whole) {
        bytes->clear();
        ReportDamagedEntry(shownPath);
    }
    return whole;
}

void DeriveKeysAhead([[maybe_unused]] const std::string& hostPath,
                     [[maybe_unused]] const std::string& key) {
#if KARUNERA_KEYS_AHEAD
    EntryState& state = State();
    const std::lock_guard hold(state.lock);
    state.ahead.push_back({hostPath, key});
    if (!state.workerStarted) {
        state.workerStarted = true;
        std::thread(RunKeysAhead).detach();
    }
    // All: opens waiting for a key share the condition.
    state.derived.notify_all();
#endif
}

uint64_t KeysDerived() {
    const std::lock_guard hold(State().lock);
    return State().derivations;
}

bool DerivingKeysAhead() {
    const std::lock_guard hold(State().lock);
    return State().working || !State().ahead.empty();
}

void ReportDamagedEntry(const std::string& shownPath) {
    EntryState& state = State();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (state.reported.insert(shownPath).second) {
        std::fprintf(stderr, "karunera: %s cannot be read: it is damaged\n", shownPath.c_str());
    }
}

void ResetDamagedEntries() {
    EntryState& state = State();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.reported.clear();
}

} // namespace platform
