// Helpers for the stage and fade tests.
#include "stage_test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "effects/fade.h"
#include "platform/platform.h"
#include "stage/camera.h"
#include "stage/stage_map.h"

namespace stage_test {

namespace {

// Counts the stages made in this process, so that a test building one per loop pass gets a new
// folder each time.
int gFolderCount = 0;

// Appends the lowest byte first: 0x336699 in 3 bytes becomes 99 66 33, the blue, green, red order
// of a BMP pixel.
void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

} // namespace

// Needs a running test, as the folder is named after it and current_test_info() is null outside
// one.
HeadlessStage::HeadlessStage() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ostringstream name;
    name << "karunera_stage_" << info->test_suite_name() << "_" << info->name() << "_"
         << ++gFolderCount;
    std::string folder = name.str();
    for (char& c : folder) {
        // Names of parameterised tests contain slashes, which would turn one folder into several
        // nested ones.
        if (c == '/') {
            c = '_';
        }
    }
    root_ = (std::filesystem::temp_directory_path() / folder).string();
    // An aborted earlier run may have left files under the same name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    traceFile_ = root_ + "/trace.jsonl";
}

HeadlessStage::~HeadlessStage() {
    // Still true when a test ended early or never called Finish(). The stage is reset while the
    // platform still runs, and the trace is closed before its folder is removed.
    if (running_) {
        ResetStage();
        PlatformEnd();
    }
    platform::FinishRun();
    std::filesystem::remove_all(root_);
}

void HeadlessStage::Write(const std::string& path, const std::string& bytes) {
    const std::string name = root_ + "/" + path;
    const std::filesystem::path file(std::u8string(name.begin(), name.end()));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void HeadlessStage::WriteBmp(const std::string& path, int width, int height, uint32_t colour) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and gets 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    // The pixels start after 54 bytes, a file header of 14 and an info header of 40.
    PutLittleEndian(&bmp, 54 + rowBytes * height, 4);
    PutLittleEndian(&bmp, 0, 4);
    PutLittleEndian(&bmp, 54, 4);
    PutLittleEndian(&bmp, 40, 4);
    PutLittleEndian(&bmp, width, 4);
    PutLittleEndian(&bmp, height, 4);
    PutLittleEndian(&bmp, 1, 2);
    PutLittleEndian(&bmp, 24, 2);
    PutLittleEndian(&bmp, 0, 4);
    PutLittleEndian(&bmp, rowBytes * height, 4);
    PutLittleEndian(&bmp, 2835, 4);
    PutLittleEndian(&bmp, 2835, 4);
    PutLittleEndian(&bmp, 0, 4);
    PutLittleEndian(&bmp, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            PutLittleEndian(&bmp, colour & 0xffffff, 3);
        }
        bmp.append(rowBytes - width * 3, '\0');
    }
    Write(path, bmp);
}

void HeadlessStage::Start(const std::vector<std::string>& traceOps) {
    platform::RunOptions options;
    options.programFolder = root_;
    options.headless = true;
    options.traceFile = traceFile_;
    options.traceOps = traceOps;
    std::string error;
    // A failed assertion leaves only this function, not the calling test. The running flag then
    // stays false, so the platform is not shut down later.
    ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    ASSERT_NE(PlatformInit(), -1);
    SetTransColor(64, 128, 128);
    running_ = true;
    // The stage, camera and fade outlive a single test, so each start clears what the last one
    // left.
    ResetStage();
}

// Shuts the platform down before reading the trace, so checks on the live stage must come earlier.
std::vector<nlohmann::json> HeadlessStage::Finish() {
    if (running_) {
        ResetStage();
        PlatformEnd();
        running_ = false;
    }
    platform::FinishRun(); // closes the trace file
    std::vector<nlohmann::json> lines;
    std::ifstream in(traceFile_);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

std::string Cp932(const std::string& utf8) {
    return Utf8ToCp932(utf8);
}

std::vector<nlohmann::json> CallsOf(const std::vector<nlohmann::json>& trace,
                                    const std::string& op) {
    std::vector<nlohmann::json> calls;
    for (const auto& line : trace) {
        if (line["op"] == op) {
            calls.push_back(line);
        }
    }
    return calls;
}

std::string MapText(const MapSpec& map) {
    std::ostringstream text;
    text << "<STATUS>\r\nX\t= " << map.width << "\r\nY\t= " << map.height
         << "\r\nCHIP\t= " << map.chip << "\r\n</STATUS>\r\n";
    const char* const tags[4] = {"LAYER1", "LAYER2", "LAYER3", "COLLISION"};
    for (int layer = 0; layer < 4; ++layer) {
        text << "<" << tags[layer] << ">\r\n";
        for (int cell = 0; cell < map.width * map.height; ++cell) {
            const auto& values = map.layers[layer];
            const int fallback = layer == 3 ? 0 : -1;
            // An empty layer is filled with the fallback. Any other must hold width * height
            // values, or at() throws.
            text << (values.empty() ? fallback : values.at(cell)) << "\r\n";
        }
        text << "</" << tags[layer] << ">\r\n";
    }
    text << "<BUILD>\r\nNUM\t= " << map.pieces.size() << "\r\n";
    for (const auto& piece : map.pieces) {
        text << "MAS\t= " << piece.at(0) << "\r\nTOP\t= " << piece.at(1)
             << "\r\nLFT\t= " << piece.at(2) << "\r\nBTM\t= " << piece.at(3)
             << "\r\nRIT\t= " << piece.at(4) << "\r\n";
    }
    text << "</BUILD>\r\n";
    return text.str();
}

// The camera is reset after the load, because loading a map can move it.
void ResetStage() {
    ReleaseStage();
    LoadStageMap(""); // an empty name opens nothing: the stage is left 0 x 0
    ResetCamera(0, 0);
    StartFade(kFadeClear);
}

} // namespace stage_test
