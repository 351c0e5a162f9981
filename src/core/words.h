// Word tables of the script formats: the Japanese words of a key and the codes they stand
// for. The words are written here in UTF-8 and compared with script text as code page 932
// bytes, whole word against whole word.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct Word {
    const char* utf8;
    int code;
};

// The code of the entry whose word equals the code page 932 text, or none.
std::optional<int> FindWord(std::span<const Word> table, const char* text);

// True when the code page 932 text equals the word given in UTF-8.
bool IsWord(const char* text, const char* utf8);

// The key a script's key line starts with: from its first byte up to a blank (any white
// space, as the formatted input reads it) or the equals sign.
std::string_view KeyOfLine(const char* line);

// The number of a key line: prefix is the line's start as a formatted-input pattern (the
// key, blanks, '=' and blanks), the number read as "%lld" reads it and held saturated
// (CheckedNumber). A number too long for any integer saturates too: scanning it with
// "%lld" would be undefined, and C libraries give different results. False when the line
// does not start with the prefix or no number follows.
bool ScanKeyNumber(const char* line, const std::string& prefix, int* value);
