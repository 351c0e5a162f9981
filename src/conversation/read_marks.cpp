// The read marks: per conversation a row of bits, one per page, written as hexadecimal
// digits, four pages a digit, in a text file of one conversation a line.
#include "conversation/read_marks.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/save_folder.h"

namespace {

constexpr const char* kReadMarksPath = ".\\save\\read.dat";
constexpr std::string_view kVersionLine = "karunera-read-marks=1";
// Far beyond any story: more conversations or pages than these are not ours.
constexpr size_t kMaxFileSize = size_t{4} << 20;
constexpr int kMaxConversation = 100000;
constexpr int kMaxPage = 4096;

// (script name, conversation) -> a bool per page.
using Key = std::pair<std::string, int>;
std::map<Key, std::vector<bool>> marks;
Key origin;
bool unsaved = false;

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "HEXBITS CONVERSATION NAME": the name runs to the end of the line.
bool ParseLine(std::string_view line) {
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || second + 1 >= line.size() ||
        first > static_cast<size_t>(kMaxPage / 4)) {
        return false;
    }
    const std::string_view digits = line.substr(0, first);
    const std::string_view number = line.substr(first + 1, second - first - 1);
    int conversation = 0;
    const auto [stop, error] =
        std::from_chars(number.data(), number.data() + number.size(), conversation);
    if (error != std::errc() || stop != number.data() + number.size() || conversation < 0 ||
        conversation > kMaxConversation) {
        return false;
    }
    std::vector<bool> pages;
    for (char c : digits) {
        const int value = HexValue(c);
        if (value < 0) {
            return false;
        }
        for (int bit = 0; bit < 4; ++bit) {
            pages.push_back(((value >> bit) & 1) != 0);
        }
    }
    marks[{std::string(line.substr(second + 1)), conversation}] = std::move(pages);
    return true;
}

} // namespace

void ClearReadMarks() {
    marks.clear();
    origin = {};
    unsaved = false;
}

std::string FormatReadMarks() {
    std::string text = std::string(kVersionLine) + "\n";
    for (const auto& [key, pages] : marks) {
        for (size_t page = 0; page < pages.size(); page += 4) {
            int value = 0;
            for (size_t bit = 0; bit < 4 && page + bit < pages.size(); ++bit) {
                value |= pages[page + bit] ? 1 << bit : 0;
            }
            text += "0123456789abcdef"[value];
        }
        text += " " + std::to_string(key.second) + " " + key.first + "\n";
    }
    return text;
}

bool ParseReadMarks(std::string_view text) {
    ClearReadMarks();
    size_t start = 0;
    bool versionSeen = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const bool ok = versionSeen ? ParseLine(line) : line == kVersionLine;
        if (!ok) {
            ClearReadMarks();
            return false;
        }
        versionSeen = true;
    }
    if (!versionSeen) {
        ClearReadMarks();
    }
    return versionSeen;
}

void LoadReadMarks() {
    // A kill while saving leaves the save's temporary file behind.
    RemoveLeftoverTemporaries(kReadMarksPath);
    ClearReadMarks();
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(kReadMarksPath, &bytes, kMaxFileSize) &&
        ParseReadMarks(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        return;
    }
    // Nothing moves on the first start, when there is no file.
    std::string aside;
    if (MoveFileAside(kReadMarksPath, &aside)) {
        std::fprintf(stderr,
                     "karunera: %s is damaged or from another version; kept as %s, nothing "
                     "counts as read\n",
                     kReadMarksPath, aside.c_str());
    }
}

void SaveReadMarks() {
    if (!unsaved) {
        return;
    }
    const std::string text = FormatReadMarks();
    unsaved = !WriteFileAtomic(kReadMarksPath, text.data(), text.size());
}

void SetTalkOrigin(const std::string& script, int conversation) {
    origin = {script, conversation};
}

void MarkPageRead(int page) {
    // A conversation that no script named (or a name the file cannot hold) is not kept.
    if (page < 0 || page >= kMaxPage || origin.second > kMaxConversation || origin.first.empty() ||
        origin.first.find('\n') != std::string::npos) {
        return;
    }
    std::vector<bool>& pages = marks[origin];
    if (static_cast<size_t>(page) >= pages.size()) {
        pages.resize(static_cast<size_t>(page) + 1, false);
    }
    unsaved = unsaved || !pages[static_cast<size_t>(page)];
    pages[static_cast<size_t>(page)] = true;
}

bool PageRead(int page) {
    const auto found = marks.find(origin);
    return page >= 0 && found != marks.end() && static_cast<size_t>(page) < found->second.size() &&
           found->second[static_cast<size_t>(page)];
}
