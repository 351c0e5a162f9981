// `karunera-tool convert`: a story folder written in UTF-8 (LF or CR LF line ends, with a
// byte order mark or without) into the code page 932 with CR LF that the game reads, and
// back. The files the game reads as text (acts.txt, name.ini, the scripts and the maps) are
// converted; every other file is copied as it is.
#include "tool.h"

#include "platform/backend.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsStoryText(const std::string& path) {
    return path == "acts.txt" || path == "name.ini" ||
           ((path.starts_with("script/") || path.starts_with("map/")) && path.ends_with(".txt"));
}

// The lines of a text, without their line ends; lineEnd tells whether the last one had one.
std::vector<std::string> SplitLines(std::string_view text, bool* lastHasEnd) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            *lastHasEnd = false;
            return lines;
        }
        const size_t length = end > start && text[end - 1] == '\r' ? end - 1 - start : end - start;
        lines.emplace_back(text.substr(start, length));
        start = end + 1;
    }
    *lastHasEnd = true;
    return lines;
}

// The UTF-8 character that starts at offset, as far as the text holds it.
std::string CharacterAt(const std::string& text, size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(offset, length);
}

// One text file of the folder converted; false with its problems said at their lines.
bool ConvertText(const std::string& shown, std::string_view bytes, bool toUtf8, std::string* out) {
    if (!toUtf8 && bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    bool lastHasEnd = true;
    const std::vector<std::string> lines = SplitLines(bytes, &lastHasEnd);
    const char* lineEnd = toUtf8 ? "\n" : "\r\n";
    bool whole = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string converted;
        if (toUtf8) {
            converted = Cp932ToUtf8(lines[i]);
            // Every character must come back as the bytes it was: a byte that is no
            // character, or one of the few characters with two codes, would not.
            if (Utf8ToCp932(converted) != lines[i]) {
                std::fprintf(stderr,
                             "%s:%zu: error: bytes that do not come back the same from UTF-8 "
                             "(not code page 932 text, or a character with two codes)\n",
                             shown.c_str(), i + 1);
                whole = false;
            }
        } else {
            size_t bad = 0;
            if (!Utf8ToCp932Exactly(lines[i], &converted, &bad)) {
                std::fprintf(stderr,
                             "%s:%zu: error: \"%s\" (byte %zu of the line) has no code page 932 "
                             "form, or the file is not UTF-8\n",
                             shown.c_str(), i + 1, CharacterAt(lines[i], bad).c_str(), bad + 1);
                whole = false;
            }
        }
        *out += converted;
        if (i + 1 < lines.size() || lastHasEnd) {
            *out += lineEnd;
        }
    }
    return whole;
}

} // namespace

int ConvertCommand(const std::string& folder, const std::string& out, bool toUtf8) {
    std::vector<std::string> files;
    if (!platform::ListHostFiles(folder, &files)) {
        std::fprintf(stderr, "karunera-tool convert: cannot read the folder %s\n", folder.c_str());
        return 1;
    }
    // Everything is converted before anything is written, so a refused folder leaves OUT
    // as it was.
    std::vector<std::pair<std::string, std::string>> written;
    bool whole = true;
    for (const std::string& file : files) {
        std::vector<unsigned char> bytes;
        if (!platform::ReadHostFile(folder + "/" + file, &bytes)) {
            std::fprintf(stderr, "%s: error: cannot be read\n", file.c_str());
            whole = false;
            continue;
        }
        std::string content(bytes.begin(), bytes.end());
        if (IsStoryText(file)) {
            std::string converted;
            whole = ConvertText(file, content, toUtf8, &converted) && whole;
            content = std::move(converted);
        }
        written.emplace_back(file, std::move(content));
    }
    if (!whole) {
        std::fprintf(stderr, "karunera-tool convert: nothing written\n");
        return 1;
    }
    for (const auto& [file, content] : written) {
        const std::string path = out + "/" + file;
        const size_t slash = path.rfind('/');
        if (!platform::MakeHostFolders(path.substr(0, slash)) ||
            !platform::WriteHostFile(path, content)) {
            std::fprintf(stderr, "karunera-tool convert: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%zu files in %s\n", written.size(), out.c_str());
    return 0;
}

} // namespace tool
