// A headless platform run for the effect tests: a temporary program folder with
// placeholder pictures, a trace of every platform call, and a frame per tick so that the
// trace's frame numbers are tick numbers.
#pragma once

#include "effects/caption.h"
#include "platform/host.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/onomatopoeia.h"
#include "effects/presentation.h"
#include "effects/roulette.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

class EffectsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tests elsewhere in the binary may leave an effect running; its handles belong
        // to a platform run that has ended, so they are dropped before this run starts.
        CloseCutIn();
        CloseDiceRoll();
        CloseRoulette();
        CloseCaption();
        for (int slot = 0; slot < kOnomatopoeiaSlots; ++slot) {
            StopOnomatopoeia(slot);
        }
        root_ = std::filesystem::temp_directory_path() /
                ("karunera_effects_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_);
    }

    void TearDown() override {
        PlatformEnd();
        platform::FinishRun();
        std::filesystem::remove_all(root_);
    }

    // Starts the headless platform on the folder; inputScript holds scripted input lines.
    void StartPlatform(const std::string& inputScript = "",
                       std::vector<std::pair<int, std::string>> shots = {}) {
        platform::RunOptions options;
        options.programFolder = root_.string();
        options.headless = true;
        options.traceFile = (root_ / "trace.jsonl").string();
        options.shots = std::move(shots);
        options.seed = 1;
        if (!inputScript.empty()) {
            options.inputFile = (root_ / "input.txt").string();
            std::ofstream(options.inputFile) << inputScript;
        }
        std::string error;
        // The pictures the effects keep belong to the run before, as the reset list has it.
        ForgetKeptPictures();
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        ASSERT_EQ(PlatformInit(), 0);
        SetTransColor(64, 128, 128);
    }

    // Ends the run and reads its trace.
    void Finish() {
        PlatformEnd();
        platform::FinishRun();
        trace_.clear();
        std::ifstream in(root_ / "trace.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            trace_.push_back(nlohmann::json::parse(line));
        }
    }

    // The calls of op in the trace read by Finish.
    std::vector<nlohmann::json> Calls(const std::string& op) const {
        std::vector<nlohmann::json> calls;
        for (const nlohmann::json& call : trace_) {
            if (call["op"] == op) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // Writes a width x height 24-bit BMP of one colour (0xRRGGBB) under the program folder;
    // path is relative, UTF-8, with '/'. A frame of the colour key marks its edge.
    void WritePicture(const std::string& path, int width, int height, uint32_t colour,
                      bool keyedEdge = false) {
        const std::filesystem::path file = root_ / platform::FsPath(path);
        std::filesystem::create_directories(file.parent_path());
        const int rowBytes = (width * 3 + 3) / 4 * 4;
        const uint32_t dataBytes = static_cast<uint32_t>(rowBytes * height);
        std::vector<uint8_t> bytes = {'B', 'M'};
        auto put32 = [&bytes](uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
            }
        };
        auto put16 = [&bytes](uint16_t v) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        };
        put32(54 + dataBytes);
        put32(0);
        put32(54);
        put32(40);
        put32(static_cast<uint32_t>(width));
        put32(static_cast<uint32_t>(height));
        put16(1);
        put16(24);
        put32(0);
        put32(dataBytes);
        put32(2835);
        put32(2835);
        put32(0);
        put32(0);
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const bool edge =
                    keyedEdge && (x < 4 || y < 4 || x >= width - 4 || y >= height - 4);
                const uint32_t c = edge ? 0x408080 : colour;
                bytes.push_back(static_cast<uint8_t>(c));
                bytes.push_back(static_cast<uint8_t>(c >> 8));
                bytes.push_back(static_cast<uint8_t>(c >> 16));
            }
            for (int pad = width * 3; pad < rowBytes; ++pad) {
                bytes.push_back(0);
            }
        }
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    std::string HostPath(const std::string& name) const {
        return platform::HostPathOf(root_ / platform::FsPath(name));
    }

    std::filesystem::path root_;
    std::vector<nlohmann::json> trace_;
};

// The frame number of each call.
inline std::vector<int> FramesOf(const std::vector<nlohmann::json>& calls) {
    std::vector<int> frames;
    for (const nlohmann::json& call : calls) {
        frames.push_back(call["f"].get<int>());
    }
    return frames;
}

// The calls whose first argument (a path or text, UTF-8) equals first.
inline std::vector<nlohmann::json> WithFirstArg(const std::vector<nlohmann::json>& calls,
                                                const std::string& first) {
    std::vector<nlohmann::json> matching;
    for (const nlohmann::json& call : calls) {
        if (call["a"][0] == first) {
            matching.push_back(call);
        }
    }
    return matching;
}
