// Code page 932 (Shift-JIS with the NEC and IBM extensions) to and from UTF-16 and UTF-8.
// The mapping is the game's own table (the one the C library's CP932 converter uses), set
// out once into two look-up tables, so that converting a string is a look-up per character
// and never depends on a locale or a converter of the system.
#include "platform/internal.h"
#include "platform/platform.h"

#include <cstdint>
#include <memory>

namespace platform {
namespace {

// What an invalid or cut-off sequence reads as, and what a character with no code page
// 932 form is written as.
constexpr char16_t kUnreadable = u'\u30FB';
constexpr char kUnwritable = '?';

struct Tables {
    // Indexed by a single byte, or by (lead << 8 | trail) for a double-byte character;
    // 0 where the sequence has no character (byte 0 itself is handled by the reader).
    char16_t decode[0x10000] = {};
    // Indexed by a UTF-16 code unit: the single byte, or (lead << 8 | trail); 0 for none.
    uint16_t encode[0x10000] = {};
};

#include "platform/cp932_table.inc"

// The table's rows are the lead bytes in order, its columns the trail bytes in order.
void FillDecode(Tables* tables) {
    for (unsigned byte = 1; byte < 0x100; ++byte) {
        tables->decode[byte] = kCp932Single[byte];
    }
    size_t row = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) {
            continue;
        }
        size_t column = 0;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (IsCp932TrailByte(static_cast<unsigned char>(trail))) {
                tables->decode[lead << 8 | trail] = kCp932Double[row][column++];
            }
        }
        ++row;
    }
}

// A unit is written as the first code that reads as it, but for the few the table lists
// otherwise (characters with an NEC and an IBM form, and look-alikes).
void FillEncode(Tables* tables) {
    for (unsigned code = 0xFFFF; code >= 1; --code) {
        if (const char16_t unit = tables->decode[code]; unit != 0) {
            tables->encode[unit] = static_cast<uint16_t>(code);
        }
    }
    for (const Cp932Written& written : kCp932Written) {
        tables->encode[written.unit] = written.code;
    }
}

const Tables& GetTables() {
    static const std::unique_ptr<Tables> tables = [] {
        auto built = std::make_unique<Tables>();
        FillDecode(built.get());
        FillEncode(built.get());
        return built;
    }();
    return *tables;
}

// Code page 932 reads only as characters of the basic plane, never as surrogates.
void AppendUtf8(char16_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | c >> 6));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | c >> 12));
        out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Reads one UTF-8 character at text[*i] and moves past it; a malformed sequence reads as
// U+FFFD and is skipped one byte at a time.
char32_t NextUtf8(std::string_view text, size_t* i) {
    const auto lead = static_cast<unsigned char>(text[*i]);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++*i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++*i;
        return 0xFFFD;
    }
    if (*i + length > text.size()) {
        ++*i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[*i + k]);
        if ((byte & 0xC0) != 0x80) {
            ++*i;
            return 0xFFFD;
        }
        c = c << 6 | (byte & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++*i;
        return 0xFFFD;
    }
    *i += length;
    return c;
}

void AppendCp932(char32_t c, std::string* out) {
    if (c == 0) {
        out->push_back('\0');
        return;
    }
    const uint16_t code = c < 0x10000 ? GetTables().encode[c] : 0;
    if (code == 0) {
        out->push_back(kUnwritable);
    } else if (code < 0x100) {
        out->push_back(static_cast<char>(code));
    } else {
        out->push_back(static_cast<char>(code >> 8));
        out->push_back(static_cast<char>(code & 0xFF));
    }
}

} // namespace

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsCp932TrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

size_t Cp932WholeLength(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsCp932LeadByte(byte)) {
            ++i;
        } else if (i + 1 == text.size()) {
            break; // a lead byte whose trail byte lies beyond the text
        } else {
            i += IsCp932TrailByte(static_cast<unsigned char>(text[i + 1])) ? 2 : 1;
        }
    }
    return i;
}

} // namespace platform

std::u16string Cp932ToUtf16(std::string_view text) {
    const platform::Tables& tables = platform::GetTables();
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (platform::IsCp932LeadByte(byte)) {
            // A lead byte without a trail byte after it reads as one unreadable character
            // and the byte after it is read afresh, so a cut-off character never swallows
            // the line end or letter that follows.
            const bool pair = i + 1 < text.size() &&
                              platform::IsCp932TrailByte(static_cast<unsigned char>(text[i + 1]));
            if (!pair) {
                out.push_back(platform::kUnreadable);
                ++i;
                continue;
            }
            const char16_t c = tables.decode[byte << 8 | static_cast<unsigned char>(text[i + 1])];
            out.push_back(c != 0 ? c : platform::kUnreadable);
            i += 2;
            continue;
        }
        const char16_t c = tables.decode[byte];
        out.push_back(byte == 0 ? u'\0' : (c != 0 ? c : platform::kUnreadable));
        ++i;
    }
    return out;
}

std::string Utf16ToCp932(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Nothing outside the basic plane has a code page 932 form: a surrogate pair
            // becomes one '?'.
            if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                ++i;
            }
            out.push_back(platform::kUnwritable);
            continue;
        }
        platform::AppendCp932(unit, &out);
    }
    return out;
}

std::string Cp932ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (const char16_t c : Cp932ToUtf16(text)) {
        platform::AppendUtf8(c, &out);
    }
    return out;
}

bool Utf8ToCp932Exactly(std::string_view text, std::string* out, size_t* bad) {
    out->clear();
    out->reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        const char32_t c = platform::NextUtf8(text, &i);
        if (c != 0 && (c >= 0x10000 || platform::GetTables().encode[c] == 0)) {
            *bad = start;
            return false;
        }
        platform::AppendCp932(c, out);
    }
    return true;
}

std::string Utf8ToCp932(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        platform::AppendCp932(platform::NextUtf8(text, &i), &out);
    }
    return out;
}
