// Content files, loose or from an archive, and the line and formatted readers that the
// script and map readers use on them. An open file is held whole in memory.
#include "platform/backend.h"
#include "platform/host.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace platform {
namespace {

struct OpenFile {
    std::vector<unsigned char> bytes;
    size_t position = 0;
};

struct FileTable {
    std::map<int, OpenFile> files;
    int nextHandle = 1; // not reused within a run, so a stale handle finds nothing
    // The file last found: a reader asks for the same one line after line.
    int lastHandle = 0;
    OpenFile* lastFile = nullptr;
};

FileTable fileTable;

OpenFile* FindFile(int handle) {
    if (handle == fileTable.lastHandle && handle != 0) {
        return fileTable.lastFile;
    }
    const auto found = fileTable.files.find(handle);
    if (found == fileTable.files.end()) {
        return nullptr;
    }
    fileTable.lastHandle = handle;
    fileTable.lastFile = &found->second;
    return fileTable.lastFile;
}

// Where a CR stands in the eight bytes of word, from its first byte; 8 when there is none.
// A byte that is CR turns to zero, and the lowest zero byte is the first to borrow.
size_t FirstCrIn(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    const uint64_t x = word ^ (kOnes * '\r');
    const uint64_t zeros = (x - kOnes) & ~x & (kOnes * 0x80);
    if (zeros == 0) {
        return 8;
    }
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<size_t>(std::countr_zero(zeros)) / 8;
    } else {
        return static_cast<size_t>(std::countl_zero(zeros)) / 8;
    }
}

// Copies the line that starts at text into line (at most limit bytes, then a NUL), sets its
// length and returns how many bytes of text it takes: the line and the CR LF that ends
// it. Only CR LF ends a line; a pair that starts right after limit bytes still ends this
// line, so a line of exactly limit bytes leaves no empty line behind. The bytes are looked
// at and copied eight at a time while eight fit in the line; the line may then hold bytes
// of the text past its NUL.
size_t TakeLine(const unsigned char* text, size_t left, size_t limit, char* line, size_t* length) {
    const auto pairAt = [&](size_t i) {
        return i + 1 < left && text[i] == '\r' && text[i + 1] == '\n';
    };
    const size_t room = std::min(left, limit);
    size_t i = 0;
    while (i + 8 <= room) {
        uint64_t word = 0;
        std::memcpy(&word, text + i, 8);
        std::memcpy(line + i, &word, 8);
        const size_t cr = FirstCrIn(word);
        i += cr;
        if (cr < 8) {
            if (pairAt(i)) {
                break;
            }
            ++i; // a lone CR is a byte of the line
        }
    }
    for (; i < room && !(text[i] == '\r' && pairAt(i)); ++i) {
        line[i] = static_cast<char>(text[i]);
    }
    line[i] = '\0';
    *length = i;
    return pairAt(i) ? i + 2 : i;
}

} // namespace

void ResetFiles() {
    fileTable = FileTable{};
    ResetArchives();
}

int LiveOpenFiles() {
    return int(fileTable.files.size());
}

bool FindContentFile(const char* path, ContentFile* file) {
    std::vector<std::string> parts;
    if (!SplitContentPath(path, &parts) || parts.empty()) {
        return false;
    }
    // A loose top folder wins over an archive of the same name: with the folder present,
    // only loose files count.
    // The save folder is never archived, and an installed game keeps it in the player's
    // data folder: the bookmarks' pictures are read from there.
    const std::string& working = WorkingFolder();
    if (parts.size() > 1 && parts[0] != "save" && !IsHostFolder(working + "/" + parts[0])) {
        return LocateArchivedFile(parts, file);
    }
    std::string hostPath;
    ToHostPath(path, &hostPath);
    HostFileInfo info;
    if (!StatHostPath(hostPath, &info) || !info.regular) {
        return false;
    }
    *file = {hostPath, "", "", JoinParts(parts, 0), info.size};
    return true;
}

} // namespace platform

bool platform::LocateContentFile(const char* path, ContentFile* file) {
    if (FindContentFile(path, file)) {
        return true;
    }
    ReportMissingContent(path);
    return false;
}

bool platform::ReadLocatedFile(const ContentFile& file, bool fresh,
                               std::vector<unsigned char>* bytes) {
    return file.entry.empty() ? ReadHostFile(file.hostPath, bytes)
                              : ReadArchivedFile(file, fresh, bytes);
}

bool ReadContentFile(const char* path, std::vector<unsigned char>* bytes) {
    if (bytes == nullptr) {
        return false;
    }
    platform::ContentFile file;
    if (!platform::LocateContentFile(path, &file)) {
        bytes->clear();
        return false;
    }
    return platform::ReadLocatedFile(file, false, bytes);
}

