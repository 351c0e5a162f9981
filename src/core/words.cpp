// Word tables of the script formats.
#include "core/words.h"

#include "platform/numbers.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

bool IsWord(const char* text, const char* utf8) {
    return std::strcmp(text, Utf8ToCp932(utf8).c_str()) == 0;
}

std::optional<int> FindWord(std::span<const Word> table, const char* text) {
    for (const Word& word : table) {
        if (IsWord(text, word.utf8)) {
            return word.code;
        }
    }
    return std::nullopt;
}

std::string_view KeyOfLine(const char* line) {
    return {line, std::strcspn(line, " \t\n\v\f\r=")};
}

bool ScanKeyNumber(const char* line, const std::string& prefix, int* value) {
    int consumed = -1;
    std::sscanf(line, (prefix + " %n").c_str(), &consumed);
    if (consumed < 0) {
        return false;
    }
    const char* number = line + consumed;
    char* end = nullptr;
    const long long scanned = std::strtoll(number, &end, 10); // saturates when out of range
    if (end == number) {
        return false;
    }
    *value = CheckedNumber(scanned);
    return true;
}
