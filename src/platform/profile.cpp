// Profile (INI) files read the Windows way: [section] and key=value lines, names matched
// without regard to letter case, blanks around names and values trimmed, quotes around a
// value removed, and lines that are neither ignored. The file is read whole on each call;
// the game reads one small file once at start-up, and none larger than kMaxProfileBytes.
#include "platform/internal.h"
#include "platform/platform.h"

#include <algorithm>

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letter case is ignored only in single-byte characters: the trail byte of a
// double-byte character may look like a letter without being one.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
        } else if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The value of key in the first matching [section]; false when there is none.
bool FindValue(std::string_view text, std::string_view section, std::string_view key,
               std::string_view* value) {
    bool inSection = false;
    for (std::string_view line : TextLines(text)) {
        line = Trim(line);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close != std::string_view::npos) {
                inSection = SameName(Trim(line.substr(1, close - 1)), section);
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = Trim(line.substr(0, equals));
        if (!name.empty() && SameName(name, key)) {
            *value = Unquote(Trim(line.substr(equals + 1)));
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace platform

int GetPrivateProfileStringA(const char* section, const char* key, const char* fallback, char* out,
                             int size, const char* path) {
    if (out == nullptr || size <= 0) {
        return 0;
    }
    std::string_view value = fallback == nullptr ? "" : fallback;
    std::vector<unsigned char> bytes;
    if (section != nullptr && key != nullptr && ReadWholeFile(path, &bytes, kMaxProfileBytes)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        platform::FindValue(text, section, key, &value);
    }
    const size_t copied = std::min(value.size(), static_cast<size_t>(size - 1));
    std::copy_n(value.data(), copied, out);
    out[copied] = '\0';
    return static_cast<int>(copied);
}
