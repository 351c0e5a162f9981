// Resource archives: a top folder X may come as the file X.<extension> in the working
// folder, a ZIP whose entries are encrypted with WinZip AES-256 under the archive key.
#include "platform/archive.h"

#include "platform/archive_entry.h"
#include "platform/host.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform {
namespace {

// An archive kept open between reads, with what its file looked like when it was opened
// so that a replaced file is opened afresh.
struct OpenArchive {
    ZipPointer zip;     // nullptr: the file is there but cannot be read
    std::string reason; // why it cannot be read
    HostFileInfo file;  // the archive's file when it was opened
};

struct Archives {
    bool enabled = false;
    std::string key;
    std::string extension = "arc";
    std::map<std::string, OpenArchive> open;
};

Archives archives;

bool SameFile(const OpenArchive& archive, const HostFileInfo& info) {
    return archive.file.size == info.size && archive.file.id == info.id &&
           archive.file.modified == info.modified;
}

// Why an archive cannot be read, for the one line that says so.
std::string OpenFailure(int code) {
    if (code == ZIP_ER_EXISTS) {
        return "it holds two entries of the same name";
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = std::string("it is damaged (") + zip_error_strerror(&error) + ")";
    zip_error_fini(&error);
    return text;
}

// True unless the archive's first encrypted entry refuses the archive key: an archive
// made with another key opens none of its entries.
bool KeyOpens(zip_t* zip) {
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        const char* name = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
        if (name == nullptr || zip_stat_index(zip, index, 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 ||
            stat.encryption_method == ZIP_EM_NONE) {
            continue;
        }
        bool wrongKey = false;
        EntryData::Open(zip, name, archives.key, &wrongKey);
        return !wrongKey;
    }
    return true;
}

// Opens the archive file fd into archive; when it cannot be read, says why on standard
// error and in archive.reason.
void OpenZip(const std::string& hostPath, int fd, OpenArchive* archive) {
    int code = 0;
    archive->zip.reset(zip_fdopen(fd, ZIP_CHECKCONS, &code));
    if (archive->zip == nullptr) {
        close(fd); // zip_fdopen keeps the descriptor only when it succeeds
        archive->reason = OpenFailure(code);
    } else {
        // The other entries' keys meanwhile, while the first is tried here.
        DeriveKeysAhead(hostPath, archives.key);
        if (!KeyOpens(archive->zip.get())) {
            archive->zip.reset();
            archive->reason = "it was made with another key";
        }
    }
    if (archive->zip == nullptr) {
        const std::string name = hostPath.substr(hostPath.rfind('/') + 1);
        TellPlayer("karunera: " + name + " cannot be read: " + archive->reason);
    }
}

// The archive at hostPath, opened (or found open); nullptr when it is missing or not a
// regular file. One whose zip is nullptr cannot be read: it is remembered as such until
// its file changes, so it is reported once and not opened again for every file asked of it.
const OpenArchive* FindArchive(const std::string& hostPath) {
    HostFileInfo info;
    const int fd = OpenRegularFile(hostPath, &info);
    if (fd < 0) {
        archives.open.erase(hostPath);
        return nullptr;
    }
    const auto found = archives.open.find(hostPath);
    if (found != archives.open.end() && SameFile(found->second, info)) {
        close(fd);
        return &found->second;
    }
    OpenArchive& archive = archives.open[hostPath];
    archive = OpenArchive{};
    OpenZip(hostPath, fd, &archive);
    archive.file = info;
    return &archive;
}

// Whether a file name is a sound's (already compressed, or read from any offset).
bool IsSoundName(const std::string& name) {
    std::string extension = name.substr(std::min(name.size(), name.rfind('.')));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ogg" || extension == ".mp3" || extension == ".wav";
}

// The host path of the archive that stands for the top folder parts[0].
std::string ArchivePath(const std::vector<std::string>& parts) {
    return WorkingFolder() + "/" + ArchiveFileName(parts[0]);
}

} // namespace

// The archive, the entry's data, and the whole entry where it is compressed.
struct EntryReader::State {
    // The archive's file, kept to see whether it is written over in place while the entry
    // is read: its data then ends there.
    int fd = -1;
    HostFileInfo opened;
    ZipPointer zip;
    std::unique_ptr<EntryData> data;
    std::vector<unsigned char> whole; // a compressed entry, inflated
    std::string shownPath;
    bool failed = false;

