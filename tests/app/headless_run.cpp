// The headless run shared by the tests of the application frame and its neighbours.
#include "headless_run.h"
#include "../temp_folder.h"
#include "platform/host.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "app/app.h"
#include "core/scene.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Gives tests inside this process a started platform on a private temporary folder, and takes both
// away afterwards. The constructor makes the folder and the input script, configures the backend,
// resets the subsystems, starts the platform and sets the scene globals, in that order; the
// destructor stops the platform and removes the folder last. The scene globals belong to the whole
// process, so two runs must not be alive at once. The trace can be read back as JSON once tracing
// has ended, and SilentWav builds sound files whose playing time is known exactly.
fs::path FreshFolder() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "karunera-app-";
    if (test != nullptr) {
        name += std::string(test->test_suite_name()) + "." + test->name() + "-";
    }
    name += std::to_string(std::random_device{}());
    for (char& c : name) {
        // Parameterised tests have slashes in their names, which would turn the name into nested
        // folders.
        if (c == '/') {
            c = '_';
        }
    }
    fs::path folder = fs::temp_directory_path() / name;
    fs::create_directories(folder);
    return folder;
}

// Appends the lowest bytes of value, least significant first, as WAV headers store numbers: 8000
// is 0x1F40 and becomes 40 1F 00 00 in four bytes. Four is the limit, since shifting a 32-bit
// value by 32 is undefined.
void PutLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

} // namespace

HeadlessRun::HeadlessRun(const std::string& inputScript, bool trace) : folder_(FreshFolder()) {
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder_.string();
    const fs::path inputFile = folder_ / "input.txt";
    std::ofstream(inputFile) << inputScript;
    options.inputFile = inputFile.string();
    // Without a trace, traceFile_ stays empty and TraceOf returns an empty list.
    if (trace) {
        traceFile_ = folder_ / "trace.jsonl";
        options.traceFile = traceFile_.string();
    }
    std::string error;
    EXPECT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    // Every subsystem as a fresh process has it, whatever an earlier test left.
    ResetSubsystems();
    EXPECT_EQ(PlatformInit(), 0);
    CreateDirectoryA(".\\save");
    // No scene runs until the test puts its handlers in.
    for (SceneHandler& handler : SceneHandlers) {
        handler = nullptr;
    }
    CurrentScene = kSceneNotice;
    PreviousScene = kSceneNone;
    SceneEntryPending = true;
    MouseSample = FrameMouseSample{};
}

HeadlessRun::~HeadlessRun() {
    PlatformEnd();
    platform::FinishRun();
    ReleaseRunFiles();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::vector<unsigned char> HeadlessRun::Read(const std::string& relative) const {
    std::ifstream in(folder_ / platform::FsPath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void HeadlessRun::Write(const std::string& relative,
                        const std::vector<unsigned char>& bytes) const {
    const fs::path path = folder_ / platform::FsPath(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<nlohmann::json> HeadlessRun::TraceOf(const std::string& op) {
    // Tracing has to end before the file is read, so ask only after the last call that should be
    // recorded. Tests ask for several operations in a row, so FinishRun runs more than once in a
    // run.
    platform::FinishRun();
    std::vector<nlohmann::json> calls = ReadTraceFile(traceFile_);
    std::erase_if(calls, [&op](const nlohmann::json& call) { return call["op"] != op; });
    return calls;
}

std::vector<nlohmann::json> ReadTraceFile(const std::filesystem::path& file) {
    std::vector<nlohmann::json> calls;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // A line that is not valid JSON, a blank one included, makes parse throw, so a broken
        // trace is not quietly shortened.
        calls.push_back(nlohmann::json::parse(line));
    }
    return calls;
}

std::vector<unsigned char> SilentWav(int ms) {
    const uint32_t dataBytes = static_cast<uint32_t>(ms) * 16; // 8000 frames/s, 2 bytes each
    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F'};
    // This size counts everything after itself: 4 bytes of WAVE, 24 of format chunk, 8 of data
    // header, then the samples. For 100 ms that is 36 + 1600 = 1636, in a file of 1644 bytes.
    PutLe(wav, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) {
        wav.push_back(static_cast<unsigned char>(c));
    }
    PutLe(wav, 16, 4);    // format chunk size
    PutLe(wav, 1, 2);     // PCM
    PutLe(wav, 1, 2);     // mono
    PutLe(wav, 8000, 4);  // frames a second
    PutLe(wav, 16000, 4); // bytes a second
    PutLe(wav, 2, 2);     // bytes a frame
    PutLe(wav, 16, 2);    // bits a sample
    for (char c : std::string("data")) {
        wav.push_back(static_cast<unsigned char>(c));
    }
    PutLe(wav, dataBytes, 4);
    wav.resize(wav.size() + dataBytes, 0);
    return wav;
}
