// The operating system's side of the platform on POSIX systems (Linux, and the browser's
// file system under emscripten).
#include "platform/backend.h"
#include "platform/host.h"
#include "platform/internal.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <fontconfig/fontconfig.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

int lockFd = -1; // the save folder, held open while its lock is held

HostFileInfo InfoOf(const struct stat& info) {
    HostFileInfo out;
    out.size = static_cast<uint64_t>(info.st_size);
    // Seconds and nanoseconds join in one count, so 2 s and 5 ns become 2000000005. The cast comes
    // first so that the product is worked out in 64 bits.
    out.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    out.id = static_cast<uint64_t>(info.st_ino);
    out.regular = S_ISREG(info.st_mode);
    out.folder = S_ISDIR(info.st_mode);
    return out;
}

} // namespace

std::filesystem::path FsPath(const std::string& hostPath) {
    return hostPath;
}

std::string HostPathOf(const std::filesystem::path& path) {
    return path.string();
}

std::string ExecutablePath() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

std::string UserDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is accepted: a relative value such as "data" is passed over and HOME
    // is tried instead.
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share";
    }
    return {};
}

// Follows symbolic links, so a link whose target is gone gives false. *info is written only on
// success.
bool StatHostPath(const std::string& hostPath, HostFileInfo* info) {
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0) {
        return false;
    }
    *info = InfoOf(status);
    return true;
}

// lstat looks at the link itself, so a dangling link still counts as taken although StatHostPath
// finds nothing there.
bool HostPathTaken(const std::string& hostPath) {
    struct stat status {};
    return lstat(hostPath.c_str(), &status) == 0;
}

int OpenRegularFile(const std::string& hostPath, HostFileInfo* info) {
    // Without O_NONBLOCK a FIFO would hold open() until some writer came; without
    // O_NOCTTY a terminal could become the program's controlling terminal.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    // The check is made on the open descriptor, not on the path, so the file examined is the one
    // returned even if the path is replaced in between.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    *info = InfoOf(status);
    return fd;
}

// The descriptor stays with the file it opened even when the path is replaced, so this detects
// changes made in place. A failed fstat counts as changed.
bool OpenFileChanged(int fd, const HostFileInfo& opened) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return true;
    }
    const HostFileInfo now = InfoOf(status);
    return now.size != opened.size || now.modified != opened.modified;
}

std::FILE* OpenHostStream(const std::string& hostPath, const char* mode) {
    return std::fopen(hostPath.c_str(), mode);
}

std::FILE* OpenMemoryStream(const unsigned char* bytes, size_t size) {
    // The stream reads the caller's bytes in place, so they must outlive it. Mode "r" never
    // writes, which is what makes the const_cast acceptable.
    return fmemopen(const_cast<unsigned char*>(bytes), size, "r");
}

bool MakeHostFolder(const std::string& hostPath) {
    return mkdir(hostPath.c_str(), 0755) == 0;
}

int MakeTemporaryFile(std::string* path) {
    // *path must end in "XXXXXX". mkostemp overwrites those six characters in the string itself,
    // so afterwards *path holds the name really created.
    return mkostemp(path->data(), O_CLOEXEC);
}

bool FinishWrittenFile(int fd) {
    // mkostemp creates the file readable by its owner only, hence the wider mode. It is set before
    // fsync so that the sync covers it too. The descriptor stays open for the caller to close.
    return fchmod(fd, 0644) == 0 && fsync(fd) == 0;
}

bool ReplaceHostFile(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    // Make the rename itself durable, so a power cut cannot bring back the old file.
    const size_t slash = to.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : to.substr(0, slash + 1);
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
#if defined(__EMSCRIPTEN__)
    // The browser's files live in memory: the page copies the save folder into the
    // browser's storage now, and tells StorageFailed when that is refused.
    EM_ASM({
        if (Module.persistSaves)
            Module.persistSaves();
    });
#endif
    return true;
}

bool MoveHostFile(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveHostFile(const std::string& hostPath) {
    return unlink(hostPath.c_str()) == 0;
}

bool LockSaveFolder(const std::string& folder) {
    // A lock of this process on another descriptor of the folder would refuse this one.
    UnlockSaveFolder();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true; // nothing to lock on; let the program start
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held elsewhere refuses the start; a file system that keeps no locks
        // (some network ones) leaves nothing to guard with.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    lockFd = fd;
    return true;
}

void UnlockSaveFolder() {
    if (lockFd >= 0) {
        close(lockFd); // closing the descriptor drops the lock
        lockFd = -1;
    }
}

void ShowMessageBox(const std::string& /*title*/, const std::string& /*text*/) {}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + std::max(argc, 0));
}

#if defined(__EMSCRIPTEN__)
// The browser has no fonts of its own for us: the game carries its fonts. Under Node (the
// tests) the machine's own files are seen, and IPAex is where Debian puts it.
std::string FindFontFile(const std::string& family) {
    const std::string file = family == "IPAexMincho"
                                 ? "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf"
                                 : "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
    HostFileInfo info;
    return StatHostPath(file, &info) && info.regular ? file : std::string();
}

// Called by the page when the browser's storage refused the save folder's last changes.
extern "C" EMSCRIPTEN_KEEPALIVE void karunera_storage_failed() {
    NoteStorageFailure();
}
#else
std::string FindFontFile(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr) {
        return {};
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}
#endif

} // namespace platform
