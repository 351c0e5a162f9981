// Code page 932 conversion both ways on any bytes. Reading never fails (a bad sequence
// reads as one replacement character), so what was read must survive being written and
// read again, the UTF-8 and UTF-16 paths must agree, and written text never ends in a
// cut-off double-byte character. The same bytes are also written as UTF-8 and UTF-16.
#include "fuzz_support.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = FuzzBytes(data, size);

    const std::u16string read = Cp932ToUtf16(bytes);
    const std::string written = Utf16ToCp932(read);
    FuzzCheck(Cp932ToUtf16(written) == read, "code page 932 text read, written, read again");
    FuzzCheck(Utf8ToCp932(Cp932ToUtf8(bytes)) == written, "the UTF-8 and UTF-16 paths agree");
    FuzzCheck(platform::Cp932WholeLength(written) == written.size(),
              "written text has whole characters");

    const std::string fromUtf8 = Utf8ToCp932(bytes);
    FuzzCheck(platform::Cp932WholeLength(fromUtf8) == fromUtf8.size(),
              "text written from UTF-8 has whole characters");
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    const std::string fromUtf16 = Utf16ToCp932(units);
    FuzzCheck(platform::Cp932WholeLength(fromUtf16) == fromUtf16.size(),
              "text written from UTF-16 has whole characters");
    Cp932ToUtf8(fromUtf16);
    return 0;
}
