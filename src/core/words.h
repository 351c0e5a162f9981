// Word tables of the script formats: the Japanese words of a key and the codes they stand
// for. The words are written here in UTF-8 and compared with script text as code page 932
// bytes, whole word against whole word.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Word {
    const char* utf8;
    int code;
};

// True when the two texts are the same bytes. Words and keys are a few bytes, which a
// loop compares quicker than a call to the C library would.
inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// The code of the entry whose word equals the code page 932 text, or none.
std::optional<int> FindWord(std::span<const Word> table, const char* text);

// True when the code page 932 text equals the word given in UTF-8.
bool IsWord(const char* text, const char* utf8);

// The same look-up for a reader that looks up many lines: the table's words converted to
// code page 932 once, each then compared as bytes.
class WordList {
  public:
    explicit WordList(std::span<const Word> table);
    std::optional<int> Find(std::string_view text) const;

  private:
    struct Entry {
        std::string cp932;
        int code;
    };
    std::vector<Entry> entries_;
};

// Key lines are read as the formatted-input pattern "key\t= " reads them: the key from the
// first byte, then any run of blanks (white space in the C locale) or none, the equals
// sign, and again any run of blanks or none; then the value.

// The key a key line starts with: from its first byte up to a blank or the equals sign.
std::string_view KeyOfLine(const char* line);

// Where the value of a key line starts, given where its key ends; null when no equals
// sign follows the key.
const char* ValueAfterKey(const char* keyEnd);

// Where the value of a key line of the key starts; null when the line does not start with
// the key and its equals sign.
const char* KeyValueOfLine(const char* line, std::string_view key);

// The number a value starts with, read as "%lld" reads it and held saturated
// (CheckedNumber). A number too long for any integer saturates too: scanning it with
// "%lld" would be undefined, and C libraries give different results. False when no
// number is there or value is null.
bool ReadKeyNumber(const char* value, int* number);

// The same for the value of a key line of the key.
bool ScanKeyNumber(const char* line, std::string_view key, int* value);

// The word a value starts with, read as "%255s" reads it: up to its first blank, at most
// 255 bytes, into word (kKeyWordSize bytes with its NUL). Its length; 0 when no word is
// there or value is null.
inline constexpr size_t kKeyWordSize = 256;
size_t ReadKeyWord(const char* value, char* word);
