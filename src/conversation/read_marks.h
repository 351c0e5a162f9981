// Which conversation pages the player has read, on any play-through: a bit per page of
// each conversation, found by the script's name and the conversation's and page's places
// in it, so a new version of the story keeps what was read. Kept in save\read.dat.
#pragma once

#include <string>
#include <string_view>

// Reads save\read.dat; a missing file means nothing read, and so does a damaged one
// (kept aside as read.dat.bad, with a message on standard error).
void LoadReadMarks();
// Writes save\read.dat atomically when something was read since the last write.
void SaveReadMarks();
// Forgets every mark (nothing read), as at program start.
void ClearReadMarks();
// The conversation that starts next: the n-th (from 0) of the script of that name.
void SetTalkOrigin(const std::string& script, int conversation);
// Marks page of the current conversation read, or tells whether it was.
void MarkPageRead(int page);
bool PageRead(int page);
// The file's text, and the reverse (false, nothing read, when it is not such a file).
std::string FormatReadMarks();
bool ParseReadMarks(std::string_view text);
