// The conversation tests' fixture.
#include "conversation_test_support.h"
#include "platform/host.h"
#include "../temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "conversation/backlog.h"
#include "conversation/name_table.h"
#include "conversation/talk_player.h"
#include "core/scene.h"
#include "persistence/game_state.h"
#include "persistence/records.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Appends the low bytes of value, lowest first: 0xC04040 in 3 bytes gives 40 40 C0.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

} // namespace

std::string Sjis(const std::string& utf8) {
    return Utf8ToCp932(utf8);
}

void ConversationTest::MakeFolder() {
    // A folder already made is kept, so RunTool can follow WriteText and find the files written.
    if (!folder_.empty()) {
        return;
    }
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The random number keeps repeated runs of one test apart. A parameterised test has '/' in its
    // name, which would split the folder name in two.
    std::string name =
        std::string("karunera-talk-") + test->name() + "-" + std::to_string(std::random_device{}());
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    folder_ = fs::temp_directory_path() / name;
    fs::create_directories(folder_);
}

int ConversationTest::RunTool(const std::string& arguments) {
    MakeFolder();
    traceFile_ = folder_ / "trace.jsonl";
    // The shell splits arguments into words, so a caller can pass several options in one string.
    // Both output streams go to out.txt.
    const std::string command = std::string(KARUNERA_TOOL) + " run --root " + folder_.string() +
                                " --trace " + traceFile_.string() + " " + arguments + " > " +
                                (folder_ / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return ExitCodeOf(status);
}

void ConversationTest::StartPlatform(const std::string& input, bool trace) {
    // Forgetting the old path makes MakeFolder create a new one, so a test that starts the
    // platform several times gets an empty folder each time.
    folder_.clear();
    MakeFolder();
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder_.string();
    const fs::path inputFile = folder_ / "input.txt";
    // The unnamed stream is closed at the end of the statement, so the script is complete on disk
    // before ConfigureBackend is given its path.
    std::ofstream(inputFile) << input;
    options.inputFile = inputFile.string();
    if (trace) {
        traceFile_ = folder_ / "trace.jsonl";
        options.traceFile = traceFile_.string();
    }
    std::string error;
    // A failed ASSERT leaves only this method. Callers have to check HasFatalFailure() before they
    // go on, and started_ stays false for TearDown.
    ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    ASSERT_EQ(PlatformInit(), 0);
    SetTransColor(64, 128, 128);
    started_ = true;
    // These globals outlive a test, so each start resets them. A test must therefore change
    // configRecord after this call, not before it.
    MouseSample = FrameMouseSample{};
    configRecord = ConfigRecord{};
    gameState.lastDiceResult = -1;
    talkPlayer = TalkPlayer{};
    backlog = Backlog{};
}

void ConversationTest::TearDown() {
    std::error_code ignored;
    // Tests that loop over cases call TearDown themselves and the framework calls it once more.
    // The second call comes here, where removing a folder already gone does no harm.
    if (!started_) {
        if (!folder_.empty()) {
            fs::remove_all(folder_, ignored);
        }
        return;
    }
    // The talk player and backlog are released while the platform still runs. The folder goes last
    // because the trace and input files lie in it.
    TalkRelease();
    BacklogReset();
    talkPlayer = TalkPlayer{};
    backlog = Backlog{};
    nameTable = NameTable{};
    PlatformEnd();
    platform::FinishRun();
    fs::remove_all(folder_, ignored);
    started_ = false;
}

void ConversationTest::WriteText(const std::string& relative, const std::string& utf8) const {
    std::string crlf;
    for (char c : utf8) {
        // Looking at single bytes is enough: in UTF-8 no byte of a multi-byte character equals
        // '\n'.
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    const fs::path path = folder_ / platform::FsPath(relative);
    fs::create_directories(path.parent_path());
    // Binary mode keeps the stream from adding a second CR on Windows.
    std::ofstream(path, std::ios::binary) << Sjis(crlf);
}

void ConversationTest::WriteBmp(const std::string& relative, int width, int height,
                                unsigned colour) const {
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
    PutLe(bmp, static_cast<uint32_t>(54 + rowBytes * height), 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 54, 4);
    PutLe(bmp, 40, 4);
    PutLe(bmp, static_cast<uint32_t>(width), 4);
    PutLe(bmp, static_cast<uint32_t>(height), 4);
    PutLe(bmp, 1, 2);
    PutLe(bmp, 24, 2);
    PutLe(bmp, 0, 4);
    PutLe(bmp, static_cast<uint32_t>(rowBytes * height), 4);
    PutLe(bmp, 2835, 4);
    PutLe(bmp, 2835, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            PutLe(bmp, colour, 3); // blue, green, red
        }
        bmp.append(static_cast<size_t>(rowBytes - width * 3), '\0');
    }
    const fs::path path = folder_ / platform::FsPath(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bmp;
}

int ConversationTest::OpenTalk(const std::string& section) const {
    WriteText("script/talk.txt", section + "NEXT\n");
    // The caller closes the handle. Each call overwrites the script of the call before.
    return FileRead_open("script\\talk.txt");
}

void ConversationTest::WriteWindowPictures() const {
    WriteBmp("graphic/会話/会話ウィンドウ.bmp", 128, 128, 0x202060);
    WriteBmp("graphic/会話/吹き出し：発声.bmp", 200, 100, 0xF0F0F0);
    WriteBmp("graphic/会話/吹き出し：叫び.bmp", 240, 120, 0xF0F0A0);
    WriteBmp("graphic/会話/吹き出し：思案.bmp", 160, 80, 0xA0F0F0);
    WriteBmp("graphic/会話/カーソル.bmp", 16, 16, 0xFFFF00);
}

void ConversationTest::Tick() {
    // The flip comes first, so the first tick already runs in frame 1 and anything drawn before it
    // belongs to frame 0.
    ScreenFlip();
    MouseSample.wheel = GetMouseWheelRotVol(TRUE);
    MouseSample.left = GetMouseInput() & kMouseLeft;
    MouseSample.right = GetMouseInput() & kMouseRight;
    TalkUpdate();
}

int ConversationTest::TickUntilEnded(int limit) {
    int ticks = 0;
    // The limit ends a conversation that waits for input for ever; the result is then limit
    // itself.
    while (talkPlayer.active && ticks < limit) {
        Tick();
        ++ticks;
    }
    return ticks;
}

std::vector<nlohmann::json> ConversationTest::Trace() {
    // The run has to be finished before the file is read, and calls made afterwards are not in the
    // result.
    platform::FinishRun();
    std::vector<nlohmann::json> calls;
    std::ifstream in(traceFile_);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            calls.push_back(nlohmann::json::parse(line));
        }
    }
    return calls;
}

std::vector<nlohmann::json> ConversationTest::TraceOf(const std::string& op) {
    std::vector<nlohmann::json> calls;
    for (nlohmann::json& call : Trace()) {
        if (call["op"] == op) {
            calls.push_back(std::move(call));
        }
    }
    return calls;
}
