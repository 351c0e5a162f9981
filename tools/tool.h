// The subcommands of karunera-tool.
#pragma once

#include <string>

namespace tool {

// `pack FOLDER OUT.arc`: packs a top folder into an encrypted archive; returns the exit
// code and prints what went wrong on standard error.
int PackCommand(const std::string& folder, const std::string& archive);

} // namespace tool
