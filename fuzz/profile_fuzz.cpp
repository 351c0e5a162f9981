// Profile file reading on arbitrary bytes.
#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("name.ini", FuzzBytes(data, size));
    char out[256];
    for (const char* key : {"HERO_N", "hero_f", "", "\x83\x41"}) {
        GetPrivateProfileStringA("NAME", key, "default", out, sizeof out, ".\\name.ini");
        // Four bytes cannot hold "default" with its terminator, so even the fallback meets the
        // short buffer; the section name also changes to lower case.
        GetPrivateProfileStringA("name", key, "default", out, 4, ".\\name.ini");
    }
    return 0;
}
