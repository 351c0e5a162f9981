// Text: fonts by face name, pixel size and type, drawn anti-aliased with an optional
// one-pixel edge. Face names map to the fonts beside the program or the system's (see
// FindFontFile), FreeType renders
// the glyphs once into coverage masks. A string's edge is composed into one mask, so that
// overlapping glyph edges blend only once; the glyphs' bodies are drawn over it.
#include "platform/graphics.h"
#include "platform/held_memory.h"
#include "platform/host.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

namespace platform {
namespace {

constexpr char kMinchoFamily[] = "IPAexMincho";
constexpr char kGothicFamily[] = "IPAexGothic";
// The font DrawFormatString uses.
constexpr int kDefaultFontSize = 16;
// Sizes beyond this could only come from a mistake, and would ask for huge glyphs.
constexpr int kMaxFontSize = 512;

// One rendered character: its coverage, the coverage dilated by one pixel for the edge
// (two pixels wider and taller, one pixel up and left), and where both sit.
struct Glyph {
    int left = 0; // from the pen position to the mask's left column
    int top = 0;  // from the top of the line to the mask's top row
    int width = 0;
    int height = 0;
    int advance = 0; // pen movement in pixels
    std::vector<uint8_t> body;
    std::vector<uint8_t> edge;
};

struct Font {
    FT_Face face = nullptr; // shared with every font of the same file
    int size = 0;
    bool edge = false;
    int ascent = 0;  // from the top of the line to the baseline
    int hinting = 0; // the FT_LOAD_TARGET_ mode glyphs are rendered with
    std::unordered_map<char16_t, Glyph> glyphs;
    // The glyphs' masks: counted against the budget but never refused, as text drawn
    // halfway cannot be, and a font holds kilobytes (its face is the system's font file,
    // read as glyphs are made).
    HeldMemory held;
};

struct Text {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces; // by font file
    std::map<int, std::unique_ptr<Font>> fonts;
    int nextHandle = 0; // not reused within a run, so a stale handle finds nothing
    int defaultFont = -1;
    // The glyphs and edge mask of the string being drawn, kept between calls to spare
    // the allocations.
    std::vector<const Glyph*> glyphs;
    std::vector<uint8_t> edgeMask;
    bool toldNoJapanese = false; // the missing fonts are named once a run
};

Text text;

bool Contains(const std::string& haystack, const char* needle) {
    std::string lower = haystack;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(needle) != std::string::npos;
}

// The family to ask fontconfig for: Mincho faces become IPAex Mincho, and Gothic faces,
// like any face not installed here, IPAex Gothic.
std::string FamilyOf(const std::string& face) {
    if (Contains(face, "\xE6\x98\x8E\xE6\x9C\x9D") || Contains(face, "mincho")) { // 明朝
        return kMinchoFamily;
    }
    return kGothicFamily;
}

// The font file of a family carried beside the program, in its font folder (the Windows
// build carries them), or empty. It comes before the system's, so that the game's text is
// drawn from the same files wherever it runs.
std::string ShippedFontFile(const std::string& family) {
    const std::string file =
        WorkingFolder() + "/font/" + (family == kMinchoFamily ? "ipaexm.ttf" : "ipaexg.ttf");
    HostFileInfo info;
    return StatHostPath(file, &info) && info.regular ? file : std::string();
}

// Fontconfig falls back on whatever is installed, often a font without a single Japanese
// character: all game text then draws as nothing, so say once what is missing.
void CheckJapanese(FT_Face face) {
    constexpr FT_ULong kHiraganaA = 0x3042;
    if (text.toldNoJapanese || (face != nullptr && FT_Get_Char_Index(face, kHiraganaA) != 0)) {
        return;
    }
    text.toldNoJapanese = true;
    TellPlayer(std::string("karunera: no font with Japanese characters is installed (looked for ") +
               kGothicFamily + " and " + kMinchoFamily + "); the game's text will not show");
}

// FreeType reads a font through a C stream opened here rather than by its file name, so
// that a font in a folder named in any script opens on every system.
unsigned long ReadFontStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                             unsigned long count) {
    auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
    const bool placed = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    if (count == 0) {
        return placed ? 0 : 1; // a seek alone: zero when it worked
    }
    return placed ? std::fread(buffer, 1, count, file) : 0;
}

// Called once for every stream given to FT_Open_Face, when its face is done or when
// opening it failed.
void CloseFontStream(FT_Stream stream) {
    std::fclose(static_cast<std::FILE*>(stream->descriptor.pointer));
    delete stream;
}

FT_Face OpenFontFile(const std::string& file) {
    std::FILE* handle = OpenHostStream(file, "rb");
    if (handle == nullptr) {
        return nullptr;
    }
    std::fseek(handle, 0, SEEK_END);
    const long size = std::ftell(handle);
    auto* stream = new FT_StreamRec{};
    stream->size = size > 0 ? static_cast<unsigned long>(size) : 0;
    stream->descriptor.pointer = handle;
    stream->read = ReadFontStream;
    stream->close = CloseFontStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Face face = nullptr;
    return FT_Open_Face(text.library, &args, 0, &face) == 0 ? face : nullptr;
}

FT_Face OpenFace(const std::string& family) {
    if (text.library == nullptr && FT_Init_FreeType(&text.library) != 0) {
        text.library = nullptr;
        return nullptr;
    }
    std::string file = ShippedFontFile(family);
    if (file.empty()) {
        file = FindFontFile(family);
    }
    const auto found = text.faces.find(file);
    if (found != text.faces.end()) {
        return found->second;
    }
    FT_Face face = file.empty() ? nullptr : OpenFontFile(file);
    if (face == nullptr) {
        CheckJapanese(nullptr);
        return nullptr;
    }
    CheckJapanese(face);
    text.faces[file] = face;
    return face;
}

// Dilates a width x height mask by one pixel in every direction into a mask two pixels
// wider and taller.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& mask, int width, int height) {
    const int w = width + 2;
    const int h = height + 2;
    std::vector<uint8_t> rows(size_t(w) * height, 0); // horizontal pass
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t value = 0;
            for (int sx = std::max(x - 2, 0); sx <= std::min(x, width - 1); ++sx) {
                value = std::max(value, mask[size_t(y) * width + sx]);
            }
            rows[size_t(y) * w + x] = value;
        }
    }
    std::vector<uint8_t> out(size_t(w) * h, 0); // vertical pass
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t value = 0;
            for (int sy = std::max(y - 2, 0); sy <= std::min(y, height - 1); ++sy) {
                value = std::max(value, rows[size_t(sy) * w + x]);
            }
            out[size_t(y) * w + x] = value;
        }
    }
    return out;
}

