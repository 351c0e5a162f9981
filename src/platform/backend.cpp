// Choosing the backend, the set-up calls, the program's lifetime and the end of a frame.
#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/host.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <cstdio>
#include <random>

namespace platform {
namespace {

struct Run {
    const Backend* backend = &kHeadlessBackend;
    WindowSettings settings;
    std::vector<std::pair<int, std::string>> shots;
    int frames = -1;
    std::function<void(int)> onFrame;
    std::function<void(const std::string&)> onMissingFile;
    const Image* presented = nullptr; // the back screen while onFrame runs
    bool stoppedByFrameLimit = false;
    bool initialized = false;
};

Run run;

// Why the program cannot start, in one line: no window exists yet to say it in, so on
// standard error and, for a program with no console, in a message box (TellPlayer).
void ReportStartFailure(const std::string& why) {
    TellPlayer("cannot start: " + why);
}

} // namespace

const Backend& ActiveBackend() {
    return *run.backend;
}

WindowSettings& Settings() {
    return run.settings;
}

bool ConfigureBackend(const RunOptions& options, std::string* error) {
    if (run.initialized) {
        PlatformEnd();
    }
    FinishRun();
    UnlockSaveFolder();
    run = Run{};
    run.backend = options.headless ? &kHeadlessBackend : &kWindowBackend;
    run.shots = options.shots;
    run.frames = options.frames;
    run.onFrame = options.onFrame;
    run.onMissingFile = options.onMissingFile;
    if (!options.programFolder.empty()) {
        SetProgramFolder(options.programFolder);
    }
    ResetFrame();
    ResetGraphics();
    ResetText();
    ResetFiles();
    ResetVirtualClock();
    ResetInput();
    ResetDisplay();
    ClearInputScript();
    ReleaseAllSounds();
    if (options.seed) {
        SeedRandom(*options.seed);
    } else {
        SeedRandom(options.headless ? 0 : std::random_device{}());
    }
    if (!options.inputFile.empty()) {
        std::vector<unsigned char> script;
        if (!ReadHostFile(options.inputFile, &script)) {
            *error = "cannot read the input file " + options.inputFile;
            return false;
        }
        std::string reason;
        if (!LoadInputScript(
                std::string_view(reinterpret_cast<const char*>(script.data()), script.size()),
                &reason)) {
            *error = options.inputFile + ": " + reason;
            return false;
        }
    }
    if (!options.traceFile.empty() && !OpenTrace(options.traceFile, options.traceOps)) {
        *error = "cannot write the trace file " + options.traceFile;
        return false;
    }
    ApplyInputScript(0);
    return true;
}

void ReportMissingContent(const char* path) {
    if (run.onMissingFile) {
        run.onMissingFile(TracePath(path));
    }
}

void FinishRun() {
    CloseTrace();
}

bool StoppedByFrameLimit() {
    return run.stoppedByFrameLimit;
}

LiveHandles GetLiveHandles() {
    LiveHandles live;
    CountLivePictures(&live.pictures, &live.screens);
    live.fonts = LiveFonts();
    live.sounds = LiveSounds();
    live.openFiles = LiveOpenFiles();
    return live;
}

bool CopyPresentedScreen(std::vector<uint32_t>* pixels) {
    if (run.presented == nullptr) {
        return false;
    }
    *pixels = run.presented->pixels;
    return true;
}

bool WritePng(const std::string& hostPath, int width, int height,
              const std::vector<uint32_t>& pixels) {
    return SavePng(Image{width, height, pixels}, hostPath);
}

void PresentFrame(const Image& back) {
    run.backend->Present(back);
    for (const auto& [frame, file] : run.shots) {
        if (frame == CurrentFrame() && !SavePng(back, file)) {
            std::fprintf(stderr, "cannot write the screenshot %s\n", file.c_str());
        }
    }
    if (run.onFrame) {
        run.presented = &back;
        run.onFrame(CurrentFrame());
        run.presented = nullptr;
    }
    AdvanceFrame();
    EndInputFrame();
    ApplyInputScript(CurrentFrame());
    // Once the first frame is shown, so that the thread deriving them takes nothing from
    // the start.
    if (CurrentFrame() == 1) {
        DeriveArchiveKeysAhead();
    }
}

} // namespace platform

