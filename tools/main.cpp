// karunera-tool: the companion program for story writers and the test suite.
#include "tool.h"
#include "path_checks.h"

#include "platform/backend.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace {

// Exit code of a command line that cannot be understood.
constexpr int kBadCommandLine = 2;

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Karunera's tool for story writers and tests"};
    // Exactly one subcommand has to be named, so the chain of tests after parsing may end in run
    // without asking for it.
    app.require_subcommand(1);

    // Each call only declares its options on app. The returned function does the work and may be
    // called only after app.parse has filled in the values.
    const std::function<int()> run = tool::AddRunCommand(app);
    const std::function<int()> lint = tool::AddLintCommand(app);
    const std::function<int()> storyboard = tool::AddStoryboardCommand(app);

    // CLI11 keeps references to these variables and writes to them while parsing, so they stand in
    // main's own scope, where they outlive app.parse.
    std::string folder;
    std::string archive;
    CLI::App* pack = app.add_subcommand("pack", "Pack a top folder into an encrypted archive");
    pack->add_option("FOLDER", folder, "The folder to pack")->required();
    pack->add_option("OUT", archive, "The archive to write (.arc)")->required();

    std::string convertFrom;
    std::string convertTo;
    bool toUtf8 = false;
    CLI::App* convert = app.add_subcommand(
        "convert", "Convert a story folder written in UTF-8 into the game's code page 932 with "
                   "CR LF line ends (acts.txt, name.ini, script/ and map/; the rest is copied)");
    convert->add_option("FOLDER", convertFrom, "The folder to convert")
        ->required()
        ->check(tool::kExistingFolder);
    convert->add_option("OUT", convertTo, "The folder to write")->required();
    convert->add_flag("--to-utf8", toUtf8,
                      "The other way: code page 932 with CR LF into UTF-8 with LF");

    std::string actTable;
    CLI::App* acts = app.add_subcommand("acts", "Write the built-in act table as a content file");
    acts->add_option("OUT", actTable, "The file to write (acts.txt)")->required();

    try {
        // Help names the program as it was started; CLI11 reads the arguments backwards.
        if (argc > 0) {
            app.name(argv[0]);
        }
        std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
        std::reverse(arguments.begin(), arguments.end());
        app.parse(arguments);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports a request for help by an exception too, with exit code 0. Its other codes
        // differ by kind of error, and all of them become 2 here.
        const int code = app.exit(error); // prints the help or what is wrong
        return code == 0 ? 0 : kBadCommandLine;
    }
    // The plain commands run straight from the variables above, now that parsing has filled them.
    if (app.got_subcommand(pack)) {
        return tool::PackCommand(folder, archive);
    }
    if (app.got_subcommand(convert)) {
        return tool::ConvertCommand(convertFrom, convertTo, toUtf8);
    }
    if (app.got_subcommand(acts)) {
        return tool::ActsCommand(actTable);
    }
    if (app.got_subcommand("lint")) {
        return lint();
    }
    if (app.got_subcommand("storyboard")) {
        return storyboard();
    }
    // pack, convert, acts, lint and storyboard have returned by now, which leaves run.
    return run();
}
