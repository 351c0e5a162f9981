// The configuration and global records on any bytes: read, then used the way the game
// uses them (the music volume table by the music level).
#include "fuzz_support.h"

#include "audio/bgm.h"
#include "persistence/records.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        FuzzRoot();
        CreateDirectoryA(".\\save");
        return true;
    }();
    (void)ready;
    WriteFuzzFile("save/config.sav", FuzzBytes(data, size));
    WriteFuzzFile("save/global.sav", FuzzBytes(data, size));
    ClearRecords();
    LoadGlobal();
    if (!LoadConfig()) {
        SetConfigDefaults();
    }
    FuzzCheck(configRecord.bgmVolume >= 0 && configRecord.bgmVolume <= kVolumeLevelMax &&
                  configRecord.seVolume >= 0 && configRecord.seVolume <= kVolumeLevelMax,
              "the levels in use are 0..10");
    // Damaged files were kept aside; one name each is enough for the next input.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(FuzzRoot()) / "save/config.sav.bad", ignored);
    std::filesystem::remove(std::filesystem::path(FuzzRoot()) / "save/global.sav.bad", ignored);
    bgmPlayer.handle = 1; // any handle: the volume is worked out before it is applied
    ApplyBgmVolume();
    bgmPlayer.handle = -1;
    return 0;
}
