// Paths, the program's folder and the working folder, and loose files: save files are
// read whole and replaced atomically. Game paths use '\' and code page 932 names; they
// are confined to the working folder.
#include "platform/backend.h"
#include "platform/host.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/save_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace platform {
namespace {

// WriteFileAtomic's temporary file is the target's name and this suffix, whose six X are
// replaced with letters and digits. The mark is the game's own, so that no copy a player
// keeps beside a save ("bookmark00.sav.backup", "settings.ini.bad100") is ever taken for
// one. Temporaries of older versions (the name, a dot and six letters or digits) cannot be
// told from such copies and are left alone.
constexpr char kTemporaryMark[] = ".karunera-tmp-";
constexpr char kTemporaryFill[] = "XXXXXX";
constexpr size_t kTemporaryFillSize = sizeof kTemporaryFill - 1;

// An installed game (this file beside the program) cannot write its own folder: its save
// folder is the player's, under the XDG data folder.
constexpr const char* kInstalledMarker = "karunera.installed";

struct Folders {
    bool known = false;
    std::string program;     // host path of the program's folder
    std::string programName; // file name of the program
    std::string working;     // host path that relative paths start from
    std::string saves;       // host path of the save folder when installed; empty: "save"
};

Folders folders;
WriteFaultHook writeFault;
int storageFailures = 0; // never reset: the save notice counts from what it saw last

// karunera/save in the player's data folder; empty when there is none.
std::string UserSaveFolder() {
    const std::string data = UserDataFolder();
    return data.empty() ? data : data + "/karunera/save";
}

void KnowSaveFolder() {
    std::error_code error;
    const bool installed =
        std::filesystem::exists(FsPath(folders.program) / kInstalledMarker, error);
    folders.saves = installed ? UserSaveFolder() : std::string();
}

// The folder and name of the running executable, until SetProgramFolder says otherwise.
void KnowFolders() {
    if (folders.known) {
        return;
    }
    const std::string exe = ExecutablePath();
    const size_t slash = exe.rfind('/');
    folders.known = true;
    if (slash == std::string::npos) {
        std::error_code error;
        folders.programName = "karunera";
        folders.program = HostPathOf(std::filesystem::current_path(error));
    } else {
        folders.programName = exe.substr(slash + 1);
        folders.program = exe.substr(0, slash);
    }
    folders.working = folders.program;
    KnowSaveFolder();
}

std::string JoinHost(const std::string& folder, const std::string& relative) {
    if (relative.empty()) {
        return folder;
    }
    return folder.empty() || folder.back() == '/' ? folder + relative : folder + "/" + relative;
}

// The program's path the way the game expects it: '\' separated, code page 932.
std::string WindowsProgramPath() {
    KnowFolders();
    std::string path = Utf8ToCp932(JoinHost(folders.program, folders.programName));
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Writes all bytes to fd; false on any failure.
bool WriteAll(int fd, const void* bytes, size_t size) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    size_t done = 0;
    while (size > 0) {
        size_t chunk = size;
        if (writeFault) {
            chunk = std::min(writeFault(done, size), size);
            if (chunk == 0) {
                errno = ENOSPC;
                return false;
            }
        }
        const ssize_t written = write(fd, next, chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        next += written;
        done += static_cast<size_t>(written);
        size -= static_cast<size_t>(written);
    }
    return true;
}

// True when name is target's name followed by the temporary mark and six letters or
// digits, as MakeTemporaryFile fills them.
bool IsTemporaryName(const std::string& name, const std::string& target) {
    const std::string prefix = target + kTemporaryMark;
    if (name.size() != prefix.size() + kTemporaryFillSize || name.rfind(prefix, 0) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The player is only told that saving failed; this line says which file and why.
void ReportWriteFailure(const char* path, int error) {
    std::fprintf(stderr, "karunera: cannot save %s: %s\n", TracePath(path).c_str(),
                 std::strerror(error));
}

} // namespace

void NoteStorageFailure() {
    ++storageFailures;
}

void SetWriteFaultHook(WriteFaultHook hook) {
    writeFault = std::move(hook);
}

bool SplitContentPath(const char* path, std::vector<std::string>* parts) {
    parts->clear();
    if (path == nullptr) {
        return false;
    }
    std::string text = Cp932ToUtf8(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    // Absolute paths, drive letters and Windows stream names all leave the working folder.
    if (text.empty() || text.front() == '/' || text.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string part = text.substr(start, end - start);
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            parts->push_back(part);
        }
        start = end + 1;
    }
    return true;
}

std::string JoinParts(const std::vector<std::string>& parts, size_t first) {
    std::string joined;
    for (size_t i = first; i < parts.size(); ++i) {
        joined += (i == first ? "" : "/") + parts[i];
    }
    return joined;
}

void SetProgramFolder(const std::string& hostPath) {
    KnowFolders();
    folders.program = hostPath;
    folders.working = hostPath;
    KnowSaveFolder();
}

bool IsHostFolder(const std::string& hostPath) {
    HostFileInfo info;
    return StatHostPath(hostPath, &info) && info.folder;
}

bool IsHostFile(const std::string& hostPath) {
    HostFileInfo info;
    return StatHostPath(hostPath, &info) && info.regular;
}

const std::string& WorkingFolder() {
    KnowFolders();
    return folders.working;
}

bool ToHostPath(const char* path, std::string* hostPath) {
    std::vector<std::string> parts;
    if (!SplitContentPath(path, &parts)) {
        return false;
    }
    // The save folder of an installed game lives in the player's data folder.
    KnowFolders();
    if (!folders.saves.empty() && !parts.empty() && parts[0] == "save" &&
        WorkingFolder() == folders.program) {
        *hostPath = JoinHost(folders.saves, JoinParts(parts, 1));
        return true;
    }
    *hostPath = JoinHost(WorkingFolder(), JoinParts(parts, 0));
    return true;
}

bool ReadHostFile(const std::string& hostPath, std::vector<unsigned char>* bytes,
                  uint64_t maxBytes) {
    bytes->clear();
    HostFileInfo info;
    const int fd = OpenRegularFile(hostPath, &info);
    if (fd < 0) {
        return false;
    }
    bool ok = info.size <= maxBytes;
    if (ok) {
        bytes->resize(static_cast<size_t>(info.size));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            ok = got > 0;
            done += ok ? static_cast<size_t>(got) : 0;
        }
    }
    close(fd);
    if (!ok) {
        bytes->clear();
    }
    return ok;
}

bool ListHostFiles(const std::string& hostFolder, std::vector<std::string>* files) {
    files->clear();
    std::error_code error;
    const std::filesystem::path root = FsPath(hostFolder);
    for (auto entry = std::filesystem::recursive_directory_iterator(root, error);
         !error && entry != std::filesystem::recursive_directory_iterator();
         entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            files->push_back(HostPathOf(entry->path().lexically_relative(root)));
        }
    }
    std::sort(files->begin(), files->end());
    return !error;
}

uint64_t HostFileStamp(const std::string& hostPath) {
    HostFileInfo info;
    if (!StatHostPath(hostPath, &info)) {
        return 0;
    }
    return (info.size * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(info.modified) ^
           (info.id << 1) ^ 1;
}

bool MakeHostFolders(const std::string& hostPath) {
    std::error_code error;
    std::filesystem::create_directories(FsPath(hostPath), error);
    return IsHostFolder(hostPath);
}

bool WriteHostFile(const std::string& hostPath, std::string_view bytes) {
    std::FILE* file = OpenHostStream(hostPath, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace platform

int StorageFailureCount() {
    return platform::storageFailures;
}

int GetModuleFileNameA(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::string path = platform::WindowsProgramPath();
    const size_t copied = std::min(path.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

int SetCurrentDirectoryA(const char* path) {
    if (path == nullptr) {
        return FALSE;
    }
    platform::KnowFolders();
    // The program's own folder, as GetModuleFileNameA gave it, is the one absolute path
    // accepted; any other path must lie inside the working folder.
    std::string target;
    const std::string program = platform::WindowsProgramPath();
    const std::string given = path;
    const size_t cut = program.rfind('\\');
    if (cut != std::string::npos &&
        (given == program.substr(0, cut) || given == program.substr(0, cut + 1))) {
        target = platform::folders.program;
    } else if (!platform::ToHostPath(path, &target)) {
        return FALSE;
    }
    if (!platform::IsHostFolder(target)) {
        return FALSE;
    }
    platform::folders.working = target;
    return TRUE;
}

int CreateDirectoryA(const char* path) {
    std::string hostPath;
    if (!platform::ToHostPath(path, &hostPath)) {
        return FALSE;
    }
    // The player's data folder may not exist yet on a first start.
    if (!platform::folders.saves.empty()) {
        std::error_code error;
        std::filesystem::create_directories(platform::FsPath(hostPath).parent_path(), error);
    }
    return platform::MakeHostFolder(hostPath) ? TRUE : FALSE;
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes, uint64_t maxBytes) {
    std::string hostPath;
    if (bytes == nullptr) {
        return false;
    }
    if (!platform::ToHostPath(path, &hostPath)) {
        bytes->clear();
        return false;
    }
    return platform::ReadHostFile(hostPath, bytes, maxBytes);
}

int64_t LooseFileSize(const char* path) {
    std::string hostPath;
    platform::HostFileInfo info;
    if (!platform::ToHostPath(path, &hostPath) || !platform::StatHostPath(hostPath, &info)) {
        return -1;
    }
    return static_cast<int64_t>(info.size);
}

bool MoveFileAside(const char* path, std::string* asidePath) {
    std::string hostPath;
    if (!platform::ToHostPath(path, &hostPath) || !platform::HostPathTaken(hostPath)) {
        return false;
    }
    // An older file kept aside is never replaced: the first free name is taken.
    constexpr int kMaxAsideNames = 100;
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string suffix = n == 1 ? ".bad" : ".bad" + std::to_string(n);
        if (platform::HostPathTaken(hostPath + suffix)) {
            continue;
        }
        if (!platform::MoveHostFile(hostPath, hostPath + suffix)) {
            return false;
        }
        if (asidePath != nullptr) {
            *asidePath = path + suffix;
        }
        return true;
    }
    return false;
}

bool WriteFileAtomic(const char* path, const void* bytes, size_t size) {
    std::string hostPath;
    if (!platform::ToHostPath(path, &hostPath) || (bytes == nullptr && size > 0)) {
        return false;
    }
    std::string temporary = hostPath + platform::kTemporaryMark + platform::kTemporaryFill;
    const int fd = platform::MakeTemporaryFile(&temporary);
    if (fd < 0) {
        platform::ReportWriteFailure(path, errno);
        return false;
    }
    bool ok = platform::WriteAll(fd, bytes, size) && platform::FinishWrittenFile(fd);
    int reason = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && !platform::ReplaceHostFile(temporary, hostPath)) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        platform::RemoveHostFile(temporary);
        platform::ReportWriteFailure(path, reason);
        return false;
    }
    return true;
}

int RemoveLeftoverTemporaries(const char* path) {
    std::string hostPath;
    if (!platform::ToHostPath(path, &hostPath)) {
        return 0;
    }
    const std::filesystem::path target = platform::FsPath(hostPath);
    const std::string targetName = platform::HostPathOf(target.filename());
    std::error_code error;
    std::filesystem::directory_iterator entries(target.parent_path(), error);
    int removed = 0;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        // Only regular files, never what a link points at: the game makes no links.
        if (!platform::IsTemporaryName(platform::HostPathOf(entries->path().filename()),
                                       targetName) ||
            !entries->is_regular_file() || entries->is_symlink()) {
            continue;
        }
        std::error_code removeError;
        removed += std::filesystem::remove(entries->path(), removeError) ? 1 : 0;
    }
    return removed;
}