    ~State() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

EntryReader::EntryReader() = default;
EntryReader::~EntryReader() = default;

std::unique_ptr<EntryReader> EntryReader::Open(const ContentFile& file) {
    auto state = std::make_unique<State>();
    state->fd = OpenRegularFile(file.hostPath, &state->opened);
    const int zipFd = state->fd < 0 ? -1 : dup(state->fd);
    if (zipFd < 0) {
        return nullptr;
    }
    int code = 0;
    state->zip.reset(zip_fdopen(zipFd, ZIP_CHECKCONS, &code));
    if (state->zip == nullptr) {
        close(zipFd); // zip_fdopen keeps the descriptor only when it succeeds
        return nullptr;
    }
    state->shownPath = file.shownPath;
    state->data = EntryData::Open(state->zip.get(), file.entry, file.key);
    if (state->data == nullptr) {
        return nullptr;
    }
    // Stored data is deciphered a piece at a time as it is read; compressed data cannot
    // be read from the middle, so such an entry (never a sound the packer made) is read
    // whole now.
    if (state->data->Compressed() &&
        !ReadWholeEntry(state->zip.get(), file.entry, file.shownPath, file.key, &state->whole)) {
        return nullptr;
    }
    std::unique_ptr<EntryReader> reader(new EntryReader);
    reader->state_ = std::move(state);
    return reader;
}

uint64_t EntryReader::Size() const {
    return state_->data->Size();
}

size_t EntryReader::Read(uint64_t offset, unsigned char* out, size_t count) {
    State& state = *state_;
    if (state.data->Compressed()) {
        if (offset >= state.whole.size()) {
            return 0;
        }
        const size_t n = std::min<size_t>(count, state.whole.size() - static_cast<size_t>(offset));
        std::memcpy(out, state.whole.data() + offset, n);
        return n;
    }
    if (state.failed) {
        return 0;
    }
    const size_t got = state.data->Read(offset, out, count);
    // Checked after reading: a write lands in the file's times before its bytes do.
    if (OpenFileChanged(state.fd, state.opened)) {
        state.failed = true;
        return 0;
    }
    if (state.data->CheckState() == EntryData::Check::Bad) {
        state.failed = true;
        ReportDamagedEntry(state.shownPath);
    }
    return got;
}

void ResetArchives() {
    archives = Archives{};
    ResetDamagedEntries();
}

bool LocateArchivedFile(const std::vector<std::string>& parts, ContentFile* file) {
    if (!archives.enabled || parts.size() < 2) {
        return false;
    }
    const std::string hostPath = ArchivePath(parts);
    const OpenArchive* archive = FindArchive(hostPath);
    const std::string entry = JoinParts(parts, 1);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (archive == nullptr || archive->zip == nullptr ||
        zip_stat(archive->zip.get(), entry.c_str(), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return false;
    }
    *file = {hostPath, entry, archives.key, JoinParts(parts, 0), stat.size};
    return true;
}

bool ReadArchivedFile(const ContentFile& file, bool fresh, std::vector<unsigned char>* bytes) {
    bytes->clear();
    ZipPointer own;
    zip_t* zip = nullptr;
    if (fresh) {
        int code = 0;
        own.reset(zip_open(file.hostPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
        zip = own.get();
    } else if (const OpenArchive* archive = FindArchive(file.hostPath)) {
        zip = archive->zip.get();
    }
    if (zip == nullptr || !ReadWholeEntry(zip, file.entry, file.shownPath, file.key, bytes)) {
        bytes->clear();
        return false;
    }
    return true;
}

void DeriveArchiveKeysAhead() {
    if (!archives.enabled) {
        return;
    }
    namespace fs = std::filesystem;
    const std::string ending = "." + archives.extension;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(FsPath(WorkingFolder()), error)) {
        const std::string hostPath = HostPathOf(entry.path());
        if (hostPath.ends_with(ending) && entry.is_regular_file(error)) {
            DeriveKeysAhead(hostPath, archives.key);
        }
    }
}

std::string ArchiveFileName(const std::string& folder) {
    return folder + "." + archives.extension;
}

std::vector<std::string> ArchivedFolderNames(const std::vector<std::string>& parts) {
    std::vector<std::string> names;
    const OpenArchive* archive =
        archives.enabled && !parts.empty() ? FindArchive(ArchivePath(parts)) : nullptr;
    if (archive == nullptr || archive->zip == nullptr) {
        return names;
    }
    const std::string folder = parts.size() > 1 ? JoinParts(parts, 1) + "/" : "";
    const zip_int64_t count = zip_get_num_entries(archive->zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive->zip.get(), static_cast<zip_uint64_t>(i), 0);
        const std::string entry = name == nullptr ? "" : name;
        if (entry.size() > folder.size() && entry.starts_with(folder) &&
            entry.find('/', folder.size()) == std::string::npos) {
            names.push_back(entry.substr(folder.size()));
        }
    }
    return names;
}

bool ArchiveUnreadable(const std::vector<std::string>& parts, std::string* reason) {
    if (!archives.enabled || parts.size() < 2) {
        return false;
    }
    const OpenArchive* archive = FindArchive(ArchivePath(parts));
    if (archive == nullptr || archive->zip != nullptr) {
        return false;
    }
    *reason = archive->reason;
    return true;
}

bool PackArchive(const std::string& folder, const std::string& out, const std::string& key,
                 std::string* error) {
    namespace fs = std::filesystem;
    std::error_code code;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(FsPath(folder), code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file(code)) {
            files.push_back(it->path());
        }
    }
    if (code) {
        *error = folder + ": " + code.message();
        return false;
    }
    if (files.empty()) {
        *error = folder + ": no files to pack";
        return false;
    }
    // Sorted, so that the same folder always packs in the same entry order.
    std::sort(files.begin(), files.end());
    int openError = 0;
    ZipPointer zip(zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
    if (zip == nullptr) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, openError);
        *error = out + ": " + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    for (const fs::path& file : files) {
        const std::string name = HostPathOf(file.lexically_relative(FsPath(folder)));
        zip_source_t* source = zip_source_file(zip.get(), HostPathOf(file).c_str(), 0, -1);
        const zip_int64_t index =
            source == nullptr ? -1
                              : zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
        }
        const auto added = static_cast<zip_uint64_t>(index);
        if (index < 0 ||
            (IsSoundName(name) &&
             zip_set_file_compression(zip.get(), added, ZIP_CM_STORE, 0) != 0) ||
            zip_file_set_encryption(zip.get(), added, ZIP_EM_AES_256, key.c_str()) != 0) {
            *error = name + ": " + zip_strerror(zip.get());
            return false;
        }
    }
    // Written to a temporary file and renamed over out only once complete.
    if (zip_close(zip.get()) != 0) {
        *error = out + ": " + zip_strerror(zip.get());
        return false;
    }
    zip.release();
    return true;
}

} // namespace platform

int SetUseArchiveFlag(int flag) {
    platform::archives.enabled = flag != FALSE;
    return 0;
}

int SetArchiveKeyString(const char* key) {
    platform::archives.key = key == nullptr ? "" : key;
    // Whether an archive opens depends on the key.
    platform::archives.open.clear();
    return 0;
}

int SetArchiveExtension(const char* extension) {
    platform::archives.extension = extension == nullptr ? "" : extension;
    return 0;
}
