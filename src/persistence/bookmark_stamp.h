// What the bookmark list shows of a bookmark besides its place in the story: a small
// picture of the screen and the date and time the bookmark was written, each in a file of
// its own beside it (bookmark0N.bmp and bookmark0N.txt in the save folder), so that the
// bookmark itself stays the record it is. Either may be missing or damaged: the slot is
// then shown without it.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// The picture's save path of a slot (code page 932, as LoadGraph takes it).
std::string BookmarkPicturePath(int slot);
// The picture's size in pixels: the screen at a fifth.
inline constexpr int kBookmarkPictureWidth = 160;
inline constexpr int kBookmarkPictureHeight = 120;

// Writes the slot's date file with the time now, and empties its picture file, so that an
// older picture never stands beside a newer bookmark until the new one is taken.
void StampBookmark(int slot);
// The slot's date as "YYYY/MM/DD HH:MM", or empty when the file is missing or holds no
// such date.
std::string ReadBookmarkDate(int slot);

// The date file's text for a time, and the reverse check: a date the file may hold.
std::string FormatBookmarkDate(const std::tm& time);
bool IsBookmarkDate(std::string_view text);
