// The sound-effect player: fire-and-forget effects kept in a list until they finish.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t kSePathMax = 255; // bytes of a path kept in an entry

// One playing effect.
struct SoundEffect {
    std::string path;    // the path it was played from (at most 255 bytes)
    int handle = -1;     // its sound handle
    bool active = false; // only active entries are swept or stopped
};

// The effects in the order they were started.
extern std::vector<SoundEffect> seList;

// Loads and plays the effect at path (".\sound\..."), looped or once, at the effect volume.
void PlaySe(const char* path, bool loop);
// Once per tick: deletes the effects that have finished, and has the effects an act or a
// page has named since decoded ahead.
void SweepSe();
// Stops and removes the oldest effect played from path; false when there is none.
bool StopSeByPath(const char* path);
// Stops and removes the oldest effect; false when there is none.
bool StopFirstSe();
// True while any effect in the list is playing.
bool AnySePlaying();
// True while an effect played from path is playing.
bool SePlaying(const char* path);
// Stops, deletes and forgets every effect (a fresh start, as for a new run in tests).
void ClearSe();

// A fresh run's state: no sound effect playing.
void ResetSe();
