// The records that outlive every play-through: the global record (recollection unlocks,
// new-game questions) and the configuration record (volumes, text speed).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kRecollectionCount = 17; // recollection scenes 0..16 (0 unlisted)
inline constexpr int kVolumeLevelMax = 10;    // volume levels run 0..10

// config.sav: 7 bytes in this order.
struct ConfigRecord {
    int8_t reserved0;
    int8_t reserved1;
    int8_t reserved2;
    int8_t reserved3;
    int8_t bgmVolume;   // music level 0..10
    int8_t seVolume;    // sound-effect level 0..10
    int8_t instantText; // 1: a page's text appears whole at once
};
static_assert(sizeof(ConfigRecord) == 7);

// global.sav: 23 bytes in this order.
struct GlobalRecord {
    uint8_t reserved0;
    uint8_t noticeSeen; // set when the opening notice is dismissed; saved with the record
    uint8_t reserved2;
    uint8_t reserved3;
    uint8_t askPrologueSkip; // 1: the new-game questions ask about the prologue
    uint8_t askSaveMethod;   // 1: the new-game questions ask about saving
    uint8_t recollectionUnlocked[kRecollectionCount]; // 1: scene k may be replayed
};
static_assert(sizeof(GlobalRecord) == 23);

// The configuration and the global record; all zero until loaded.
extern ConfigRecord configRecord;
extern GlobalRecord globalRecord;

// Reads config.sav over configRecord; false, record unchanged, when the file is missing,
// cannot be read or is damaged (not 7 bytes, a level outside 0..10, a flag not 0 or 1).
// A file that is there but cannot be used is first renamed config.sav.bad, so that the
// defaults written later destroy nothing.
bool LoadConfig();
// Sets the configuration defaults: 0, 1, 1, byte 3 untouched, 7, 7, 0.
void SetConfigDefaults();
// Writes config.sav; a failure leaves the old file whole.
void SaveConfig();
// Reads global.sav over globalRecord; when it is missing, cannot be read or is damaged
// (not 23 bytes, a flag not 0 or 1), sets the defaults and writes them at once (a file
// that is there but cannot be used is first renamed global.sav.bad).
void LoadGlobal();
// Writes global.sav; false when it cannot be written (the old file then stays whole).
bool SaveGlobal();
// Removes the temporary files that saves of either record cut short by a kill left in the
// save folder; the records themselves are never touched.
void RemoveLeftoverRecordTemporaries();
// Both records back to all zero and no failed save counted, as at program start.
void ClearRecords();

// A flag as the game saves it in any record: 0 or 1.
inline bool IsSavedFlag(uint8_t value) {
    return value <= 1;
}

// Writes a record file (a bookmark, config.sav or global.sav) whole or not at all; false
// when it cannot be written, which the platform says on standard error and which is
// counted, so that the player can be told.
bool WriteRecordFile(const char* path, const void* bytes, size_t size);
// The record writes that have failed since the program started, with the saves that the
// system's storage refused after they were written (a browser's).
int FailedSaveCount();
