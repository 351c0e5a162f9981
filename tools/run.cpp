// `karunera-tool run`: plays a content folder through the program's own entry, headless
// or in a window, with scripted input, a trace and screenshots.
#include "tool.h"
#include "path_checks.h"

#include "app/app.h"
#include "platform/backend.h"
#include "play/forward.h"
#include "play/runner_line.h"
#include "play/watch.h"
#include "story/story_flow.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>

namespace tool {
namespace {

// CLI11 fills the fields while parsing, and Run reads them afterwards. An empty string or list
// means that the option was not given.
struct RunArguments {
    std::string root;
    // The option takes 0 and up, so -1 can only mean that no limit was given.
    int frames = -1;
    std::string input;
    std::string trace;
    std::vector<std::string> traceOps;
    std::vector<std::string> shots; // FRAME:FILE.png
    // Optional, so that a seed of 0 differs from no seed.
    std::optional<uint64_t> seed;
    std::vector<int> warp;    // chapter, turn, act
    std::vector<int> options; // dice, view, autosave
    int slot = 0;
    bool window = false;
    std::vector<int> faces; // --dice, in order
    std::string at;         // SCRIPT:LINE
    bool watch = false;
};

// Splits "SCRIPT:LINE" (the script's name under script\, UTF-8); false when it is not of
// that form.
bool ParseAt(const std::string& text, RunnerLine* at) {
    // The last colon divides, so "a.txt:12" gives "a.txt" and 12. Empty text has no colon and
    // fails, which Run uses to tell that --at was not given. On failure at is left as it was.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    int line = 0;
    const auto [end, error] =
        std::from_chars(text.data() + colon + 1, text.data() + text.size(), line);
    // The number has to reach the end of the text: "a.txt:12x" stops at the x and is refused, as
    // is "a.txt:" with no digits. Lines count from 1, so 0 is refused too.
    if (error != std::errc() || end != text.data() + text.size() || line < 1) {
        return false;
    }
    *at = {text.substr(0, colon), line};
    return true;
}

// Splits "FRAME:FILE.png"; false when it is not of that form.
bool ParseShot(const std::string& text, std::pair<int, std::string>* shot) {
    // The first colon divides here, so the file may have colons of its own: "10:C:/a.png" gives
    // frame 10 and "C:/a.png". The ending .png is not checked.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return false;
    }
    int frame = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + colon, frame);
    // All the text before the colon has to be the number, so "1a:x.png" and ":x.png" fail.
    if (error != std::errc() || end != text.data() + colon || frame < 0) {
        return false;
    }
    *shot = {frame, text.substr(colon + 1)};
    return true;
}

