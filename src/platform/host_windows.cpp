// The operating system's side of the platform on Windows. Every path goes to the system
// through its wide-character calls, converted from and to UTF-8 here.
#include "platform/backend.h"
#include "platform/host.h"
#include "platform/internal.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <random>

namespace platform {
namespace {

HANDLE saveLock = nullptr; // the named mutex of the save folder, while held

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(size, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// UTF-8 with '/' between folders, as every host path of the platform is written.
std::string HostPath(const std::wstring& wide) {
    std::string text = Utf8(wide);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The C library's error number closest to the system's last error, for messages.
void SetErrnoFromSystem() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        errno = EEXIST;
        break;
    default:
        errno = EIO;
        break;
    }
}

HostFileInfo InfoOf(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& status) {
    HostFileInfo info;
    info.size = (uint64_t{status.nFileSizeHigh} << 32) | status.nFileSizeLow;
    // FILETIME counts 100-nanosecond steps.
    info.modified = static_cast<int64_t>((uint64_t{status.ftLastWriteTime.dwHighDateTime} << 32) |
                                         status.ftLastWriteTime.dwLowDateTime) *
                    100;
    info.id = (uint64_t{status.nFileIndexHigh} << 32) | status.nFileIndexLow;
    info.folder = (status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.regular = !info.folder && GetFileType(handle) == FILE_TYPE_DISK;
    return info;
}

} // namespace

std::filesystem::path FsPath(const std::string& hostPath) {
    return std::filesystem::path(Wide(hostPath));
}

std::string HostPathOf(const std::filesystem::path& path) {
    return HostPath(path.native());
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0) {
            return {};
        }
        if (size < path.size()) {
            path.resize(size);
            return HostPath(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string UserDataFolder() {
    const wchar_t* data = _wgetenv(L"APPDATA");
    return data == nullptr ? std::string() : HostPath(data);
}

bool StatHostPath(const std::string& hostPath, HostFileInfo* info) {
    // Backup semantics let a folder be opened too; asking for no access reads only what
    // the file system says of it.
    HANDLE handle = CreateFileW(Wide(hostPath).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION status{};
    const bool ok = GetFileInformationByHandle(handle, &status) != 0;
    if (ok) {
        *info = InfoOf(handle, status);
    }
    CloseHandle(handle);
    return ok;
}

bool HostPathTaken(const std::string& hostPath) {
    return GetFileAttributesW(Wide(hostPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int OpenRegularFile(const std::string& hostPath, HostFileInfo* info) {
    // Others may go on reading, writing, replacing or deleting the file while it is open,
    // as on POSIX systems: a tune replaced while it plays goes on playing the old bytes.
    HANDLE handle = CreateFileW(Wide(hostPath).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION status{};
    if (GetFileInformationByHandle(handle, &status) == 0 || !InfoOf(handle, status).regular) {
        CloseHandle(handle);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return -1;
    }
    *info = InfoOf(handle, status);
    return fd;
}

bool OpenFileChanged(int fd, const HostFileInfo& opened) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION status{};
    if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &status) == 0) {
        return true;
    }
    const HostFileInfo now = InfoOf(handle, status);
    return now.size != opened.size || now.modified != opened.modified;
}

std::FILE* OpenHostStream(const std::string& hostPath, const char* mode) {
    // A file open for reading may be deleted or replaced meanwhile, as on POSIX systems (a
    // font the game has open, say).
    if (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0) {
        HostFileInfo info;
        const int fd = OpenRegularFile(hostPath, &info);
        std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "rb");
        if (fd >= 0 && stream == nullptr) {
            _close(fd);
        }
        return stream;
    }
    std::string binary = mode;
    if (binary.find('b') == std::string::npos) {
        binary += 'b';
    }
    return _wfopen(Wide(hostPath).c_str(), Wide(binary).c_str());
}

std::FILE* OpenMemoryStream(const unsigned char* bytes, size_t size) {
    // The C library here has no stream over memory: the bytes go to a temporary file
    // that the system deletes when the stream is closed.
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"krn", 0, name) == 0) {
        return nullptr;
    }
    std::FILE* stream = _wfopen(name, L"w+bTD");
    if (stream == nullptr) {
        DeleteFileW(name);
        return nullptr;
    }
    if (std::fwrite(bytes, 1, size, stream) != size || std::fseek(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

bool MakeHostFolder(const std::string& hostPath) {
    return CreateDirectoryW(Wide(hostPath).c_str(), nullptr) != 0;
}

int MakeTemporaryFile(std::string* path) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 chance{std::random_device{}()};
    constexpr size_t kFilled = 6;
    constexpr int kTries = 100;
    if (path->size() < kFilled) {
        errno = EINVAL;
        return -1;
    }
    for (int attempt = 0; attempt < kTries; ++attempt) {
        for (size_t i = path->size() - kFilled; i < path->size(); ++i) {
            (*path)[i] = kLetters[chance() % (sizeof kLetters - 1)];
        }
        const int fd =
            _wopen(Wide(*path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool FinishWrittenFile(int fd) {
    return _commit(fd) == 0;
}

bool ReplaceHostFile(const std::string& from, const std::string& to) {
    // Write-through: the call returns once the move is on the disk.
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        SetErrnoFromSystem();
        return false;
    }
    return true;
}

bool MoveHostFile(const std::string& from, const std::string& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveHostFile(const std::string& hostPath) {
    return DeleteFileW(Wide(hostPath).c_str()) != 0;
}

bool LockSaveFolder(const std::string& folder) {
    UnlockSaveFolder();
    // A named mutex stands for the folder. Its name is made from the folder's volume and
    // its number there, which every path, link or junction to it shares.
    HANDLE handle =
        CreateFileW(Wide(folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return true; // nothing to lock on; let the program start
    }
    BY_HANDLE_FILE_INFORMATION status{};
    const bool known = GetFileInformationByHandle(handle, &status) != 0;
    CloseHandle(handle);
    if (!known) {
        return true;
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\karunera-save-%08lx-%08lx%08lx",
                  static_cast<unsigned long>(status.dwVolumeSerialNumber),
                  static_cast<unsigned long>(status.nFileIndexHigh),
                  static_cast<unsigned long>(status.nFileIndexLow));
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (mutex == nullptr) {
        return true;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    saveLock = mutex;
    return true;
}

void UnlockSaveFolder() {
    if (saveLock != nullptr) {
        CloseHandle(saveLock);
        saveLock = nullptr;
    }
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST | MB_TASKMODAL);
}

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        utf8.push_back(Utf8(arguments[i]));
    }
    LocalFree(arguments);
    return utf8;
}

std::string FindFontFile(const std::string& family) {
    // The family's own file when the player installed it, else the Japanese faces that
    // come with Windows, of the same style.
    const bool mincho = family.find("Mincho") != std::string::npos;
    const wchar_t* const minchoFiles[] = {L"ipaexm.ttf", L"ipam.ttf", L"msmincho.ttc",
                                          L"yumin.ttf"};
    const wchar_t* const gothicFiles[] = {L"ipaexg.ttf", L"ipag.ttf", L"msgothic.ttc",
                                          L"YuGothR.ttc", L"meiryo.ttc"};
    std::wstring folders[2];
    wchar_t windows[MAX_PATH + 1] = {};
    if (GetWindowsDirectoryW(windows, MAX_PATH + 1) != 0) {
        folders[0] = std::wstring(windows) + L"\\Fonts\\";
    }
    // Fonts installed for one player only.
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA")) {
        folders[1] = std::wstring(local) + L"\\Microsoft\\Windows\\Fonts\\";
    }
    const auto search = [&](const wchar_t* const* first, const wchar_t* const* last) {
        for (const std::wstring& folder : folders) {
            for (const wchar_t* const* file = first; !folder.empty() && file != last; ++file) {
                const std::wstring path = folder + *file;
                const DWORD attributes = GetFileAttributesW(path.c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES &&
                    (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                    return HostPath(path);
                }
            }
        }
        return std::string();
    };
    return mincho ? search(std::begin(minchoFiles), std::end(minchoFiles))
                  : search(std::begin(gothicFiles), std::end(gothicFiles));
}

} // namespace platform
