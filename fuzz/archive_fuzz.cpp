// Archive opening on arbitrary bytes: the file stands in for the top folder "graphic".
#include "build_config.h"
#include "fuzz_support.h"
#include "platform/platform.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Forget the archive opened for the previous input: the new one may have the same
    // size and time stamp.
    platform::ResetArchives();
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString(kArchiveKey);
    WriteFuzzFile("graphic.arc", FuzzBytes(data, size));
    std::vector<unsigned char> bytes;
    ReadContentFile("graphic\\a.png", &bytes);
    const int handle = FileRead_open(".\\graphic\\sub\\b.txt");
    FileRead_close(handle);
    return 0;
}