// Sets up everything the run calls back into, then configures the backend, plays, and judges the
// result. Returns 2 when the warp, the backend's setup or a forced face is refused, 0 when the
// frame limit stopped the run, and otherwise the game's own code.
int Run(const RunArguments& arguments) {
    platform::RunOptions options;
    options.programFolder = arguments.root;
    options.headless = !arguments.window;
    options.inputFile = arguments.input;
    options.traceFile = arguments.trace;
    options.traceOps = arguments.traceOps;
    options.frames = arguments.frames;
    options.seed = arguments.seed;
    // What the story asks for and lacks, once each: the game itself shows nothing for it.
    auto missing = std::make_shared<std::set<std::string>>();
    // (An act the table lacks names no file; it is said once on its own.)
    options.onMissingFile = [missing](const std::string& path) {
        // insert tells whether the path is new to the set, so a file asked for on every frame is
        // reported once.
        if (!path.ends_with('/') && missing->insert(path).second) {
            std::fprintf(stderr, "karunera-tool run: the story asks for %s, which is not there\n",
                         path.c_str());
        }
    };
    for (const std::string& text : arguments.shots) {
        std::pair<int, std::string> shot;
        ParseShot(text, &shot); // already checked while parsing the command line
        options.shots.push_back(shot);
    }
    StartOptions start;
    // The empty test comes first because the three values are then read by index; the command line
    // lets --warp through only with exactly three.
    if (!arguments.warp.empty() &&
        !IsStoryPosition({arguments.warp[0], arguments.warp[1], arguments.warp[2]})) {
        std::fprintf(stderr, "karunera-tool run: --warp: chapter 0-26, turn 0-7, act 0-19\n");
        return 2;
    }
    if (!arguments.warp.empty()) {
        start.warp = true;
        start.chapter = arguments.warp[0];
        start.turn = arguments.warp[1];
        start.act = arguments.warp[2];
    }
    // --options needs --warp and takes exactly three values, so these indexes hold and the warp is
    // set whenever they are.
    if (!arguments.options.empty()) {
        start.diceOption = arguments.options[0];
        start.viewpointOption = arguments.options[1];
        start.autosaveOption = arguments.options[2];
    }
    start.slot = arguments.slot;
    std::string refused;
    // The chooser keeps the address of refused and writes to it during play, so refused has to
    // live until GameMain has returned. With no faces given the chooser answers -1 each time and
    // the rolls decide.
    start.diceChooser = MakeDiceChooser(arguments.faces, &refused);

    RunnerLine target;
    // A form that does not parse was turned away by the command line, so this fails only when --at
    // is absent.
    if (ParseAt(arguments.at, &target)) {
        StartForward(target);
        options.onFrame = [target](int frame) {
            // ForwardFrame returns false on the frame of arrival and on every later one, so the
            // frames are compared to say it once. After an arrival at frame 240, frame 241 is
            // false as well, but 240 is not 241.
            if (!ForwardFrame(frame) && ForwardArrivalFrame() == frame) {
                std::fprintf(stderr, "karunera-tool run: at script/%s:%d at frame %d\n",
                             target.script.c_str(), target.line, frame);
            }
        };
    }
    if (arguments.watch) {
        // The first stamps are taken before the game starts, so a file changed from here on counts
        // as a change.
        StartWatch(arguments.root);
        start.drawOver = DrawWatchNotice;
        // The capture copies the earlier onFrame before the new function replaces it, so --at and
        // --watch work together.
        options.onFrame = [forward = options.onFrame](int frame) {
            // Without --at the copy is empty, and calling an empty std::function throws.
            if (forward) {
                forward(frame);
            }
            WatchFrame(frame);
        };
    }
    std::string error;
    // The options have to be complete here: the shots, the missing-file report and the final
    // onFrame are all set above.
    if (!platform::ConfigureBackend(options, &error)) {
        std::fprintf(stderr, "karunera-tool run: %s\n", error.c_str());
        return 2;
    }
    const int code = GameMain(start);
    // This only tells the writer; the exit code stays as the run decides below.
    if (!arguments.at.empty() && !ForwardArrived()) {
        std::fprintf(stderr, "karunera-tool run: --at %s: the act never read that line\n",
                     arguments.at.c_str());
    }
    platform::FinishRun();
    // A refused face had the run closed early, so it outranks both the frame limit and the game's
    // code.
    if (!refused.empty()) {
        std::fprintf(stderr, "karunera-tool run: %s\n", refused.c_str());
        return 2;
    }
    // Reaching the limit is a planned end, whatever GameMain returned.
    return platform::StoppedByFrameLimit() ? 0 : code;
}

// What --help says of the input file.
constexpr char kInputHelp[] = R"(
Input file (--input): one event a line, "F event", taking effect before frame F (from 0)
polls anything; several may share a frame, in file order; # starts a comment.
  F mouse X Y            the pointer at window pixel (X, Y)
  F down|up left|right   a mouse button goes down / up
  F click left|right     down at F, up at F+1
  F wheel N              N notches of the wheel, forward positive
  F keydown|keyup CODE   a key (scan code) goes down / up
  F key CODE             down at F, up at F+1: 28 Enter, 1 Escape, 29 left Ctrl,
                         200 Up, 208 Down, 203 Left, 205 Right, 57 Space
  F focus 0|1            the window loses / gains focus
  F close                the window is closed
  F pad down|up|press BUTTON   a controller button (a b x y back start dpup ...)
  F pad add|remove       a controller is plugged in / pulled out
  F resize W H           the window's drawable area becomes W x H
  F fullscreen 0|1       the window leaves / enters full screen
