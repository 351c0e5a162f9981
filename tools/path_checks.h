// The command line's checks that a folder or a file is there. They ask the platform, so
// that a name in any script is found on every system: CLI11's own checks go through the
// narrow code page on Windows.
#pragma once

#include "platform/backend.h"

#include <CLI/CLI.hpp>

#include <string>

namespace tool {

inline const CLI::Validator kExistingFolder(
    [](const std::string& path) {
        return platform::IsHostFolder(path) ? std::string() : "Directory does not exist: " + path;
    },
    "DIR");

inline const CLI::Validator kExistingFile(
    [](const std::string& path) {
        return platform::IsHostFile(path) ? std::string() : "File does not exist: " + path;
    },
    "FILE");

} // namespace tool
