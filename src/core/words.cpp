// Word tables of the script formats.
#include "core/words.h"

#include "platform/numbers.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// What each byte is to a key line, looked up once a byte: a blank of the formatted input
// (white space as the C locale's isspace has it), the end of a word (a blank or the NUL),
// the end of a key (a word's end or the equals sign).
constexpr unsigned char kBlank = 1;
constexpr unsigned char kEndsWord = 2;
constexpr unsigned char kEndsKey = 4;

constexpr std::array<unsigned char, 256> kByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (const char blank : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        kinds[static_cast<unsigned char>(blank)] = kBlank | kEndsWord | kEndsKey;
    }
    kinds['\0'] = kEndsWord | kEndsKey;
    kinds['='] = kEndsKey;
    return kinds;
}();

bool Is(char c, unsigned char kind) {
    return (kByteKinds[static_cast<unsigned char>(c)] & kind) != 0;
}

const char* SkipBlanks(const char* text) {
    while (Is(*text, kBlank)) {
        ++text;
    }
    return text;
}

} // namespace

bool IsWord(const char* text, const char* utf8) {
    return std::strcmp(text, Utf8ToCp932(utf8).c_str()) == 0;
}

std::optional<int> FindWord(std::span<const Word> table, const char* text) {
    // The first match wins if a word is listed twice.
    for (const Word& word : table) {
        if (IsWord(text, word.utf8)) {
            return word.code;
        }
    }
    return std::nullopt;
}

WordList::WordList(std::span<const Word> table) {
    entries_.reserve(table.size());
    for (const Word& word : table) {
        entries_.push_back({Utf8ToCp932(word.utf8), word.code});
    }
}

std::optional<int> WordList::Find(std::string_view text) const {
    for (const Entry& entry : entries_) {
        if (SameText(entry.cp932, text)) {
            return entry.code;
        }
    }
    return std::nullopt;
}

std::string_view KeyOfLine(const char* line) {
    const char* end = line;
    while (!Is(*end, kEndsKey)) {
        ++end;
    }
    return {line, static_cast<size_t>(end - line)};
}

const char* ValueAfterKey(const char* keyEnd) {
    const char* equals = SkipBlanks(keyEnd);
    return *equals == '=' ? SkipBlanks(equals + 1) : nullptr;
}

const char* KeyValueOfLine(const char* line, std::string_view key) {
    return std::strncmp(line, key.data(), key.size()) == 0 ? ValueAfterKey(line + key.size())
                                                           : nullptr;
}

bool ReadKeyNumber(const char* value, int* number) {
    if (value == nullptr) {
        return false;
    }
    // A sign, '+' or '-', or none, then at least one digit. The digits are read unsigned,
    // so that a second sign is no number; the value is held at its limit as the digits
    // come, which gives what holding the whole number would.
    const bool negative = *value == '-';
    const char* digit = value + (negative || *value == '+' ? 1 : 0);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!isDigit(*digit)) {
        return false;
    }
    long long held = 0;
    for (; isDigit(*digit); ++digit) {
        held = std::min<long long>(held * 10 + (*digit - '0'), kMaxReadNumber);
    }
    *number = CheckedNumber(negative ? -held : held);
    return true;
}

bool ScanKeyNumber(const char* line, std::string_view key, int* value) {
    return ReadKeyNumber(KeyValueOfLine(line, key), value);
}

size_t ReadKeyWord(const char* value, char* word) {
    if (value == nullptr) {
        return 0;
    }
    size_t length = 0;
    while (length < kKeyWordSize - 1 && !Is(value[length], kEndsWord)) {
        ++length;
    }
    std::memcpy(word, value, length);
    word[length] = '\0';
    return length;
}
