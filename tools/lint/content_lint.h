// Checking a content folder the way the engine reads it: the act scripts and their
// conversations line by line, the files they name, the maps and the name file. Reads
// through the platform's content files, so the backend must be configured with the
// folder first.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/content_text.h"

// Where a script stands in the story: the act of the scenario table that names it ("chapter
// 1, turn 0, act 3"; empty when it is checked alone or reached by a jump) and the actor
// uids placed before it starts, by the scripts that jump or branch to it.
struct ScriptPlace {
    std::string namedBy;
    std::set<int> placed;
};

// A script that a checked script jumps or branches to, with the actors placed by then.
struct ScriptJump {
    std::string name;
    std::set<int> placed;
};

// Checks the act script "script\<name>" (name in code page 932) and appends its problems.
// The scripts it jumps or branches to that exist are appended to jumps.
void LintActScript(const std::string& name, std::vector<LintProblem>* problems,
                   const ScriptPlace& place = {}, std::vector<ScriptJump>* jumps = nullptr);

// Checks the map file "map\<name>" (code page 932): its parts, sizes, tiles and build
// pieces against its tileset. namedBy is the act that names it, as for scripts.
void LintStageMap(const std::string& name, std::vector<LintProblem>* problems,
                  const std::string& namedBy = "");

// Checks that name.ini gives every key of its [NAME] section.
void LintNameFile(std::vector<LintProblem>* problems);

// Checks the whole story: name.ini, the act table (the folder's own, else the built-in
// one), every map and act script it names and every script those reach, each once; the
// problems come sorted.
void LintContent(std::vector<LintProblem>* problems);

// Orders problems by file, then line, keeping the order of each line's problems.
void SortLintProblems(std::vector<LintProblem>* problems);

// "path:line: error: message", the form the tool prints.
std::string FormatLintProblem(const LintProblem& problem);
// The line after the problems: how many errors and warnings there are.
std::string LintSummary(const std::vector<LintProblem>& problems);
// The problems and their counts as one JSON document.
std::string LintProblemsJson(const std::vector<LintProblem>& problems);