bool ContentFileExists(const char* path) {
    // A question, not a request for the file: a writer's run is not told of it.
    platform::ContentFile file;
    return platform::FindContentFile(path, &file);
}

bool ContentFolderPresent(const char* folder) {
    std::vector<std::string> parts;
    if (!platform::SplitContentPath(folder, &parts) || parts.size() != 1) {
        return false;
    }
    const std::string path = platform::WorkingFolder() + "/";
    return platform::IsHostFolder(path + parts[0]) ||
           platform::IsHostFile(path + platform::ArchiveFileName(parts[0]));
}

std::vector<std::string> ListContentFolder(const char* folder) {
    std::vector<std::string> parts;
    std::vector<std::string> names;
    if (!platform::SplitContentPath(folder, &parts) || parts.empty()) {
        return names;
    }
    const std::string hostPath = platform::WorkingFolder() + "/" + platform::JoinParts(parts, 0);
    if (!platform::IsHostFolder(platform::WorkingFolder() + "/" + parts[0])) {
        for (const std::string& name : platform::ArchivedFolderNames(parts)) {
            names.push_back(Utf8ToCp932(name));
        }
        return names;
    }
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::FsPath(hostPath), error)) {
        if (entry.is_regular_file(error)) {
            names.push_back(Utf8ToCp932(platform::HostPathOf(entry.path().filename())));
        }
    }
    return names;
}

bool ContentArchiveUnreadable(const char* path, std::string* archive, std::string* reason) {
    std::vector<std::string> parts;
    if (!platform::SplitContentPath(path, &parts) || parts.size() < 2 ||
        platform::IsHostFolder(platform::WorkingFolder() + "/" + parts[0]) ||
        !platform::ArchiveUnreadable(parts, reason)) {
        return false;
    }
    *archive = platform::ArchiveFileName(parts[0]);
    return true;
}

long long platform::FileReadPosition(int handle) {
    const OpenFile* file = FindFile(handle);
    return file == nullptr ? -1 : static_cast<long long>(file->position);
}

int FileRead_open(const char* path, int /*async*/) {
    platform::OpenFile file;
    platform::ContentFile located;
    int handle = 0;
    if (platform::LocateContentFile(path, &located)) {
        if (located.size > kMaxTextFileBytes) {
            platform::ReportOverLimit(located.shownPath,
                                      std::to_string(kMaxTextFileBytes) + " bytes in a text file");
        } else if (platform::ReadLocatedFile(located, false, &file.bytes) &&
                   file.bytes.size() <= kMaxTextFileBytes) { // it may have grown since
            handle = platform::fileTable.nextHandle++;
            platform::fileTable.files.emplace(handle, std::move(file));
        }
    }
    platform::TraceCall("FileRead_open", {platform::TracePath(path)}, handle);
    return handle;
}

int FileRead_gets(char* buffer, int size, int handle) {
    platform::OpenFile* file = platform::FindFile(handle);
    // A buffer with no room beside its NUL could never move the reader forward.
    if (file == nullptr || buffer == nullptr || size < 2 || file->position >= file->bytes.size()) {
        return -1;
    }
    size_t length = 0;
    file->position +=
        platform::TakeLine(file->bytes.data() + file->position, file->bytes.size() - file->position,
                           static_cast<size_t>(size - 1), buffer, &length);
    return static_cast<int>(length);
}

int FileRead_scanf(int handle, const char* format, ...) {
    platform::OpenFile* file = platform::FindFile(handle);
    if (file == nullptr || format == nullptr || file->position >= file->bytes.size()) {
        return EOF;
    }
    // The C library scans the rest of the file as a stream; where the stream stopped is
    // where the next read starts.
    FILE* stream = platform::OpenMemoryStream(file->bytes.data() + file->position,
                                              file->bytes.size() - file->position);
    if (stream == nullptr) {
        return EOF;
    }
    va_list args;
    va_start(args, format);
    const int result = std::vfscanf(stream, format, args);
    va_end(args);
    const long consumed = std::ftell(stream);
    std::fclose(stream);
    if (consumed > 0) {
        file->position += static_cast<size_t>(consumed);
    }
    return result;
}

std::string_view FileRead_rest(int handle) {
    const platform::OpenFile* file = platform::FindFile(handle);
    if (file == nullptr || file->position >= file->bytes.size()) {
        return {};
    }
    return {reinterpret_cast<const char*>(file->bytes.data()) + file->position,
            file->bytes.size() - file->position};
}

int FileRead_close(int handle) {
    if (handle == platform::fileTable.lastHandle) {
        platform::fileTable.lastHandle = 0;
        platform::fileTable.lastFile = nullptr;
    }
    return platform::fileTable.files.erase(handle) == 1 ? 0 : -1;
}