const Glyph& GetGlyph(Font& font, char16_t c) {
    const auto found = font.glyphs.find(c);
    if (found != font.glyphs.end()) {
        return found->second;
    }
    Glyph& glyph = font.glyphs[c];
    // Control characters take no room and show nothing.
    if (c < 0x20) {
        return glyph;
    }
    FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(font.size));
    if (FT_Load_Char(font.face, c, FT_LOAD_RENDER | font.hinting) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = font.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = font.ascent - slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.body.resize(size_t(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.body.begin() + ptrdiff_t(y) * glyph.width);
    }
    if (font.edge) {
        glyph.edge = Dilate(glyph.body, glyph.width, glyph.height);
    }
    font.held.Add(glyph.body.size() + glyph.edge.size());
    return glyph;
}

Font* FindFont(int handle) {
    const auto found = text.fonts.find(handle);
    return found == text.fonts.end() ? nullptr : found->second.get();
}

int MakeFont(const std::string& family, int size, bool edge) {
    if (size <= 0 || size > kMaxFontSize) {
        return -1;
    }
    auto font = std::make_unique<Font>();
    font->face = OpenFace(family);
    if (font->face == nullptr || FT_Set_Pixel_Sizes(font->face, 0, size) != 0) {
        return -1;
    }
    font->size = size;
    font->edge = edge;
    // The Mincho font's own hinting drops thin horizontal strokes at menu sizes (目 comes
    // out as 日, 大 as 人); the light hinter aligns strokes only vertically and keeps them
    // all. The Gothic font's own hinting keeps every stroke and is the sharper.
    font->hinting = family == kMinchoFamily ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL;
    font->ascent = static_cast<int>((font->face->size->metrics.ascender + 32) >> 6);
    const int handle = text.nextHandle++;
    text.fonts[handle] = std::move(font);
    return handle;
}

