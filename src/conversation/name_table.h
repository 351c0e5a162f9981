// The characters' display names, read from name.ini, and the in-place substitution of
// their placeholders ("&HERO_N") and of "&DICE" in text shown to the player.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int kNameCount = 34;              // keys of the [NAME] section
inline constexpr char kNameFile[] = ".\\name.ini"; // read as a loose file, never from an archive
inline constexpr char kNameSection[] = "NAME";
inline constexpr std::string_view kDicePlaceholder = "&DICE"; // the last dice result
inline constexpr size_t kTextCapacity = 255; // bytes a text buffer holds, NUL excluded

// One display name (code page 932, at most 255 bytes) per key, in substitution order.
struct NameTable {
    std::array<std::string, kNameCount> names;
};

// The names in use; filled by LoadNameTable.
extern NameTable nameTable;

// The key of slot 0..33 ("HERO_F" ... "BOSS_RN"); its placeholder is '&' and the key.
std::string_view NameKey(int slot);
// Reads every key of [NAME] from .\name.ini; a missing file or key gives "失敗", so the
// fault shows on screen instead of stopping the game.
void LoadNameTable();

// Replaces the first occurrence of placeholder with value; false when there is none (or
// the placeholder is empty). The result is cut to capacity bytes.
bool ReplaceFirst(std::string_view placeholder, std::string& text, std::string_view value,
                  size_t capacity = kTextCapacity);
// Replaces every name placeholder, slot by slot in table order; the result is cut to
// capacity bytes.
void ReplaceNames(std::string& text, size_t capacity = kTextCapacity);
// The same on a NUL-terminated code page 932 buffer of size bytes.
void ReplaceNames(char* text, size_t size);
// Replaces every "&DICE" with the last dice result of the live play-through: "１" ... "９",
// "１０", or "失敗" when there is no result in that range.
void ReplaceDice(std::string& text, size_t capacity = kTextCapacity);

// Cuts a code page 932 text to at most capacity bytes, after the last whole character
// that fits, so a double-byte character is never split.
void CutToCapacity(std::string& text, size_t capacity);
