// The busiest act the benchmarks play: a game folder made from the demo's, whose act at
// the busy position has a generated 25 x 19 map of three layers and 40 build pieces, eight actors
// walking, items, the roulette, and a conversation that cross-fades three standing
// pictures into three others under an onomatopoeia burst, in warm lighting.
#pragma once

#include <cstddef>
#include <string>

// The story position whose act and map the folder replaces (warm lighting).
inline constexpr int kBusyChapter = 1;
inline constexpr int kBusyTurn = 0;
inline constexpr int kBusyAct = 3;

// The frame at which the busy act shows everything at once: the cross-fade half done, the
// burst and the roulette on screen, the actors mid-step. The input of BusyActInput gets
// it there.
inline constexpr int kBusyFrame = 50;

// The demo's game folder that the build makes (dist/ beside the benchmarks' executable).
std::string DemoFolder();

// What the busy act holds.
enum class BusyActKind {
    // Everything at once, the conversation included.
    Conversation,
    // Everything but the conversation, which would keep skipping from running ten ticks
    // a frame: the roulette spins and the act waits.
    Skipping,
    // A short act first; the story then changes to the busy act (on the next story
    // position), whose music is a long MP3 packed in the folder's music archive.
    ActChange,
    // The cast, then a long run of instant blocks (about kLongScriptBytes times a scale),
    // all of which take effect in the act's first tick.
    LongScript,
};

// The length of the long script at scale 1.
inline constexpr size_t kLongScriptBytes = size_t{320} << 10;

// Makes a scratch game folder for the busy act: the demo's pictures, sounds, music and
// maps linked, the act script and its map written; for an act change the long music
// (a host path) packed as the act's music into the folder's bgm.arc. Returns its path, or
// empty when the demo folder is missing or the music cannot be packed.
std::string MakeBusyActFolder(BusyActKind kind, const std::string& longMusic = {}, int scale = 1);

// Starts the game headless on a folder made by MakeBusyActFolder at the busy act, as a warp
// starts it, without playing a tick of it. False when the backend or the act could not be
// started. The caller ends the game (EndGame) and the run (platform::FinishRun).
bool StartBusyActHeadless(const std::string& folder);

// Makes a scratch game folder with the demo's content linked into it, so that a run's
// save files stay out of the demo's folder. Empty when the demo folder is missing.
std::string MakeDemoFolder();

// The same with every tune of the demo's music archive replaced by the music file (a host
// path), packed as the demo packs its own. Empty when that cannot be made.
std::string MakeDemoFolderWithMusic(const std::string& music);

// The same with every picture of the demo replaced by the picture file (a host path)
// under the picture's own name. Empty when that cannot be made.
std::string MakeDemoFolderWithPictures(const std::string& picture);

// Removes a folder made by MakeDemoFolder or MakeBusyActFolder, unless the environment
// sets KARUNERA_BENCH_KEEP (to look at its trace and pictures).
void RemoveGameFolder(const std::string& folder);

// The scripted input that advances the conversation to its second page in time for
// kBusyFrame (karunera-tool run's input format).
std::string BusyActInput();
