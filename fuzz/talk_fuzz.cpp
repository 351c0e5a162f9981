// Conversation sections on any bytes: the lines after "<TALK>" read into pages until
// "</TALK>" or the end, section after section, and each page's pictures switched the way
// the player switches them.
#include "fuzz_support.h"

#include "conversation/talk_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("talk.txt", FuzzBytes(data, size));
    const int file = FileRead_open("talk.txt");
    FuzzCheck(file != 0, "the written file opens");
    // Each section reads at least its closing line, so this ends with the file.
    for (int section = 0; section < 1000; ++section) {
        TalkScript pages;
        ReadTalkPages(file, pages);
        if (pages.empty()) {
            break;
        }
        for (size_t i = 1; i < pages.size(); ++i) {
            for (const StandEntry& entry : pages[i].stands) {
                SwitchStand(entry, pages[i - 1]);
            }
        }
    }
    FileRead_close(file);
    return 0;
}
