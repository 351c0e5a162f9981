// What the platform asks of the operating system, in one file for POSIX systems
// (host_posix.cpp) and one for Windows (host_windows.cpp). Host paths are UTF-8 with '/'
// between folders on every system; on Windows they reach the system through its
// wide-character calls, so a folder named in Japanese works whatever the system's code
// page. File descriptors are the C library's, opened in binary mode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

// What the file system says of a file. id and modified tell a replaced file from the one
// read before even when its size is the same.
struct HostFileInfo {
    uint64_t size = 0;
    int64_t modified = 0; // nanoseconds since the system's epoch
    uint64_t id = 0;      // the file's number on its volume
    bool regular = false;
    bool folder = false;
};

// A host path as the standard library's path, and back; never through the narrow code
// page, which on Windows cannot hold every name.
std::filesystem::path FsPath(const std::string& hostPath);
std::string HostPathOf(const std::filesystem::path& path);

// The running program's file, or empty when the system does not say.
std::string ExecutablePath();
// The folder under which an installed game keeps the player's files ($XDG_DATA_HOME or
// ~/.local/share; %APPDATA% on Windows), or empty.
std::string UserDataFolder();

// What the file system says of a path, following links; false when nothing is there.
bool StatHostPath(const std::string& hostPath, HostFileInfo* info);
// True when anything is at the path, a dangling link included.
bool HostPathTaken(const std::string& hostPath);
// Opens a host file for reading without waiting on it: -1 unless it is a regular file
// (a FIFO, a device or a folder is refused); info receives what the system says of it.
int OpenRegularFile(const std::string& hostPath, HostFileInfo* info);
// True when the file open as fd has been written over in place since opened was taken of
// it: its size or modification time differs, or the system cannot say. A file replaced or
// deleted by name is not changed: the descriptor still reads the one it opened.
bool OpenFileChanged(int fd, const HostFileInfo& opened);
// A C stream on a host file (mode as fopen's, always binary); nullptr when it cannot be opened.
std::FILE* OpenHostStream(const std::string& hostPath, const char* mode);
// A C stream that reads the given bytes, which must outlive it; nullptr on failure.
std::FILE* OpenMemoryStream(const unsigned char* bytes, size_t size);

bool MakeHostFolder(const std::string& hostPath);
// Creates and opens for writing a new file whose name is path with its last six
// characters, "XXXXXX", replaced by letters and digits; -1 with errno set on failure.
int MakeTemporaryFile(std::string* path);
// Makes a written file readable by all and its bytes durable before it is closed.
bool FinishWrittenFile(int fd);
// Puts from in the place of to, replacing what was there in one step that a crash
// cannot leave half done, and makes the change durable; errno set on failure.
bool ReplaceHostFile(const std::string& from, const std::string& to);
// Renames from to to, where nothing is yet; false on failure.
bool MoveHostFile(const std::string& from, const std::string& to);
bool RemoveHostFile(const std::string& hostPath);
// Counts a save that the system's storage refused after it was written (files.cpp).
void NoteStorageFailure();

// Held on the save folder itself while this copy of the program runs, so that a second
// copy using the same folder, by whatever path or link it reaches it, is told apart; the
// system drops it when the program ends, even by a crash. Taking it again first drops the
// one held. False when another copy holds it; true, holding nothing, when the folder
// cannot be opened (there is nothing to guard then).
bool LockSaveFolder(const std::string& folder);
void UnlockSaveFolder();

// Shows text (UTF-8) in the system's message box under the title and waits until the
// player closes it. POSIX systems have none to show: a program there is started from a
// terminal or a desktop that keeps its standard error.
void ShowMessageBox(const std::string& title, const std::string& text);

} // namespace platform
