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

// A record file that is there but cannot be read is moved out of the way before the
// defaults are written in its place, so that whatever it held can still be recovered.
// Should it not move, writing the defaults fails the same way and it stays as it is.
void KeepUnreadableFile(const char* path) {
    std::string aside;
    if (MoveFileAside(path, &aside)) {
        std::fprintf(stderr, "karunera: %s cannot be read; kept as %s, defaults used\n", path,
                     aside.c_str());
    }
}

constexpr const char* kConfigPath = ".\\save\\config.sav";
constexpr const char* kGlobalPath = ".\\save\\global.sav";

// Both records are byte arrays on disk in field order; the first size bytes of the file
// (or fewer) replace the record's first bytes.
template <typename Record> bool LoadRecord(const char* path, Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        KeepUnreadableFile(path);
        return false;
    }
    if (!bytes.empty()) {
        std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    }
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
    return failedSaves;
}
