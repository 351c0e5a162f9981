// The bookmark's picture and date files.
#include "persistence/bookmark_stamp.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "persistence/game_state.h"
#include "platform/platform.h"

namespace {

// Keeps a bookmark slot's date as a short text file and its picture as a bitmap beside it.
// Stamping formats the local time, writes it and empties the picture; reading takes the text back
// only if it passes the same shape check that formatted dates meet. Slots out of range are ignored
// on writing and give an empty date on reading.
constexpr const char* kDateFormat = "%04d/%02d/%02d %02d:%02d";
constexpr size_t kDateLength = 16; // "YYYY/MM/DD HH:MM"

std::string SlotPath(int slot, const char* extension) {
    char path[64];
    std::snprintf(path, sizeof path, ".\\save\\bookmark0%d.%s", slot, extension);
    return path;
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kBookmarkSlotCount;
}

} // namespace

std::string BookmarkPicturePath(int slot) {
    return SlotPath(slot, "bmp");
}

// tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become "2024/01".
std::string FormatBookmarkDate(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, kDateFormat, time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday, time.tm_hour, time.tm_min);
    return text;
}

bool IsBookmarkDate(std::string_view text) {
    if (text.size() != kDateLength) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // '0' stands for any digit here; offsets 4 and 7 need '/', 10 a space and 13 ':'. Ranges
        // are not checked, so month 13 passes.
        const char expected = i == 4 || i == 7 ? '/' : (i == 10 ? ' ' : (i == 13 ? ':' : '0'));
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (expected == '0' ? !digit : text[i] != expected) {
            return false;
        }
    }
    return true;
}

void StampBookmark(int slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    // One thread only, so the shared result of localtime is safe to copy at once.
    const std::tm* local = std::localtime(&now);
    // Without a local time the text is empty; writing it still replaces the older date, and it
    // reads back as none.
    const std::string date = local != nullptr ? FormatBookmarkDate(*local) : std::string();
    WriteFileAtomic(SlotPath(slot, "txt").c_str(), date.data(), date.size());
    WriteFileAtomic(BookmarkPicturePath(slot).c_str(), "", 0);
}

std::string ReadBookmarkDate(int slot) {
    if (!ValidSlot(slot)) {
        return {};
    }
    const std::string path = SlotPath(slot, "txt");
    // Anything larger than a date is not one, and is not read.
    const int64_t size = LooseFileSize(path.c_str());
    std::vector<unsigned char> bytes;
    if (size < 0 || size > 64 || !ReadWholeFile(path.c_str(), &bytes)) {
        return {};
    }
    std::string text(bytes.begin(), bytes.end());
    // Trailing line ends are dropped first, so 16 characters plus "\r\n" still match the exact
    // length.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return IsBookmarkDate(text) ? text : std::string();
}
