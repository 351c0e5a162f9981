// Word tables of the script formats.
#include "core/words.h"

#include "platform/platform.h"

#include <cstring>
#include <string>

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

std::string_view KeyOfLine(const char* line) {
    // The view points into line, so it must not outlive that buffer; with no stop character it
    // runs to the NUL.
    return {line, std::strcspn(line, " \t\n\v\f\r=")};
}
