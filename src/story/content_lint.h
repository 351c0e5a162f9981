// Checking a content folder the way the engine reads it: the files the scenario table
// names and the act scripts line by line. Reads through the platform's content files, so
// the backend must be configured with the folder first.
#pragma once

#include <string>
#include <vector>

// One problem found: the file (content-relative, UTF-8), its line (0: the whole file) and
// what is wrong.
struct LintProblem {
    std::string path;
    int line = 0;
    std::string message;
};

// Checks the act script "script\<name>" (name in code page 932) and appends its problems.
void LintActScript(const std::string& name, std::vector<LintProblem>* problems);

// Checks every map and act script the scenario table names, each once.
void LintContent(std::vector<LintProblem>* problems);

// "path:line: message", the form the tool prints.
std::string FormatLintProblem(const LintProblem& problem);
