// The scenario table: the map, act script and lighting of every story position, and
// each chapter's caption word.
#pragma once

#include <string>
#include <vector>

#include "core/story_position.h"

// The act at one story position. Names are code page 932.
struct ScenarioEntry {
    std::string mapFile;    // map file under ".\map\"
    std::string scriptFile; // act script under "script\"; empty: no act here
    int lighting = 0;       // 0 shaded, 1 daylight, 2 and 3 warm daylight

    bool operator==(const ScenarioEntry&) const = default;
};

// One act of the story at its position, with its chapter's caption word (code page 932).
struct ScenarioAct {
    int chapter = 0;
    int turn = 0;
    int act = 0;
    ScenarioEntry entry;
    std::string captionWord;

    bool operator==(const ScenarioAct&) const = default;
};

// The acts of the built-in story, in the order of chapter, turn and act.
std::vector<ScenarioAct> BuiltInScenarioActs();
// Clears the table and fills it with these acts; each chapter's caption word is that of
// its acts (none for a chapter without acts). Acts outside the table are left out.
void SetScenarioTable(const std::vector<ScenarioAct>& acts);
// Clears the table and fills every act of the built-in story.
void BuildScenarioTable();
// The entry at a story position; an empty entry for a position outside the table.
const ScenarioEntry& ScenarioAt(int chapter, int turn, int act);
// True when an act exists at the position (its script name is not empty).
bool ActExists(int chapter, int turn, int act);
// The chapter's caption word in code page 932 ("プロローグ", "１巡目", ...); empty for
// chapters 0, 26 and those outside the table.
const std::string& ChapterCaptionWord(int chapter);
