// The global and configuration records: defaults, and their files in the save folder.
#include "persistence/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/platform.h"
#include "platform/save_folder.h"

ConfigRecord configRecord;
GlobalRecord globalRecord;

namespace {

int failedSaves = 0;

// A record file that is there but cannot be used is moved out of the way before the
// defaults are written in its place, so that whatever it held can still be recovered.
// An unreadable file that does not move usually cannot be written over either.
void KeepUnusableFile(const char* path, const char* why) {
    std::string aside;
    if (MoveFileAside(path, &aside)) {
        std::fprintf(stderr, "karunera: %s %s; kept as %s, defaults used\n", path, why,
                     aside.c_str());
    }
}

constexpr const char* kConfigPath = ".\\save\\config.sav";
constexpr const char* kGlobalPath = ".\\save\\global.sav";

bool IsLevel(int8_t level) {
    return level >= 0 && level <= kVolumeLevelMax;
}

// What the game saves: levels of 0..10 and flags of 0 or 1; the reserved bytes may hold
// anything.
bool HoldsSavedRecord(const ConfigRecord& config) {
    return IsLevel(config.bgmVolume) && IsLevel(config.seVolume) &&
           IsSavedFlag(static_cast<uint8_t>(config.instantText));
}

bool HoldsSavedRecord(const GlobalRecord& global) {
    return IsSavedFlag(global.noticeSeen) && IsSavedFlag(global.askPrologueSkip) &&
           IsSavedFlag(global.askSaveMethod) &&
           std::all_of(std::begin(global.recollectionUnlocked),
                       std::end(global.recollectionUnlocked), IsSavedFlag);
}

// Both records are byte arrays on disk in field order, the file exactly one record long.
// A file of another length or with a field the game never saves is damaged: it is kept
// aside and the record is left as it was.
template <typename Record> bool LoadRecord(const char* path, Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        KeepUnusableFile(path, "cannot be read");
        return false;
    }
    Record read;
    if (bytes.size() == sizeof read) {
        std::memcpy(&read, bytes.data(), sizeof read);
    }
    if (bytes.size() != sizeof read || !HoldsSavedRecord(read)) {
        KeepUnusableFile(path, "is damaged");
        return false;
    }
    record = read;
    return true;
}

} // namespace

bool LoadConfig() {
    return LoadRecord(kConfigPath, configRecord);
}

void SetConfigDefaults() {
    configRecord.reserved0 = 0;
    configRecord.reserved1 = 1;
    configRecord.reserved2 = 1;
    configRecord.bgmVolume = 7;
    configRecord.seVolume = 7;
    configRecord.instantText = 0;
}

void SaveConfig() {
    WriteRecordFile(kConfigPath, &configRecord, sizeof configRecord);
}

void LoadGlobal() {
    if (LoadRecord(kGlobalPath, globalRecord)) {
        return;
    }
    globalRecord = GlobalRecord{};
    globalRecord.reserved2 = 1;
    globalRecord.reserved3 = 1;
    globalRecord.askPrologueSkip = 1;
    globalRecord.askSaveMethod = 1;
    SaveGlobal();
}

bool SaveGlobal() {
    return WriteRecordFile(kGlobalPath, &globalRecord, sizeof globalRecord);
}

void RemoveLeftoverRecordTemporaries() {
    RemoveLeftoverTemporaries(kConfigPath);
    RemoveLeftoverTemporaries(kGlobalPath);
}

void ClearRecords() {
    configRecord = ConfigRecord{};
    globalRecord = GlobalRecord{};
    failedSaves = 0;
}

bool WriteRecordFile(const char* path, const void* bytes, size_t size) {
    if (WriteFileAtomic(path, bytes, size)) {
        return true;
    }
    ++failedSaves;
    return false;
}

int FailedSaveCount() {
    return failedSaves + StorageFailureCount();
}
