// The act table file: a story's acts as a text file in its content folder, one line an
// act, read at start in place of the built-in table.
#pragma once

#include "core/content_text.h"
#include "story/scenario_table.h"

#include <cstddef>
#include <string>
#include <vector>

// The act table's name in the content folder (a loose file beside the game).
inline constexpr char kActTableFile[] = "acts.txt";
// The largest act table read: the whole story of 4 320 positions fits many times over.
inline constexpr size_t kMaxActTableBytes = size_t{1} << 20;

// An act read from the table with the line (from 1) that gives it.
struct ActTableLine {
    ScenarioAct act;
    int line = 0;
};

// Reads an act table's bytes. Gives the acts of the lines without mistakes, in the order
// of chapter, turn and act, and adds every mistake to problems (under kActTableFile).
// Names are not looked for; lint does that.
std::vector<ActTableLine> ReadActTable(const std::vector<unsigned char>& bytes,
                                       std::vector<LintProblem>* problems);

// Reads the content folder's act table: false when there is none; otherwise its acts and
// mistakes as ReadActTable gives them (a file too large or unreadable is one mistake).
bool ReadActTableFile(std::vector<ActTableLine>* lines, std::vector<LintProblem>* problems);

// The act table file holding these acts: a header of comments, one line an act and a
// blank line between chapters; code page 932 and CR LF.
std::string ActTableText(const std::vector<ScenarioAct>& acts);

// Fills the scenario table at start: from the act table when the content folder has
// one, else the built-in story. A table with a mistake leaves the built-in story in
// place and says so in one line on standard error.
void LoadScenarioTable();

// Says on standard error, one line for each, which of the folders every story has (its
// maps, pictures and act scripts) the content folder lacks, loose or as an archive.
void ReportMissingStoryFolders();
