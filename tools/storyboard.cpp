// `karunera-tool storyboard`: plays one act headless by itself and writes a contact sheet
// of what it shows, so a writer sees the whole act on one picture.
#include "tool.h"
#include "path_checks.h"

#include "app/app.h"
#include "build_config.h"
#include "conversation/name_table.h"
#include "lint/content_lint.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "story/scenario_table.h"
#include "story/story_flow.h"
#include "play/runner_line.h"
#include "storyboard/storyboard.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <limits>
#include <memory>

namespace tool {
namespace {

// Filled by the command line's options and read by Storyboard after parsing. root, warp and out
// are required, so only the other fields rely on their defaults.
struct StoryboardArguments {
    std::string root;
    std::vector<int> warp; // chapter, turn, act
    std::string out;
    // 36000 frames are ten minutes at 60 frames a second.
    int frames = 36000; // ten minutes of play
    int panelWidth = kDefaultPanelWidth;
    // Counted from 1 for the writer; Storyboard passes on one less.
    int way = 1;            // the way of throwing, from 1
    std::vector<int> faces; // --dice, in order
};

// Why the act at cursor showed nothing, in one line: not in the scenario table, its script
// missing, the first error lint finds in its script, or else the fallback.
std::string WhyNothingShown(const std::string& root, const StoryCursor& cursor,
                            const std::string& fallback) {
    // Tested first, so that ScenarioAt below is asked only for an act the table has.
    if (!ActExists(cursor.chapter, cursor.turn, cursor.act)) {
        return "the scenario table has no act there, so the story goes on past it";
    }
    // Sets up the backend a second time, without the game, just to read the script. The callers
    // have finished the played run before they come here.
    platform::RunOptions options;
    options.programFolder = root;
    options.headless = true;
    std::string error;
    if (!platform::ConfigureBackend(options, &error)) {
        return error;
    }
    // GameMain does not run here, so the archive's use and key are set by hand, before the
    // platform starts and files are read.
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString(kArchiveKey);
    std::string why = fallback;
    // If the platform does not start, the fallback stands as the answer. PlatformEnd belongs to a
    // start that worked, while FinishRun follows either way.
    if (PlatformInit() != -1) {
        LoadNameTable();
        std::vector<LintProblem> problems;
        LintActScript(ScenarioAt(cursor.chapter, cursor.turn, cursor.act).scriptFile, &problems);
        // Warnings are passed over, and the first error ends the search; a script with warnings
        // alone keeps the fallback.
        for (const LintProblem& problem : problems) {
            if (problem.severity == LintSeverity::Error) {
                why = FormatLintProblem(problem);
                break;
            }
        }
        PlatformEnd();
    }
    platform::FinishRun();
    return why;
}

// Plays the act, then explains an empty result or writes the sheet. Returns 2 when the position,
// the backend's setup or a forced face is refused, and 1 when the act ended at once, the sheet
// could not be written or the act did not end within the frames.
int Storyboard(const StoryboardArguments& arguments) {
    const StoryCursor cursor{arguments.warp[0], arguments.warp[1], arguments.warp[2]};
    if (!IsStoryPosition(cursor)) {
        std::fprintf(stderr,
                     "karunera-tool storyboard: --warp: chapter 0-26, turn 0-7, act 0-19\n");
        return 2;
    }
    platform::RunOptions options;
    options.programFolder = arguments.root;
    options.headless = true;
    options.frames = arguments.frames;
    options.onFrame = StoryboardFrame;
    // The way asked for is taken wherever the dice ask for one, unless --dice says the face.
    std::string refused;
    StartOptions start;
    // The chooser writes to refused during play, so refused is declared outside and read after
    // GameMain. Once the faces are used up it answers -1 and leaves the roll to decide.
    start.diceChooser = MakeDiceChooser(arguments.faces, &refused);
    start.warp = true;
    start.chapter = cursor.chapter;
    start.turn = cursor.turn;
    start.act = cursor.act;
    start.diceOption = 1;

    std::string error;
    if (!platform::ConfigureBackend(options, &error)) {
        std::fprintf(stderr, "karunera-tool storyboard: %s\n", error.c_str());
        return 2;
    }
    // The recorder has to be started before GameMain, whose frames call StoryboardFrame. Ways 1 to
    // 3 become 0 to 2.
    StoryboardStart(cursor.chapter, cursor.turn, cursor.act, arguments.way - 1);
    // The game's code is not used: the results below come from what the storyboard recorded.
    GameMain(start);
    // The run has to be finished before WhyNothingShown configures the backend again.
    platform::FinishRun();
    // Asked before the panels, because a refused face closes the run and the act would look cut
    // short.
    if (!refused.empty()) {
        std::fprintf(stderr, "karunera-tool storyboard: %s\n", refused.c_str());
        return 2;
    }

    // No sheet is written in this case. The fallback text is used only when the table has the act
    // and lint finds no error in its script.
    if (StoryboardEndedAtOnce()) {
        std::fprintf(
            stderr, "karunera-tool storyboard: the act ended before it showed: %s\n",
            WhyNothingShown(arguments.root, cursor, "its script ends at once (it has no wait)")
                .c_str());
        return 1;
    }
    const std::vector<StoryboardPanel>& panels = StoryboardPanels();
    // Unlike an act that ended at once, this one only gets a message; the sheet is still made,
    // from no panels.
    if (panels.empty()) {
        std::fprintf(stderr, "karunera-tool storyboard: the act drew no panel: %s\n",
                     WhyNothingShown(arguments.root, cursor,
                                     "nothing in it waits for a page, a roll, a roulette, a "
                                     "cut-in or more than a second")
                         .c_str());
    }
    // Panels are numbered from 1 in the list, so the first one, at index 0, prints as 1.
    for (size_t i = 0; i < panels.size(); ++i) {
        const StoryboardPanel& panel = panels[i];
        std::printf("%zu: frame %d, %s, %s line %d\n", i + 1, panel.frame,
                    PanelKindName(panel.kind), panel.script.c_str(), panel.line);
    }
    const SheetImage sheet = MakeContactSheet(panels, arguments.panelWidth);
    if (!platform::WritePng(arguments.out, sheet.width, sheet.height, sheet.pixels)) {
        std::fprintf(stderr, "karunera-tool storyboard: cannot write %s\n", arguments.out.c_str());
        return 1;
    }
    std::printf("%zu panels in %s\n", panels.size(), arguments.out.c_str());
    // Asked after the sheet is written, so a long act still leaves a picture of its beginning, and
    // the exit code 1 tells that it is not the whole.
    if (!StoryboardActEnded()) {
        std::fprintf(stderr,
                     "karunera-tool storyboard: the act did not end within %d frames; the sheet "
                     "shows it up to there\n",
                     arguments.frames);
        return 1;
    }
    return 0;
}

} // namespace

// The returned function shares the arguments with the options declared here, so they live on after
// this function has returned, through parsing and the run.
std::function<int()> AddStoryboardCommand(CLI::App& app) {
    auto arguments = std::make_shared<StoryboardArguments>();
    CLI::App* storyboard =
        app.add_subcommand("storyboard", "Play one act by itself and draw its contact sheet");
    storyboard->add_option("--root", arguments->root, "The game folder")
        ->required()
        ->check(kExistingFolder);
    // Exactly three values, since Storyboard reads them by index without looking at the size.
    // Their ranges are checked there by IsStoryPosition.
    storyboard->add_option("--warp", arguments->warp, "CHAPTER,TURN,ACT: the act to play")
        ->required()
        ->delimiter(',')
        ->expected(3);
    storyboard->add_option("--out", arguments->out, "The contact sheet to write (.png)")
        ->required();
    // Starts at 1, so at least one frame is allowed.
    storyboard->add_option("--frames", arguments->frames, "Give up after this many frames")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    // The range keeps the index passed to StoryboardStart within 0 to 2.
    storyboard
        ->add_option("--way", arguments->way,
                     "The way of throwing where the dice ask for one: 1 gently, 2 "
                     "normally, 3 hard")
        ->check(CLI::Range(1, 3))
        ->capture_default_str();
    storyboard->add_option("--dice", arguments->faces,
                           "FACE: the next roll gives this face (repeat for later rolls)");
    // The default is taken from the field as it stands now, so that --help can show it.
    storyboard->add_option("--panel", arguments->panelWidth, "Width of a panel in pixels")
        ->check(CLI::Range(100, 800))
        ->capture_default_str();
    return [arguments] { return Storyboard(*arguments); };
}

} // namespace tool
