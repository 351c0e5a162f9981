// A fresh folder for one test under the system's temporary folder, and the exit code of a
// program that std::system ran, on every system the tests are built for.
#pragma once

#include "platform/backend_internal.h"
#include "platform/host.h"
#include "platform/internal.h"

#include <filesystem>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

// A new folder, readable by its owner alone, named prefix and random letters; its host
// path (UTF-8), or empty when none could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
    static std::mt19937 chance{std::random_device{}()};
    constexpr int kTries = 100;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; !error && attempt < kTries; ++attempt) {
        const std::filesystem::path folder =
            temporary / (prefix + std::to_string(chance() % 1'000'000'000));
        if (std::filesystem::create_directory(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            return platform::HostPathOf(folder);
        }
    }
    return {};
}

// Closes the files a run keeps open, its archives and the files its sounds play from, so
// that its folder can be removed: Windows keeps an open file's name in its folder.
inline void ReleaseRunFiles() {
    platform::ReleaseAllSounds();
    platform::ResetFiles();
}

// The exit code of a program that std::system ran; -1 when it did not end by itself.
inline int ExitCodeOf(int status) {
#ifdef _WIN32
    return status;
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}
