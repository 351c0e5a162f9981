// The subcommands of karunera-tool.
#pragma once

#include <functional>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace tool {

// `pack FOLDER OUT.arc`: packs a top folder into an encrypted archive; returns the exit
// code and prints what went wrong on standard error.
int PackCommand(const std::string& folder, const std::string& archive);

// `convert FOLDER OUT`: writes the story folder written in UTF-8 into OUT in code page 932
// with CR LF, or with toUtf8 the other way: acts.txt, name.ini and the .txt files under
// script/ and map/ are converted, the rest copied.
// Returns the exit code; a character that cannot be converted is said at its file and
// line, and nothing is written then.
int ConvertCommand(const std::string& folder, const std::string& out, bool toUtf8);

// `acts OUT`: writes the built-in act table to the file OUT; returns the exit code and
// prints what went wrong on standard error.
int ActsCommand(const std::string& out);

// Adds the `run` subcommand and its options to the command line; the function returned
// plays the program as the parsed options ask and returns the exit code.
std::function<int()> AddRunCommand(CLI::App& app);

// Adds the `lint` subcommand; the function returned checks the content folder, prints one
// line per problem and a summary and returns 1 when there is an error, else 0.
std::function<int()> AddLintCommand(CLI::App& app);

// Adds the `storyboard` subcommand; the function returned plays one act headless, writes
// its contact sheet and returns 0, or 1 when the act did not end or the sheet could not
// be written.
std::function<int()> AddStoryboardCommand(CLI::App& app);

} // namespace tool