// Copies a glyph's edge mask into the string's edge mask at (x, y), keeping the larger
// coverage where the edges of neighbouring glyphs meet.
void ComposeEdge(const Glyph& glyph, int x, int y, int maskWidth) {
    const int width = glyph.width + 2;
    for (int row = 0; row < glyph.height + 2; ++row) {
        const uint8_t* __restrict from = glyph.edge.data() + size_t(row) * width;
        uint8_t* __restrict to = text.edgeMask.data() + size_t(y + row) * maskWidth + x;
        for (int i = 0; i < width; ++i) {
            to[i] = std::max(to[i], from[i]);
        }
    }
}

// Draws the edges of a string: one mask for the whole string, so that where the edges of
// two glyphs overlap the edge colour is blended once.
void DrawEdges(int x, int y, const std::vector<const Glyph*>& glyphs, unsigned edgeColour) {
    // The box that every edge falls in, relative to (x, y).
    int pen = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    for (const Glyph* glyph : glyphs) {
        if (!glyph->edge.empty()) {
            left = std::min(left, pen + glyph->left - 1);
            top = std::min(top, glyph->top - 1);
            right = std::max(right, pen + glyph->left + glyph->width + 1);
            bottom = std::max(bottom, glyph->top + glyph->height + 1);
        }
        pen += glyph->advance;
    }
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0) {
        return;
    }
    text.edgeMask.assign(size_t(width) * height, 0);
    pen = 0;
    for (const Glyph* glyph : glyphs) {
        if (!glyph->edge.empty()) {
            ComposeEdge(*glyph, pen + glyph->left - 1 - left, glyph->top - 1 - top, width);
        }
        pen += glyph->advance;
    }
    DrawCoverage(x + left, y + top, width, height, text.edgeMask.data(), edgeColour);
}

// Draws a UTF-16 string with its top-left corner at (x, y): the edge first, then each
// glyph's body over it. Bodies are drawn glyph by glyph, since glyphs do not overlap.
void DrawText(int x, int y, const std::u16string& characters, Font& font, unsigned colour,
              unsigned edgeColour) {
    text.glyphs.clear();
    for (const char16_t c : characters) {
        text.glyphs.push_back(&GetGlyph(font, c));
    }
    if (font.edge) {
        DrawEdges(x, y, text.glyphs, edgeColour);
    }
    int pen = x;
    for (const Glyph* glyph : text.glyphs) {
        if (!glyph->body.empty()) {
            DrawCoverage(pen + glyph->left, y + glyph->top, glyph->width, glyph->height,
                         glyph->body.data(), colour);
        }
        pen += glyph->advance;
    }
}

// Keeps a string to be drawn with the frame, unless all of it lies outside the draw
// area (as an overlay placed off the screen does): a call that draws nothing would only
// make frames that look alike seem to differ.
void RecordText(int x, int y, std::u16string characters, int handle, unsigned colour,
                unsigned edgeColour) {
    Font& font = *FindFont(handle);
    // The box every glyph's body and edge falls in.
    int64_t left = INT64_MAX;
    int64_t top = INT64_MAX;
    int64_t right = INT64_MIN;
    int64_t bottom = INT64_MIN;
    int64_t pen = x;
    for (const char16_t c : characters) {
        const Glyph& glyph = GetGlyph(font, c);
        if (!glyph.body.empty()) {
            left = std::min(left, pen + glyph.left - 1);
            top = std::min<int64_t>(top, int64_t(y) + glyph.top - 1);
            right = std::max<int64_t>(right, pen + glyph.left + glyph.width + 1);
            bottom = std::max<int64_t>(bottom, int64_t(y) + glyph.top + glyph.height + 1);
        }
        pen += glyph.advance;
    }
    Paint paint;
    if (!BeginPaint(&paint) || left >= paint.x2 || right <= paint.x1 || top >= paint.y2 ||
        bottom <= paint.y1) {
        return;
    }
    RecordDraw(DrawKind::Text, handle, {x, y, int(colour), int(edgeColour)}, {},
               std::move(characters));
}

int DefaultFont() {
    if (FindFont(text.defaultFont) == nullptr) {
        text.defaultFont = MakeFont(kGothicFamily, kDefaultFontSize, false);
    }
    return text.defaultFont;
}

} // namespace

void ResetText() {
    // Font handles are numbered afresh: no kept call may name an old one.
    ForgetDrawing();
    text.fonts.clear();
    text.nextHandle = 0;
    text.defaultFont = -1;
    // A run opens its font files afresh: one replaced meanwhile is read anew, and none
    // stays open (on Windows an open file keeps its folder from being removed).
    for (const auto& [file, face] : text.faces) {
        FT_Done_Face(face);
    }
    text.faces.clear();
}