Example: read a conversation with Enter and click the dice button.
  # frame event
  120 key 28
  180 key 28
  240 mouse 400 300
  240 click left
)";

} // namespace

// The arguments are shared because they have to outlive this function: CLI11 holds references to
// their fields until parsing is done, and the returned function owns them until Run has read them.
std::function<int()> AddRunCommand(CLI::App& app) {
    auto arguments = std::make_shared<RunArguments>();
    CLI::App* run = app.add_subcommand("run", "Play a content folder, scripted");
    run->footer(kInputHelp);
    run->add_option("--root", arguments->root, "The folder that plays the program's folder")
        ->required()
        ->check(kExistingFolder);
    run->add_option("--frames", arguments->frames, "Stop after this many frames")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    run->add_option("--input", arguments->input, "Input events, one a line")->check(kExistingFile);
    run->add_option("--trace", arguments->trace, "Write a JSON Lines trace of the calls");
    // "--trace-ops a,b" gives two entries.
    run->add_option("--trace-ops", arguments->traceOps, "Keep only these operations")
        ->delimiter(',');
    // The check only tries the form and keeps the text as typed; Run splits it again.
    run->add_option("--shot", arguments->shots, "FRAME:FILE.png, the back screen of a frame")
        ->check(CLI::Validator(
            [](std::string& text) {
                std::pair<int, std::string> shot;
                return ParseShot(text, &shot) ? std::string() : "expected FRAME:FILE.png";
            },
            "FRAME:FILE"));
    run->add_option("--seed", arguments->seed, "Seed of the random generator");
    // The option is kept so that --options, --slot and --at can require it.
    CLI::Option* warp =
        run->add_option("--warp", arguments->warp, "CHAPTER,TURN,ACT: start the story there")
            ->delimiter(',')
            ->expected(3);
    run->add_option("--options", arguments->options, "DICE,VIEW,AUTOSAVE options of the warp")
        ->delimiter(',')
        ->expected(3)
        ->check(CLI::Range(0, 1))
        ->needs(warp);
    run->add_option("--slot", arguments->slot, "Bookmark slot of the warp")
        ->check(CLI::Range(0, 7))
        ->needs(warp);
    // Repeats add to the list: "--dice 3 --dice 5" asks for 3 on the first roll and 5 on the
    // second.
    run->add_option("--dice", arguments->faces,
                    "FACE: the next roll gives this face, whatever its way of deciding (repeat "
                    "for later rolls)");
    // The same ParseAt checks the form here and reads it in Run, so the two cannot disagree.
    // Whether the script has such a line shows only during play.
    run->add_option("--at", arguments->at,
                    "SCRIPT:LINE: with --warp, run the act on without waiting for the reader "
                    "(skip held, pages read, dice thrown) until it reads that line of that "
                    "script")
        ->check(CLI::Validator(
            [](std::string& text) {
                RunnerLine at;
                return ParseAt(text, &at) ? std::string() : "expected SCRIPT:LINE";
            },
            "SCRIPT:LINE"))
        ->needs(warp);
    // Kept so that --watch can require it.
    CLI::Option* window =
        run->add_flag("--window", arguments->window, "Play in a window instead of headless");
    run->add_flag("--watch", arguments->watch,
                  "With --window: when a script, a map, a picture or a sound of the story "
                  "changes, play the current act again from its start, or show the first "
                  "error lint finds in its script")
        ->needs(window);
    // Copies the shared pointer, not the values, which are still the defaults at this point.
    return [arguments] { return Run(*arguments); };
}

} // namespace tool
