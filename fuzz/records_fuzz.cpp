// The configuration and global records on any bytes: read, then used the way the game
// uses them (the music volume table by the music level).
#include "fuzz_support.h"

#include "audio/bgm.h"
#include "persistence/records.h"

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
    FuzzCheck(LoadConfig(), "the written configuration is read");
    bgmPlayer.handle = 1; // any handle: the volume is worked out before it is applied
    ApplyBgmVolume();
    bgmPlayer.handle = -1;
    return 0;
}
