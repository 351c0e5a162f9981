// The watcher of a writer's run: the folder's files by their stamps, the act's script
// checked before the act is played again.
#include "play/watch.h"

#include "core/scene.h"
#include "lint/content_lint.h"
#include "persistence/game_state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/runner_line.h"
#include "story/scenario_table.h"
#include "story/story_flow.h"

#include <cstdio>
#include <map>
#include <vector>

namespace {

// The folders whose files make an act: its scripts, maps, pictures, sounds and music.
constexpr const char* kWatchedFolders[] = {"script", "map", "graphic", "sound", "bgm"};
// Frames between two looks at the folder: half a second.
constexpr int kLookEvery = 30;
// The notice's text: its size, the height of a line, and the room for a line.
constexpr int kNoticeSize = 16;
constexpr int kNoticeLine = 20;
constexpr int kNoticeWidth = 784;

struct Watch {
    std::string folder;
    std::map<std::string, uint64_t> stamps;
    std::string notice; // the error that holds the reload back; empty: none
    int font = -1;
};

Watch watch;

std::map<std::string, uint64_t> Stamps() {
    std::map<std::string, uint64_t> stamps;
    for (const char* top : kWatchedFolders) {
        std::vector<std::string> files;
        platform::ListHostFiles(watch.folder + "/" + top, &files);
        for (const std::string& file : files) {
            const std::string path = watch.folder + "/" + top + "/" + file;
            stamps[path] = platform::HostFileStamp(path);
        }
    }
    return stamps;
}

// The first error lint finds in the act's script, or "".
std::string FirstError() {
    const ScenarioEntry& entry = ScenarioAt(gameState.chapter, gameState.turn, gameState.act);
    std::vector<LintProblem> problems;
    LintActScript(entry.scriptFile, &problems);
    for (const LintProblem& problem : problems) {
        if (problem.severity == LintSeverity::Error) {
            return FormatLintProblem(problem);
        }
    }
    return "";
}

} // namespace

void StartWatch(const std::string& folder) {
    watch = Watch{};
    watch.folder = folder;
    watch.stamps = Stamps();
}

void WatchFrame(int frame) {
    if (watch.folder.empty() || frame % kLookEvery != 0 || CurrentScene != kSceneInGame) {
        return;
    }
    std::map<std::string, uint64_t> stamps = Stamps();
    if (stamps == watch.stamps) {
        return;
    }
    watch.stamps = std::move(stamps);
    ForgetRunnerScripts();
    watch.notice = FirstError();
    if (!watch.notice.empty()) {
        std::fprintf(stderr, "karunera-tool run: not reloaded: %s\n", watch.notice.c_str());
        return;
    }
    std::fprintf(stderr, "karunera-tool run: reloaded chapter %d, turn %d, act %d at frame %d\n",
                 ActSnapshot.chapter, ActSnapshot.turn, ActSnapshot.act, frame);
    RestartAct();
}

void DrawWatchNotice() {
    if (watch.notice.empty()) {
        return;
    }
    if (watch.font == -1) {
        watch.font = CreateFontToHandle(Utf8ToCp932("ＭＳゴシック").c_str(), kNoticeSize, 1,
                                        kFontAntialiased);
    }
    // The error in lines that fit the screen, on a band across its top, over whatever the
    // act shows until the script is mended.
    std::vector<std::string> lines = {""};
    for (const char16_t c : u"karunera-tool: not reloaded, lint finds an error\n" +
                                Cp932ToUtf16(Utf8ToCp932(watch.notice))) {
        const std::string next = lines.back() + Utf16ToCp932(std::u16string(1, c));
        if (c == u'\n' ||
            GetDrawStringWidthToHandle(next.c_str(), int(next.size()), watch.font) > kNoticeWidth) {
            lines.emplace_back(c == u'\n' ? "" : Utf16ToCp932(std::u16string(1, c)));
        } else {
            lines.back() = next;
        }
    }
    SetDrawBlendMode(kBlendNone, 0);
    SetDrawBright(255, 255, 255);
    const int height = static_cast<int>(lines.size()) * kNoticeLine + 8;
    DrawBox(0, 0, 800, height, 0x800000, TRUE);
    for (size_t i = 0; i < lines.size(); ++i) {
        DrawStringToHandle(8, 4 + static_cast<int>(i) * kNoticeLine, lines[i].c_str(), 0xFFFFFF,
                           watch.font);
    }
}
