// The bytes of a content file as lines, and the problems a reader finds in them.
#include "core/content_text.h"

#include <algorithm>

#include "platform/platform.h"

namespace lint {

// Each LF closes the line being built, so a file ending in LF gets no empty line after it, while
// text after the last LF becomes a line with lineBreak false. "a\r\nb" gives "a" with both flags
// set, then "b" with neither.
std::vector<RawLine> SplitLines(const std::vector<unsigned char>& bytes) {
    std::vector<RawLine> lines;
    RawLine current;
    for (unsigned char byte : bytes) {
        if (byte != '\n') {
            current.text.push_back(static_cast<char>(byte));
            continue;
        }
        current.lineBreak = true;
        // Only the one CR right before the LF is dropped; a CR anywhere else stays in the text.
        if (!current.text.empty() && current.text.back() == '\r') {
            current.text.pop_back();
            current.crlf = true;
        }
        lines.push_back(current);
        current = RawLine();
    }
    if (!current.text.empty()) {
        lines.push_back(current);
    }
    return lines;
}

bool IsCp932Text(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) {
            continue;
        }
        // The length test must come before ++i, which steps onto the trail byte so that the loop
        // does not judge it again as a character of its own.
        if (!platform::IsCp932LeadByte(byte) || i + 1 >= text.size() ||
            !platform::IsCp932TrailByte(static_cast<unsigned char>(text[++i]))) {
            return false;
        }
    }
    return true;
}

bool IsUtf8(const std::vector<RawLine>& lines) {
    bool wide = false;
    for (const RawLine& line : lines) {
        const std::string& t = line.text;
        for (size_t i = 0; i < t.size(); ++i) {
            const auto byte = static_cast<unsigned char>(t[i]);
            if (byte < 0x80) {
                continue;
            }
            wide = true;
            // Continuation bytes with no lead, 0xC0, 0xC1 and anything above 0xF4 get 0 and fail
            // the whole file.
            const size_t extra = byte >= 0xF0 && byte <= 0xF4   ? 3
                                 : byte >= 0xE0 && byte <= 0xEF ? 2
                                 : byte >= 0xC2 && byte <= 0xDF ? 1
                                                                : 0;
            // A sequence cut off by the line's end fails here, which also keeps the reads below
            // inside the text.
            if (extra == 0 || i + extra >= t.size()) {
                return false;
            }
            for (size_t k = 1; k <= extra; ++k) {
                if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
                    return false;
                }
            }
            i += extra;
        }
    }
    // Pure ASCII gives false, as does an empty file.
    return wide;
}

std::string Trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

void Reporter::ErrorOnce(const std::string& file, const std::string& message) {
    // Path and message alone decide a match, whatever the listed entry's line or severity.
    const bool listed =
        std::any_of(problems_->begin(), problems_->end(),
                    [&](const LintProblem& p) { return p.path == file && p.message == message; });
    if (!listed) {
        problems_->push_back({file, 0, LintSeverity::Error, message});
    }
}

} // namespace lint