using platform::run;

int SetMainWindowText(const char* text) {
    platform::TraceCall("SetMainWindowText", {platform::TraceText(text)});
    run.settings.title = platform::TraceText(text);
    // Before PlatformInit the title is only stored, and reaches the backend with the other
    // settings in Open.
    if (run.initialized) {
        run.backend->SetTitle(run.settings.title);
    }
    return 0;
}

int SetWindowIconID(int id) {
    run.settings.iconId = id;
    return 0;
}

int SetAlwaysRunFlag(int flag) {
    run.settings.alwaysRun = flag != FALSE;
    return 0;
}

int SetWindowStyleMode(int mode) {
    run.settings.styleMode = mode;
    return 0;
}

int SetDoubleStartValidFlag(int flag) {
    if (flag != FALSE) {
        return 0;
    }
    // Two copies that share the save folder (two installs, a portable and an installed
    // copy) would delete each other's temporaries and overwrite each other's saves.
    std::string folder;
    if (!platform::ToHostPath(".\\save", &folder) || platform::LockSaveFolder(folder)) {
        return 0;
    }
    platform::ReportStartFailure("another copy of the game is running on the save folder " +
                                 folder);
    return -1;
}

int SetGraphMode(int width, int height, int bits, int rate) {
    platform::TraceCall("SetGraphMode", {width, height, bits, rate});
    run.settings.width = width;
    run.settings.height = height;
    run.settings.bits = bits;
    run.settings.rate = rate;
    return 0;
}

int ChangeWindowMode(int windowed) {
    run.settings.windowed = windowed != FALSE;
    return 0;
}

// The platform writes no log file of its own, so there is nothing to switch off.
int SetOutApplicationLogValidFlag(int /*flag*/) {
    return 0;
}

int CheckDisplay() {
    std::string error;
    if (!run.backend->HasDisplay(&error)) {
        platform::ReportStartFailure(error);
        return -1;
    }
    return 0;
}

int PlatformInit() {
    if (run.initialized) {
        return 0;
    }
    std::string error;
    if (!run.backend->Open(run.settings, &error)) {
        platform::ReportStartFailure(error);
        platform::UnlockSaveFolder();
        return -1;
    }
    run.initialized = true;
    return 0;
}

int PlatformEnd() {
    if (!run.initialized) {
        return -1;
    }
    platform::ReleaseAllSounds();
    run.backend->Close();
    platform::UnlockSaveFolder();
    // Whoever ran the program may read the trace as soon as it has ended.
    platform::FlushTrace();
    run.initialized = false;
    return 0;
}

int SetWaitVSyncFlag(int flag) {
    run.settings.waitVSync = flag != FALSE;
    return 0;
}

// A result of -1 tells the caller to stop. Events are pumped first so that a close request counts
// in the same call, and it is checked before the frame limit, so such a run is not reported as
// stopped by the limit.
int ProcessMessage() {
    if (!run.initialized) {
        return -1;
    }
    run.backend->PumpEvents();
    if (platform::CloseRequested()) {
        return -1;
    }
    // With frames at 3, frames 0, 1 and 2 are presented and the call that finds the count at 3
    // stops; 0 stops at the first call, and a negative value sets no limit.
    if (run.frames >= 0 && platform::CurrentFrame() >= run.frames) {
        run.stoppedByFrameLimit = true;
        return -1;
    }
    return 0;
}

namespace platform {
namespace {

// Whether the program has asked for a message box, and whether one has been shown: a
// player told once why the game is wrong does not want a box for each thing that follows.
struct MessageBoxState {
    bool wanted = false;
    bool shown = false;
};

MessageBoxState messageBox;

} // namespace

void UseMessageBox() {
    messageBox.wanted = true;
}

} // namespace platform

void TellPlayer(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    using platform::messageBox;
    if (messageBox.wanted && !messageBox.shown && run.backend != &platform::kHeadlessBackend) {
        messageBox.shown = true;
        platform::ShowMessageBox("カルネラ", line);
    }
}
