// The background music player: one tune at a time, with fade-outs before a change and
// optional fade-ins, advanced once per tick by the frame loop.
#pragma once

#include <string>

// Request flags.
inline constexpr int kBgmRestart = 2; // restart the tune even when it is already current
inline constexpr int kBgmLoop = 4;    // play it looped
inline constexpr int kBgmMinimum = 8; // start at level 0 and fade in
inline constexpr int kBgmLevelMax = 64;

// Music volume by the configuration's music level 0..10.
inline constexpr int kBgmVolumeTable[11] = {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 255};

// The music player. Names are code page 932 file names under ".\bgm\".
struct BgmPlayer {
    std::string current;           // the tune loaded; empty: none
    std::string requested;         // the tune asked for; empty: silence
    int flags = 0;                 // kBgm* flags of the last request
    int startLevel = kBgmLevelMax; // level at which the next tune starts
    int level = kBgmLevelMax;      // fade level 0..64
    int handle = -1;               // sound handle of current; -1 none
};

// The one music player.
extern BgmPlayer bgmPlayer;

// Back to silence with nothing loaded (start-up).
void ResetBgm();
// Asks for a tune with kBgm* flags; the change happens over the next ticks.
void RequestBgm(const std::string& name, int flags);
// Asks for silence; the current tune fades out.
void StopBgm();
// Once per tick: fades, stops, loads and starts tunes.
void BgmTick();
// Sets the loaded tune's volume from the music setting and the fade level.
void ApplyBgmVolume();
// Stops and deletes the loaded tune (program end).
void ShutdownBgm();