void TextNow(const DrawCall& call) {
    DrawText(call.v[0], call.v[1], call.text, *FindFont(call.handle), unsigned(call.v[2]),
             unsigned(call.v[3]));
}

int LiveFonts() {
    // The font DrawFormatString makes for itself is the platform's own, not the game's.
    return int(text.fonts.size()) - (text.fonts.count(text.defaultFont) != 0 ? 1 : 0);
}

} // namespace platform

int CreateFontToHandle(const char* face, int size, int thickness, int type) {
    const std::string name = Cp932ToUtf8(face == nullptr ? "" : face);
    // Both types are anti-aliased; thickness has no counterpart in the installed
    // fonts, which come in one weight.
    const int handle =
        type == kFontAntialiased || type == kFontAntialiasedEdge
            ? platform::MakeFont(platform::FamilyOf(name), size, type == kFontAntialiasedEdge)
            : -1;
    platform::TraceCall("CreateFontToHandle", {name, size, thickness, type}, handle);
    return handle;
}

int DeleteFontToHandle(int font) {
    platform::TraceCall("DeleteFontToHandle", {font});
    // The frame's kept strings may be drawn with it.
    platform::FlushDrawing();
    return platform::text.fonts.erase(font) == 1 ? 0 : -1;
}

int DrawStringToHandle(int x, int y, const char* text, unsigned colour, int font,
                       unsigned edgeColour) {
    if (platform::TraceEnabled("DrawStringToHandle")) {
        platform::TraceCall("DrawStringToHandle", {x, y, platform::TraceText(text),
                                                   colour & 0xFFFFFF, font, edgeColour & 0xFFFFFF});
    }
    platform::Font* found = platform::FindFont(font);
    if (found == nullptr || text == nullptr) {
        return -1;
    }
    platform::RecordText(x, y, Cp932ToUtf16(text), font, colour, edgeColour);
    return 0;
}

int GetDrawStringWidthToHandle(const char* text, int byteLength, int font) {
    // Measured up to byteLength bytes or the first NUL, whichever comes first, and never
    // half of a double-byte character.
    const std::string_view measured =
        text == nullptr || byteLength <= 0
            ? std::string_view()
            : std::string_view(text, strnlen(text, static_cast<size_t>(byteLength)));
    platform::Font* found = platform::FindFont(font);
    int width = found == nullptr ? -1 : 0;
    if (found != nullptr) {
        for (const char16_t c :
             Cp932ToUtf16(measured.substr(0, platform::Cp932WholeLength(measured)))) {
            width += platform::GetGlyph(*found, c).advance;
        }
    }
    if (platform::TraceEnabled("GetDrawStringWidthToHandle")) {
        platform::TraceCall("GetDrawStringWidthToHandle", {Cp932ToUtf8(measured), byteLength, font},
                            width);
    }
    return width;
}

std::u16string MissingGlyphsToHandle(const char* text, int font) {
    std::u16string missing;
    platform::Font* found = platform::FindFont(font);
    if (found == nullptr || text == nullptr) {
        return missing;
    }
    for (const char16_t c : Cp932ToUtf16(text)) {
        if (FT_Get_Char_Index(found->face, c) == 0 && missing.find(c) == std::u16string::npos) {
            missing.push_back(c);
        }
    }
    return missing;
}

int DrawFormatString(int x, int y, unsigned colour, const char* format, ...) {
    if (format == nullptr) {
        return -1;
    }
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string formatted(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(formatted.data(), formatted.size() + 1, format, again);
    }
    va_end(again);
    if (platform::TraceEnabled("DrawFormatString")) {
        platform::TraceCall("DrawFormatString",
                            {x, y, colour & 0xFFFFFF, platform::TraceText(formatted.c_str())});
    }
    const int font = platform::DefaultFont();
    if (platform::FindFont(font) == nullptr) {
        return -1;
    }
    platform::RecordText(x, y, Cp932ToUtf16(formatted), font, colour, 0);
    return 0;
}

// fontconfig loses a few bytes while it parses its configuration files, out of our
// reach; sanitized builds are told not to count them as our leaks. Kept in this file so
// that it is linked wherever fontconfig is. libsndfile likewise loses one Vorbis header
// block each time it rejects a cut-off Ogg file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:vorbis_info_init\n";
}
