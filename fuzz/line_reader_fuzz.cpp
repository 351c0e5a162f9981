// The content file reader: lines with FileRead_gets and formatted scans with
// FileRead_scanf, mixed the way the script and map readers mix them.
#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("input.txt", FuzzBytes(data, size));
    const int handle = FileRead_open("input.txt");
    char line[256];
    char word[260];
    int number = 0;
    // The first byte picks the buffer size, so short buffers are tried too.
    const int bufferSize = size > 0 ? 2 + data[0] % 255 : 256;
    for (int step = 0; step < 100000; ++step) {
        int result = 0;
        switch (step % 4) {
        case 0:
        case 1:
            result = FileRead_gets(line, bufferSize, handle);
            break;
        case 2:
            result = FileRead_scanf(handle, "X\t= %d\n", &number);
            break;
        default:
            result = FileRead_scanf(handle, "%259s\n", word);
            break;
        }
        if (result == -1) {
            break;
        }
    }
    FileRead_close(handle);
    return 0;
}
