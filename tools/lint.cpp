// `karunera-tool lint`: checks a content folder the way the engine reads it and prints
// one line per problem and a summary, or the same as JSON.
#include "tool.h"
#include "path_checks.h"

#include "build_config.h"
#include "conversation/name_table.h"
#include "lint/content_lint.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace tool {
namespace {

// Registers the lint subcommand and turns the parsed arguments into one check of a content folder.
// The parser fills a shared LintArguments, and the returned function later hands it to Lint, which
// starts the platform headless, gathers problems, shuts the platform down and only then prints. It
// returns 2 when the platform cannot start, 1 when at least one problem is an error, and 0
// otherwise, so warnings alone do not fail a run.
struct LintArguments {
    std::string root;
    std::vector<std::string> scripts; // UTF-8 names under script\ ; empty: the whole story
    bool json = false;
};

int Lint(const LintArguments& arguments) {
    platform::RunOptions options;
    options.programFolder = arguments.root;
    options.headless = true;
    std::string error;
    if (!platform::ConfigureBackend(options, &error)) {
        std::fprintf(stderr, "karunera-tool lint: %s\n", error.c_str());
        return 2;
    }
    // The content is read as the game reads it: archives in place of their folders.
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString(kArchiveKey);
    if (PlatformInit() == -1) {
        std::fprintf(stderr, "karunera-tool lint: the platform did not start\n");
        return 2;
    }
    std::vector<LintProblem> problems;
    if (arguments.scripts.empty()) {
        LintContent(&problems);
    } else {
        // LintContent loads the names and sorts for itself; checking single scripts has to do both
        // here.
        LoadNameTable();
        for (const std::string& script : arguments.scripts) {
            // Script names arrive as UTF-8, but the checks take code page 932 names.
            LintActScript(Utf8ToCp932(script), &problems);
        }
        SortLintProblems(&problems);
    }
    PlatformEnd();
    platform::FinishRun();
    if (arguments.json) {
        std::printf("%s\n", LintProblemsJson(problems).c_str());
    } else {
        for (const LintProblem& problem : problems) {
            std::printf("%s\n", FormatLintProblem(problem).c_str());
        }
        std::printf("%s\n", LintSummary(problems).c_str());
    }
    const bool errors = std::any_of(problems.begin(), problems.end(), [](const LintProblem& p) {
        return p.severity == LintSeverity::Error;
    });
    return errors ? 1 : 0;
}

} // namespace

std::function<int()> AddLintCommand(CLI::App& app) {
    // The options write into these fields during parsing, after this function has returned, so the
    // struct lives on the heap and the returned function keeps it alive.
    auto arguments = std::make_shared<LintArguments>();
    CLI::App* lint = app.add_subcommand("lint", "Check a content folder");
    CLI::Option* folder =
        lint->add_option("FOLDER", arguments->root, "The content folder")->check(kExistingFolder);
    lint->add_option("--root", arguments->root, "The content folder (in place of FOLDER)")
        ->check(kExistingFolder)
        ->excludes(folder);
    lint->add_option("--script", arguments->scripts,
                     "Check only this act script (name under script\\)");
    lint->add_flag("--json", arguments->json, "Print the problems as JSON");
    // Either spelling will do, so neither option can be marked required; their counts are added up
    // after parsing.
    lint->callback([lint] {
        if (lint->count("FOLDER") + lint->count("--root") == 0) {
            throw CLI::RequiredError("FOLDER or --root");
        }
    });
    return [arguments] { return Lint(*arguments); };
}

} // namespace tool
