// The data of one archive entry, read raw from its archive and deciphered here: the
// archive's cipher (WinZip AES-256) is a counter mode, so any piece of an entry can be
// deciphered alone, and the key of each entry is derived once and kept for the run.
#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPointer = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePointer = std::unique_ptr<zip_file_t, ZipFileCloser>;

// One entry's stored data (compressed or not), deciphered at any offset. Its check (the
// cipher's authentication code, or the checksum of an entry that is not encrypted) is
// worked out as the data passes from its start in order, and compared once the whole of
// it has passed.
class EntryData {
  public:
    enum class Check { Pending, Good, Bad };

    // The entry name of zip opened with key; null when it is missing, stored in a way
    // this does not read, or encrypted and the key does not open it (wrongKey set then).
    static std::unique_ptr<EntryData> Open(zip_t* zip, const std::string& name,
                                           const std::string& key, bool* wrongKey = nullptr);
    ~EntryData();
    EntryData(const EntryData&) = delete;
    EntryData& operator=(const EntryData&) = delete;

    // The bytes of its data as stored, and whether they are compressed (deflated).
    uint64_t StoredSize() const { return storedSize_; }
    bool Compressed() const { return compressed_; }
    // The uncompressed size the archive's directory gives; the stored data's checksum.
    uint64_t Size() const { return size_; }
    uint32_t Crc() const { return crc_; }
    bool Encrypted() const { return encrypted_; }
    // Copies up to count deciphered bytes of the stored data from offset to out; returns
    // how many, fewer at the data's end or where it can no longer be read. Bytes read in
    // order from the start advance the check; once the check has failed nothing is read.
    size_t Read(uint64_t offset, unsigned char* out, size_t count);
    Check CheckState() const { return check_; }

  private:
    EntryData() = default;
    void Advance(uint64_t offset, const unsigned char* raw, size_t count);
    void Finish();
    struct Cipher;
    ZipFilePointer raw_;
    std::unique_ptr<Cipher> cipher_; // null when the entry is not encrypted
    bool encrypted_ = false;
    bool compressed_ = false;
    uint64_t storedSize_ = 0;
    uint64_t size_ = 0;
    uint32_t crc_ = 0;
    uint64_t checked_ = 0; // the stored bytes the check has taken, from the start
    uint32_t runningCrc_ = 0;
    Check check_ = Check::Pending;
};

// Reads a whole entry of zip (shownPath in messages) into bytes, uncompressed and checked.
// False when it cannot be read, is over the size an entry may have, or its check fails;
// a failed check or damaged data is said on standard error, once for each file.
bool ReadWholeEntry(zip_t* zip, const std::string& name, const std::string& shownPath,
                    const std::string& key, std::vector<unsigned char>* bytes);

// Derives the keys of the archive at hostPath (opened with key) ahead, on a thread of
// their own, so that its entries open without deriving them; an open that comes first
// derives its own key, or waits for the one being derived. In the browser build, which
// has no threads, nothing is done here: each key is derived when its entry is opened.
void DeriveKeysAhead(const std::string& hostPath, const std::string& key);

// How many keys the run has derived (each by one PBKDF2), and whether keys are being
// derived ahead now.
uint64_t KeysDerived();
bool DerivingKeysAhead();

// One line on standard error, the first time for each file of a run: the archived file
// shownPath cannot be read, being damaged.
void ReportDamagedEntry(const std::string& shownPath);
// Forgets the files said to be damaged (a fresh start of each run).
void ResetDamagedEntries();

} // namespace platform
