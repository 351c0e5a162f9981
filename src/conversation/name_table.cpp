// The name table: display names from name.ini and the substitution of placeholders.
#include "conversation/name_table.h"

#include "persistence/game_state.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <string>

NameTable nameTable;

namespace {

// Slot order is the order of substitution.
constexpr std::array<std::string_view, kNameCount> kNameKeys = {
    "HERO_F",          "HERO_N",       "HERO_RF",        "HERO_RN",        "SISTER_N",
    "SISTER_RN",       "SENIOR_F",     "SENIOR_N",       "SENIOR_RF",      "SENIOR_RN",
    "GIRLFRIEND_F",    "GIRLFRIEND_N", "GIRLFRIEND_RF",  "GIRLFRIEND_RN",  "JUNIOR_F",
    "JUNIOR_N",        "JUNIOR_RF",    "JUNIOR_RN",      "PAL_F",          "PAL_N",
    "PAL_RF",          "PAL_RN",       "FRIVOLOUSLAD_F", "FRIVOLOUSLAD_N", "FRIVOLOUSLAD_RF",
    "FRIVOLOUSLAD_RN", "CRAB_F",       "CRAB_N",         "CRAB_RF",        "CRAB_RN",
    "BOSS_F",          "BOSS_N",       "BOSS_RF",        "BOSS_RN",
};

constexpr int kProfileBufferSize = 256;

// "失敗" (failure): what a missing name or an unusable dice result shows.
const std::string& FailureText() {
    static const std::string text = Utf8ToCp932("失敗");
    return text;
}

// Replaces the first placeholder found at or after from and cuts the text to capacity.
// Returns where the inserted value ends, or npos when there is no placeholder.
size_t ReplaceFrom(std::string_view placeholder, std::string& text, std::string_view value,
                   size_t from, size_t capacity) {
    if (placeholder.empty()) {
        return std::string::npos;
    }
    const size_t at = text.find(placeholder, from);
    if (at == std::string::npos) {
        return std::string::npos;
    }
    text.replace(at, placeholder.size(), value);
    CutToCapacity(text, capacity);
    return std::min(at + value.size(), text.size());
}

// Replaces every occurrence of placeholder. The search goes on after each inserted value,
// so a value holding its own placeholder is inserted once per occurrence and the pass ends.
void ReplaceAll(std::string_view placeholder, std::string& text, std::string_view value,
                size_t capacity) {
    size_t from = 0;
    do {
        from = ReplaceFrom(placeholder, text, value, from, capacity);
    } while (from != std::string::npos);
}

} // namespace

std::string_view NameKey(int slot) {
    return kNameKeys.at(static_cast<size_t>(slot));
}

void LoadNameTable() {
    // A file larger than any list of names is read by no lookup: every name shows the
    // failure text, and this says why, once.
    if (LooseFileSize(kNameFile) > int64_t(kMaxProfileBytes)) {
        std::fprintf(stderr,
                     "karunera: name.ini refused: over the limit of %llu bytes in a "
                     "profile file\n",
                     static_cast<unsigned long long>(kMaxProfileBytes));
    }
    for (int slot = 0; slot < kNameCount; ++slot) {
        const std::string key(kNameKeys[static_cast<size_t>(slot)]);
        char value[kProfileBufferSize] = {};
        GetPrivateProfileStringA(kNameSection, key.c_str(), FailureText().c_str(), value,
                                 kProfileBufferSize, kNameFile);
        std::string name = value;
        // The reader stops at 255 bytes, which may leave half a character at the end.
        CutToCapacity(name, kTextCapacity);
        nameTable.names[static_cast<size_t>(slot)] = std::move(name);
    }
}

void CutToCapacity(std::string& text, size_t capacity) {
    const size_t limit = std::min(capacity, text.size());
    size_t end = 0;
    while (end < limit) {
        const size_t width =
            platform::IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > limit) {
            break;
        }
        end += width;
    }
    text.resize(end);
}

bool ReplaceFirst(std::string_view placeholder, std::string& text, std::string_view value,
                  size_t capacity) {
    return ReplaceFrom(placeholder, text, value, 0, capacity) != std::string::npos;
}

void ReplaceNames(std::string& text, size_t capacity) {
    for (int slot = 0; slot < kNameCount; ++slot) {
        std::string placeholder = "&";
        placeholder += kNameKeys[static_cast<size_t>(slot)];
        ReplaceAll(placeholder, text, nameTable.names[static_cast<size_t>(slot)], capacity);
    }
}

void ReplaceNames(char* text, size_t size) {
    if (size == 0) {
        return;
    }
    std::string work(text, std::find(text, text + size, '\0'));
    ReplaceNames(work, size - 1);
    std::copy(work.begin(), work.end(), text);
    text[work.size()] = '\0';
}

void ReplaceDice(std::string& text, size_t capacity) {
    // Full-width digits, so the number sits in the text like the characters around it.
    static const std::array<std::string, 11> kDiceTexts = {
        "",
        Utf8ToCp932("１"),
        Utf8ToCp932("２"),
        Utf8ToCp932("３"),
        Utf8ToCp932("４"),
        Utf8ToCp932("５"),
        Utf8ToCp932("６"),
        Utf8ToCp932("７"),
        Utf8ToCp932("８"),
        Utf8ToCp932("９"),
        Utf8ToCp932("１０"),
    };
    const int result = gameState.lastDiceResult;
    const std::string& value =
        result >= 1 && result <= 10 ? kDiceTexts[static_cast<size_t>(result)] : FailureText();
    ReplaceAll(kDicePlaceholder, text, value, capacity);
}
