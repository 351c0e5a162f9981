// Story flow: loading an act from the scenario table and moving the story on to the
// next act when one ends, through the branches of the story, with automatic saving.
#pragma once

#include <deque>
#include <functional>
#include <vector>

// A story position: chapter, turn (0..7) and act (0..19).
struct StoryCursor {
    int chapter = 0;
    int turn = 0;
    int act = 0;

    bool operator==(const StoryCursor&) const = default;
};

// The bookmark slot (0..7) the play-through saves to; -1 during a replay.
extern int BookmarkSlot;
// A replay from the recollection gallery runs instead of a play-through.
extern bool ReplayActive;
// The player left play for the bookmark list: the title opens there.
extern bool ReturnToBookmarkList;
// The story positions still to be played in the replay, in order.
extern std::deque<StoryCursor> ReplayQueue;

// The in-game scene's entry: closes the overlays and effects, loads the lighting
// pictures, takes the first replay position when a replay runs, and loads the act.
void EnterGame();

// Loads the act at the live story position: map, script, doors, a black cover, and the
// snapshot of the game state that bookmarks are written from. False (said on standard
// error) when the act's script cannot be opened: the act then ends at once.
bool LoadAct();

// Plays the act at the live story position again from its start: what it left running
// ends, the game state goes back to the act's snapshot and the act is loaded afresh from
// its files (a writer's run, after a file of the act changed).
void RestartAct();

// Moves the story to the next act and loads it, saving automatically when the option
// is on; false when the story or the replay is over.
bool AdvanceStory();

// Ends the in-game scene and hands over to the title.
void LeaveGame();

// Leaves the act that plays for the start of the act the play-through's bookmark holds,
// as continuing it from the title would; false, and play goes on, when the bookmark
// cannot be read or names no act.
bool ResumeFromBookmark();

// Starts a new play-through at a story position with the given options and bookmark
// slot, skipping the notice and the title: the in-game scene is entered on the next tick.
void WarpToStory(const StoryCursor& cursor, int diceOption, int viewpointOption, int autosaveOption,
                 int slot);

// True for a position inside the scenario table.
bool IsStoryPosition(const StoryCursor& cursor);

// Where the story goes after the act at this position has ended (no replay): the next
// position, or none when the play-through is over. Reads the live game state's options,
// dice results and interlude, and records the interlude it picks.
bool NextStoryCursor(StoryCursor* cursor);
// Every position the story may go to after the act at this position has ended, whatever
// the play-through holds (options, dice, interlude); listed tells which acts the act table
// has. Empty when the story ends there.
std::vector<StoryCursor> PossibleNextCursors(const StoryCursor& ended,
                                             const std::function<bool(const StoryCursor&)>& listed);

// The lighting pictures: the shade (lighting 0) and the daylight (1..3), -1 when not
// loaded.
int ShadeGraph();
int DaylightGraph();

// The lighting (0..3) of the act at the live story position.
int CurrentLighting();

// A fresh run's state: no play-through or replay, and no lighting pictures.
void ResetStoryFlow();
