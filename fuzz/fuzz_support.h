// Set-up shared by the fuzz targets: a temporary folder that plays the part of the
// program's folder (removed when the process ends), the headless platform, inputs written
// as files, and checks that stop the run when a reader breaks its own promises.
#pragma once

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

// Makes the folder on first use and returns it (a host path). The path is never freed,
// so the removal at exit can still read it.
inline const std::string& FuzzRoot() {
    static const std::string* const root = [] {
        auto* made = new std::string(
            (std::filesystem::temp_directory_path() / "karunera-fuzz-XXXXXX").string());
        if (mkdtemp(made->data()) == nullptr) {
            std::perror("karunera fuzz: cannot make a temporary folder");
            std::abort();
        }
        platform::SetProgramFolder(*made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzRoot(), ignored);
        });
        return made;
    }();
    return *root;
}

// Starts the headless platform (virtual clock, no window, no audio device) on the fuzz
// folder, once per process.
inline void StartHeadless() {
    static const bool started = [] {
        platform::RunOptions options;
        options.programFolder = FuzzRoot();
        options.headless = true;
        options.seed = 1;
        std::string error;
        if (!platform::ConfigureBackend(options, &error) || PlatformInit() != 0) {
            std::fprintf(stderr, "karunera fuzz: headless platform: %s\n", error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)started;
}

// Writes bytes to a file under the fuzz folder (relative path, '/' separated, UTF-8),
// making its folders.
inline void WriteFuzzFile(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path file = std::filesystem::path(FuzzRoot()) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view FuzzBytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Targets that need two inputs take them as one, split at the first separator line;
// without one, the whole input is the first part.
inline constexpr std::string_view kFuzzSeparator = "\n@@@@\n";

inline std::pair<std::string_view, std::string_view> SplitFuzzInput(std::string_view input) {
    const size_t at = input.find(kFuzzSeparator);
    if (at == std::string_view::npos) {
        return {input, {}};
    }
    return {input.substr(0, at), input.substr(at + kFuzzSeparator.size())};
}

// Stops the run (a crash to the fuzzer, a failure to the replay) when a promise is broken.
inline void FuzzCheck(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "karunera fuzz: broken promise: %s\n", what);
        std::abort();
    }
}
