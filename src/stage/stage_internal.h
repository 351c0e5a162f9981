// State shared by the files of the stage; nothing outside src/stage/ and the screen
// effects includes this.
#pragma once

#include <string>

#include "stage/stage_map.h"

// The one stage, for the files that change it.
StageMap& EditStage();

// A content path written here in UTF-8, in the code page 932 form the platform takes.
std::string ContentPath(const char* utf8);

// Cell coordinates from scripts are kept within this distance of the map so that pixel
// arithmetic on them cannot overflow.
inline constexpr int kCellLimit = 1 << 20;
int ClampCell(long long cell);
