// A headless platform on a temporary program folder for the act script, runner and story
// tests, with helpers that write scripts as the game reads them (code page 932, CR LF).
#pragma once

#include "persistence/game_state.h"
#include "platform/host.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class ActFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("karunera_act_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "script");
        std::filesystem::create_directories(root_ / "save");
        platform::RunOptions options;
        options.programFolder = root_.string();
        options.headless = true;
        options.seed = 1;
        std::string error;
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        ASSERT_EQ(PlatformInit(), 0);
        InitGameState(gameState, 0, 0, 0, 0);
    }

    void TearDown() override {
        PlatformEnd();
        platform::FinishRun();
        std::filesystem::remove_all(root_);
    }

    // Writes a file under the program folder; text is UTF-8 with '\n' line ends and is
    // stored in code page 932 with CR LF.
    void WriteText(const std::string& relative, const std::string& text) {
        std::string crlf;
        for (char c : text) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        WriteBytes(relative, Utf8ToCp932(crlf));
    }

    void WriteBytes(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path file = root_ / platform::FsPath(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes script/<name>.
    void WriteScript(const std::string& name, const std::string& text) {
        WriteText("script/" + name, text);
    }

    std::filesystem::path root_;
};
