// Resource archives: making them (a top folder packed into one encrypted file that the
// file layer reads in the folder's place), and reading an entry in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct ContentFile;

// An archive entry read in pieces at any offset, for a sound decoded as it plays, so that
// a long one is never held whole and nothing is deciphered before it is asked for. It
// keeps an archive of its own open, so it reads on the same data whatever becomes of the
// archive's file meanwhile. The entry's check is worked out as its data is read from the
// start and compared at its end: damaged data ends the bytes there, said once on
// standard error.
class EntryReader {
  public:
    // The located entry; null when its archive or entry cannot be opened or the key does
    // not open it.
    static std::unique_ptr<EntryReader> Open(const ContentFile& file);
    ~EntryReader();
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // The entry's length in bytes.
    uint64_t Size() const;
    // Copies up to count bytes from offset to out; returns how many, fewer only at the
    // entry's end or where its data can no longer be read.
    size_t Read(uint64_t offset, unsigned char* out, size_t count);

  private:
    EntryReader();
    struct State;
    std::unique_ptr<State> state_;
};

// Packs every file under folder into the archive out (a ZIP whose entries, named by
// their UTF-8 paths relative to folder, are AES-256 encrypted with key). Sounds are
// stored uncompressed, so that they can be read from any offset as they play. Paths are host
// paths. False, with error saying why, when the folder cannot be read or the archive
// cannot be written; an existing archive is then left as it was.
bool PackArchive(const std::string& folder, const std::string& out, const std::string& key,
                 std::string* error);

} // namespace platform
