// A folder, made once per fuzzing process, that plays the part of the program's folder.
#pragma once

#include "platform/internal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Makes the folder on first use and returns it.
inline const std::string& FuzzRoot() {
    static const std::string root = [] {
        char pattern[] = "/tmp/karunera-fuzz-XXXXXX";
        const std::string made = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        platform::SetProgramFolder(made);
        return made;
    }();
    return root;
}

// Writes bytes to a file under the root.
inline void WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen((FuzzRoot() + "/" + name).c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}
