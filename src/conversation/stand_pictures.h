// Standing pictures of a conversation: loading them once per conversation, and the
// cross-fade between the pictures of the previous page and those of the current one.
#pragma once

#include <map>
#include <string>

// Picture handles by file name, for one conversation.
using PictureCache = std::map<std::string, int>;

// Loads .\graphic\立ち絵\<file> into the talk player's cache and returns its handle (-1
// when it cannot be loaded; the failure is cached too, so it is tried once).
int LoadStand(const std::string& file);
// The left edge of a picture width pixels wide whose centre line lies offset pixels right
// of the screen centre. Offsets come from scripts: the result saturates, never overflows.
int CentredX(long long offset, int width);
// Draws the talk player's pictures over the back screen: both compositions start from the
// stage already drawn, so only the pictures fade. tint: warm light on the pictures.
void DrawStands(bool tint);
