// Pictures from files: BMP of 8, 24 and 32 bits and PNG with their colour key, damaged and
// cut-short files refused, PNG writing, and the trace of the drawing operations.
#include "platform/graphics.h"
#include "platform/platform.h"
#include "../temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace platform;

namespace {

// Builds small image files in memory, turns them into pictures and compares the result pixel by
// pixel. MakeBmp and SavePng supply good files, and the tests then cut them short, change single
// bytes or rewrite their headers. The bytes go either straight to DecodePicture or through a
// temporary program folder to LoadGraph, which returns a handle. Pixels are compared as
// 0xAARRGGBB, where a pixel of the key colour has alpha 0 and keeps its colour. The fixture resets
// the shared graphics state before and after each test. The last test runs drawing calls with a
// trace open and compares the JSON lines written.
constexpr uint32_t kKey = 0x408080;

void Put16(std::vector<unsigned char>* out, uint32_t value) {
    out->push_back(value & 0xFF);
    out->push_back((value >> 8) & 0xFF);
}

// The low half goes first, so the bytes come out in the little-endian order of BMP fields:
// 0x00408080 is stored as 80 80 40 00.
void Put32(std::vector<unsigned char>* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A BMP file of the given depth holding colours (0xRRGGBB, rows top to bottom). An 8-bit
// file gets a palette of the distinct colours; a 32-bit one writes fourth byte.
std::vector<unsigned char> MakeBmp(int width, int height, int bits,
                                   const std::vector<uint32_t>& colours, unsigned char fourth = 0) {
    // The palette keeps colours in order of first appearance, without duplicates. A pixel's index
    // is one byte, so an 8-bit file must hold at most 256 distinct colours.
    std::vector<uint32_t> palette;
    if (bits == 8) {
        for (const uint32_t colour : colours) {
            if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
                palette.push_back(colour);
            }
        }
    }
    // BMP rows take a multiple of four bytes. Three pixels of 24 bits need 9 bytes and get 12;
    // three of 8 bits need 3 and get 4.
    const int rowBytes = (width * bits / 8 + 3) / 4 * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes for each
    // palette entry: 54 without a palette, 78 for the six colours of kColours.
    const uint32_t offset = 14 + 40 + uint32_t(palette.size()) * 4;
    std::vector<unsigned char> out = {'B', 'M'};
    Put32(&out, offset + uint32_t(rowBytes * height));
    Put32(&out, 0);
    Put32(&out, offset);
    Put32(&out, 40);
    Put32(&out, uint32_t(width));
    Put32(&out, uint32_t(height));
    Put16(&out, 1);
    Put16(&out, uint32_t(bits));
    Put32(&out, 0); // uncompressed
    Put32(&out, uint32_t(rowBytes * height));
    Put32(&out, 2835);
    Put32(&out, 2835);
    Put32(&out, uint32_t(palette.size()));
    Put32(&out, 0);
    for (const uint32_t colour : palette) {
        // A palette entry is blue, green, red and a zero byte, which is what 0x00RRGGBB gives when
        // written low byte first.
        Put32(&out, colour);
    }
    // A positive height means that the bottom row is stored first, so the rows are written from
    // the last one up.
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = colours[size_t(y) * width + x];
            if (bits == 8) {
                out.push_back(
                    uint8_t(std::find(palette.begin(), palette.end(), colour) - palette.begin()));
                continue;
            }
            out.push_back(colour & 0xFF);
            out.push_back((colour >> 8) & 0xFF);
            out.push_back((colour >> 16) & 0xFF);
            if (bits == 32) {
                out.push_back(fourth);
            }
        }
        // Fills the row up to rowBytes with zeros. Without it the next row would start too early
        // whenever the width does not end on a four-byte boundary.
        out.resize(start + size_t(rowBytes), 0);
    }
    return out;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

// Opening the stream replaces a file already there, and the stream closes on return, so a load
// made right after the call finds the complete new bytes.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// 3 x 2 colours with the key in the top-left corner.
const std::vector<uint32_t> kColours = {kKey, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456};

class GraphicsLoadTest : public ::testing::Test {
  protected:
    // The reset comes before anything is made, and the trace test counts on it: it expects its
    // first screen to get handle 1. Content paths such as "graphic\\a.bmp" are then looked up
    // under the temporary folder.
    void SetUp() override {
        ResetGraphics();
        folder_ = MakeTempFolder("karunera_graphics_");
        ASSERT_FALSE(folder_.empty());
        SetProgramFolder(folder_);
    }
    // The trace is closed here as well because a failed ASSERT leaves a test before its own
    // CloseTrace. It has to be closed before the folder holding its file is removed.
    void TearDown() override {
        CloseTrace();
        ResetGraphics();
        std::error_code ignored;
        std::filesystem::remove_all(FsPath(folder_), ignored);
    }

    // The PNG bytes of an image, written with SavePng.
    std::vector<unsigned char> Png(const Image& image) {
        const std::string path = folder_ + "/made.png";
        EXPECT_TRUE(SavePng(image, path));
        return ReadBytes(path);
    }

    std::string folder_;
};

// Expects a 3 x 2 picture, rows top to bottom, with at least one keyed pixel, since it must not be
// marked opaque. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectColours(const Picture& picture, const std::vector<uint32_t>& colours) {
    ASSERT_EQ(picture.image.width, 3);
    ASSERT_EQ(picture.image.height, 2);
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(picture.image.pixels[i] & 0xFFFFFF, colours[i]) << i;
        EXPECT_EQ(picture.image.pixels[i] >> 24, colours[i] == kKey ? 0u : 255u) << i;
    }
    EXPECT_FALSE(picture.opaque);
}

TEST_F(GraphicsLoadTest, DecodesEveryBmpDepthAndPngWithTheColourKeyAsMask) {
    // The PNG is made fully opaque, key pixel included, so the alpha 0 expected in the top-left
    // corner can come only from the colour key.
    Image image{3, 2, {}};
    for (const uint32_t colour : kColours) {
        image.pixels.push_back(0xFF000000 | colour);
    }
    // The two 32-bit files differ only in the fourth byte of each pixel and must decode alike.
    // Were that byte taken as alpha, the file with 0 would come out wholly transparent.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"BMP 8", MakeBmp(3, 2, 8, kColours)},
        {"BMP 24", MakeBmp(3, 2, 24, kColours)},
        {"BMP 32, fourth byte 0", MakeBmp(3, 2, 32, kColours, 0)},
        {"BMP 32, fourth byte 255", MakeBmp(3, 2, 32, kColours, 255)},
        {"PNG", Png(image)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        ASSERT_TRUE(DecodePicture(c.bytes, kKey, &picture));
        ExpectColours(picture, kColours);
    }
}

// The 24-bit BMP of MakeBmp with its rows stored top to bottom (a negative height).
std::vector<unsigned char> TopDown(const std::vector<unsigned char>& bmp, int width, int height) {
    const size_t rowBytes = size_t(width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> out(bmp.begin(), bmp.begin() + 54);
    // The source stores the top row last, so copying its rows from last to first puts the top row
    // first. For a width of 5 each row is 16 bytes, starting at byte 54 because a 24-bit file has
    // no palette.
    for (int y = height - 1; y >= 0; --y) {
        out.insert(out.end(), bmp.begin() + 54 + y * rowBytes,
                   bmp.begin() + 54 + (y + 1) * rowBytes);
    }
    // The height field is the four bytes from offset 22. A height of 3 becomes 0xFFFFFFFD, stored
    // as FD FF FF FF.
    const uint32_t negative = uint32_t(-height);
    for (int i = 0; i < 4; ++i) {
        out[22 + i] = (negative >> (8 * i)) & 0xFF;
    }
    return out;
}

// The same with the old 12-byte header (sides of 16 bits, rows bottom up).
std::vector<unsigned char> CoreHeader(const std::vector<unsigned char>& bmp, int width,
                                      int height) {
    // The pixels now start at 14 + 12 = 26 instead of 54, and the rows are copied as they are. For
    // the 5 x 3 file of 102 bytes the new size is 74.
    std::vector<unsigned char> out = {'B', 'M'};
    Put32(&out, uint32_t(bmp.size() - 54 + 26));
    Put32(&out, 0);
    Put32(&out, 26);
    Put32(&out, 12);
    Put16(&out, uint32_t(width));
    Put16(&out, uint32_t(height));
    Put16(&out, 1);
    Put16(&out, 24);
    out.insert(out.end(), bmp.begin() + 54, bmp.end());
    return out;
}

TEST_F(GraphicsLoadTest, Bmp24RowsDecodeTheSameWhicheverWayTheyAreStored) {
    // 5 x 3: rows padded to four bytes, and a middle row that is swapped with itself.
    std::vector<uint32_t> colours;
    // Pixels 0, 4, 8 and 12 have the key. The others are distinct multiples of 0x010203, at most
    // 0x0F1E2D, so none equals the key by accident and swapped rows or channels show up.
    for (uint32_t i = 0; i < 15; ++i) {
        colours.push_back(i % 4 == 0 ? kKey : 0x010203 * (i + 1));
    }
    const std::vector<unsigned char> bmp = MakeBmp(5, 3, 24, colours);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"bottom up", bmp},
        {"top down", TopDown(bmp, 5, 3)},
        {"12-byte header", CoreHeader(bmp, 5, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        ASSERT_TRUE(DecodePicture(c.bytes, kKey, &picture));
        ASSERT_EQ(picture.image.width, 5);
        ASSERT_EQ(picture.image.height, 3);
        for (size_t i = 0; i < colours.size(); ++i) {
            EXPECT_EQ(picture.image.pixels[i], colours[i] == kKey ? kKey : 0xFF000000 | colours[i])
                << i;
        }
    }
}

TEST_F(GraphicsLoadTest, APictureDrawsAsItsFileWasWhenLoadedThoughChangedBeforeItIsDrawn) {
    ASSERT_TRUE(std::filesystem::create_directory(FsPath(folder_ + "/graphic")));
    for (const int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const std::string path = folder_ + "/graphic/a.bmp";
        WriteBytes(path, MakeBmp(3, 2, bits, kColours));
        const int handle = LoadGraph("graphic\\a.bmp");
        ASSERT_NE(handle, -1);
        // The new file has the same size and depth but is all green, so reading it late would
        // succeed and show the wrong colours. Removing it below then makes the handle's first use
        // of its pixels depend on what was taken at load time.
        WriteBytes(path, MakeBmp(3, 2, bits, std::vector<uint32_t>(6, 0x00FF00)));
        int width = 0;
        int height = 0;
        EXPECT_EQ(GetGraphSize(handle, &width, &height), 0);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        std::filesystem::remove(FsPath(path));
        ExpectColours(*FindPicture(handle), kColours);
    }
}

// With the key flag TRUE the file's own alpha counts: red at 0x80 over black gives 0x80 of red,
// and white at alpha 0 leaves the black. With FALSE alpha is ignored and both pixels are drawn in
// full.
TEST_F(GraphicsLoadTest, PngTransparencyIsKeptForDrawingWithTheKey) {
    const Image image{2, 1, {0x80FF0000, 0x00FFFFFF}};
    Picture picture;
    ASSERT_TRUE(DecodePicture(Png(image), kKey, &picture));
    EXPECT_EQ(picture.image.pixels, image.pixels);
    const int handle = AddPicture(std::move(picture));
    DrawGraph(0, 0, handle, TRUE);
    EXPECT_EQ(BackScreen().pixels[0], 0xFF800000u);
    EXPECT_EQ(BackScreen().pixels[1], 0xFF000000u);
    DrawGraph(0, 0, handle, FALSE);
    EXPECT_EQ(BackScreen().pixels[0], 0xFFFF0000u);
    EXPECT_EQ(BackScreen().pixels[1], 0xFFFFFFFFu);
}

TEST_F(GraphicsLoadTest, CutShortOrDamagedPicturesAreRefused) {
    Image image{5, 4, std::vector<uint32_t>(20, 0xFF336699)};
    image.pixels[7] = 0xFF000000;
    const std::vector<unsigned char> png = Png(image);
    const std::vector<unsigned char> bmp = MakeBmp(5, 4, 24, std::vector<uint32_t>(20, 0x336699));
    const std::vector<unsigned char> bmp8 = MakeBmp(5, 4, 8, std::vector<uint32_t>(20, 0x336699));
    for (const auto* whole : {&png, &bmp, &bmp8}) {
        Picture picture;
        ASSERT_TRUE(DecodePicture(*whole, kKey, &picture));
        // Every shorter length is tried, from an empty file to one lacking its last byte. In the
        // 24-bit BMP that byte is mere row padding (15 bytes of pixels in a row of 16), and the
        // file must still be refused.
        for (size_t length = 0; length < whole->size(); ++length) {
            const std::vector<unsigned char> cut(whole->begin(), whole->begin() + length);
            EXPECT_FALSE(DecodePicture(cut, kKey, &picture)) << "cut at " << length;
        }
    }
    struct Damage {
        const char* name;
        const std::vector<unsigned char>* base;
        size_t offset;
        unsigned char value;
    };
    // Each entry changes one byte of a good file. PNG offset 29 is the first byte of the header
    // chunk's checksum, after 8 + 4 + 4 + 13 bytes. BMP offsets 21 and 25 are the top bytes of
    // width and height, so 0x7F makes a width of 5 into 2130706437. Offset 11 moves the pixel
    // start to 0x7036, far beyond the 118 bytes of the file.
    const Damage damages[] = {
        {"PNG image data", &png, png.size() - 20, 0x5A},
        {"PNG header checksum", &png, 29, 0x00},
        {"BMP depth 7", &bmp, 28, 7},
        {"BMP unknown compression", &bmp, 30, 9},
        {"BMP width of two billion", &bmp, 21, 0x7F},
        {"BMP height of two billion", &bmp, 25, 0x7F},
        {"BMP data offset past the end", &bmp, 11, 0x70},
        {"not a picture", &bmp, 0, 'X'},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<unsigned char> bytes = *d.base;
        bytes[d.offset] = d.value;
        Picture picture;
        EXPECT_FALSE(DecodePicture(bytes, kKey, &picture));
    }
}

// The PNG's chunk checksum (CRC-32 over type and data).
uint32_t PngCrc(const unsigned char* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives a mask of all ones when the lowest bit is set and zero
            // otherwise, so the polynomial is mixed in only when a 1 is shifted out: 1 becomes
            // 0xEDB88320, while 2 becomes 1.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// PNG numbers have their high byte first, unlike those of BMP: 8193 is written as 00 00 20 01.
// Bytes are overwritten in place, so the four from the given offset must already exist.
void PutBig32(std::vector<unsigned char>* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        (*bytes)[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
    }
}

TEST_F(GraphicsLoadTest, PicturesDeclaringMorePixelsThanTheLimitAreRefusedUndecoded) {
    const std::vector<unsigned char> png = Png(Image{2, 2, std::vector<uint32_t>(4, 0xFF000000)});
    // A small PNG whose header (checksum and all) declares other sides.
    auto pngOf = [&png](uint32_t width, uint32_t height) {
        std::vector<unsigned char> bytes = png;
        PutBig32(&bytes, 16, width);
        PutBig32(&bytes, 20, height);
        // The checksum covers the 4-byte chunk type and 13 bytes of data from offset 12. It must
        // be computed after both sides are set; otherwise the file would be refused for its
        // checksum and the limit would go untested.
        PutBig32(&bytes, 29, PngCrc(&bytes[12], 17));
        return bytes;
    };
    // A BMP of four-bit runs declaring other sides (the runs decode to any size).
    auto rleBmpOf = [](uint32_t width, uint32_t height) {
        std::vector<unsigned char> bytes = MakeBmp(1, 1, 24, {0});
        // Only the low 16 bits of each side are written, so the sides must stay below 65536. 16384
        // is stored as 00 40 00 00.
        bytes[18] = width & 0xFF, bytes[19] = width >> 8 & 0xFF, bytes[20] = 0, bytes[21] = 0;
        bytes[22] = height & 0xFF, bytes[23] = height >> 8 & 0xFF, bytes[24] = 0, bytes[25] = 0;
        // Depth 4 with compression 2 marks the pixel data as run-length coded, so the file's
        // length does not tell how many pixels it declares.
        bytes[28] = 4;
        bytes[30] = 2;
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool over;
    };
    // The limit is on the product of the sides, not on either side: 8192 x 8192 and 16384 x 4096
    // are both exactly 67108864 and pass, while one more column or row goes over.
    const Case cases[] = {
        {"PNG 16384 x 16384", pngOf(16384, 16384), true},
        {"PNG 8193 x 8192", pngOf(8193, 8192), true},
        {"PNG 16384 x 4097", pngOf(16384, 4097), true},
        {"PNG 8192 x 8192", pngOf(8192, 8192), false},
        {"PNG 16384 x 4096", pngOf(16384, 4096), false},
        {"RLE BMP 16384 x 16384", rleBmpOf(16384, 16384), true},
        {"RLE BMP 1 x 1", rleBmpOf(1, 1), false},
    };
    ASSERT_TRUE(std::filesystem::create_directory(FsPath(folder_ + "/graphic")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.bytes.size(), 200u);
        EXPECT_EQ(PictureOverLimit(c.bytes), c.over);
        // Files within the limit are checked by their header only. Most carry the data of a far
        // smaller picture, so decoding them would say nothing about the limit.
        if (!c.over) {
            continue;
        }
        Picture picture;
        EXPECT_FALSE(DecodePicture(c.bytes, kKey, &picture));
        // The BMP case is stored under this name too, which keeps the expected message the same
        // for each refused file.
        WriteBytes(folder_ + "/graphic/huge.png", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadGraph(".\\graphic\\huge.png"), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "karunera: graphic/huge.png refused: over the limit of 67108864 pixels in a "
                  "picture\n");
    }
    // Screens are held to the same limit.
    EXPECT_EQ(MakeScreen(16384, 4097, FALSE), -1);
    EXPECT_NE(MakeScreen(800, 600, FALSE), -1);
}

// The key is applied as it stands when a file is loaded. One file loaded before and after
// SetTransColor gives two handles: the first leaves out pixel 0 (0x408080) and shows the red pixel
// 1, the second does the opposite.
TEST_F(GraphicsLoadTest, LoadGraphReadsContentFilesWithTheKeyOfItsTime) {
    ASSERT_TRUE(std::filesystem::create_directory(FsPath(folder_ + "/graphic")));
    WriteBytes(folder_ + "/graphic/a.bmp", MakeBmp(3, 2, 24, kColours));
    WriteBytes(folder_ + "/graphic/bad.bmp", {'B', 'M', 1, 2, 3});
    const int keyed = LoadGraph(".\\graphic\\a.bmp");
    SetTransColor(255, 0, 0);
    const int redKeyed = LoadGraph("graphic/a.bmp");
    ASSERT_NE(keyed, -1);
    ASSERT_NE(redKeyed, -1);
    EXPECT_NE(keyed, redKeyed);
    EXPECT_EQ(LoadGraph("graphic\\bad.bmp"), -1);
    EXPECT_EQ(LoadGraph("graphic\\missing.bmp"), -1);
    EXPECT_EQ(LoadGraph(nullptr), -1);
    int width = 0;
    int height = 0;
    EXPECT_EQ(GetGraphSize(keyed, &width, &height), 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);

    SetBackgroundColor(0, 0, 0);
    DrawGraph(0, 0, keyed, TRUE);
    // Drawn ten rows lower so that the two pictures, each two rows high, do not overlap and can be
    // read separately.
    DrawGraph(0, 10, redKeyed, TRUE);
    const auto back = [](int x, int y) { return BackScreen().pixels[size_t(y) * 800 + x]; };
    EXPECT_EQ(back(0, 0), 0xFF000000u);
    EXPECT_EQ(back(1, 0), 0xFFFF0000u);
    EXPECT_EQ(back(0, 10), 0xFF408080u);
    EXPECT_EQ(back(1, 10), 0xFF000000u);
}

TEST_F(GraphicsLoadTest, SavePngWritesWhatLoadGraphReadsBack) {
    const int screen = MakeScreen(40, 30);
    SetDrawScreen(screen);
    DrawBox(0, 0, 40, 30, 0x102030, TRUE);
    DrawLine(0, 0, 40, 30, 0xFFEE00, 3);
    DrawBox(5, 5, 9, 9, 0x408080, TRUE);
    SetDrawScreen(kScreenBack);
    FlushDrawing(); // the drawing is kept until its pixels are needed
    const Picture& drawn = *FindPicture(screen);
    ASSERT_TRUE(SavePng(drawn.image, folder_ + "/shot.png"));
    EXPECT_FALSE(SavePng(drawn.image, folder_ + "/no/such/folder/shot.png"));

    // The small box has the colour 0x408080, the key in force after a reset, and would be read
    // back with alpha 0. The key must therefore change before LoadGraph.
    SetTransColor(1, 2, 3); // no pixel has it, so the copy read back is exact
    const int loaded = LoadGraph("shot.png");
    ASSERT_NE(loaded, -1);
    EXPECT_EQ(FindPicture(loaded)->image.pixels, drawn.image.pixels);
}

TEST_F(GraphicsLoadTest, DrawingOperationsAreTracedWithTheirArguments) {
    const std::string path = folder_ + "/trace.jsonl";
    ASSERT_TRUE(OpenTrace(path, {}));
    // Taken before the calls because ScreenFlip comes last among them. Its own line must still
    // carry this number, so a flip is traced under the frame it ends.
    const int frame = CurrentFrame();
    const int screen = MakeScreen(800, 600, FALSE);
    SetDrawScreen(screen);
    SetDrawScreen(kScreenBack);
    SetDrawBlendMode(kBlendAlpha, 144);
    SetDrawBlendMode(kBlendNone, 0);
    SetDrawBright(250, 225, 200);
    SetDrawArea(80, 60, 720, 540);
    ClearDrawScreen();
    DrawBox(0, 0, 800, 600, GetColor(32, 32, 32), TRUE);
    DrawLine(0, 204, 800, 204, GetColor(255, 255, 255), 1);
    DrawGraph(1, 2, screen, TRUE);
    DrawTurnGraph(3, 4, screen, FALSE);
    DrawRectGraph(5, 6, 7, 8, 32, 32, screen, TRUE, FALSE);
    DrawRotaGraph(400, 300, 1.0, 0.5, screen, TRUE, FALSE);
    DrawRotaGraph2(10, 20, 16, 16, 1.0, 0.0, screen, TRUE, FALSE);
    GetDrawScreenGraph(0, 0, 800, 600, screen);
    LoadGraph(".\\graphic\\missing.bmp");
    DeleteGraph(screen);
    ScreenFlip();
    // Closing the trace first makes sure that its lines are in the file before it is read.
    CloseTrace();

    std::ifstream file(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // Handles and results are those of a fresh state, so the screen is 1. Colours appear as plain
    // numbers (32, 32, 32 is 2105376), named modes and the back screen as words, and paths with
    // forward slashes and no leading ".\\". A failed load is traced too, with result -1.
    const char* expected[] = {
        R"({"op":"MakeScreen","a":[800,600,0],"r":1})",
        R"({"op":"SetDrawScreen","a":[1]})",
        R"({"op":"SetDrawScreen","a":["BACK"]})",
        R"({"op":"SetDrawBlendMode","a":["ALPHA",144]})",
        R"({"op":"SetDrawBlendMode","a":["NOBLEND",0]})",
        R"({"op":"SetDrawBright","a":[250,225,200]})",
        R"({"op":"SetDrawArea","a":[80,60,720,540]})",
        R"({"op":"ClearDrawScreen","a":[]})",
        R"({"op":"DrawBox","a":[0,0,800,600,2105376,1]})",
        R"({"op":"DrawLine","a":[0,204,800,204,16777215,1]})",
        R"({"op":"DrawGraph","a":[1,2,1,1]})",
        R"({"op":"DrawTurnGraph","a":[3,4,1,0]})",
        R"({"op":"DrawRectGraph","a":[5,6,7,8,32,32,1,1,0]})",
        R"({"op":"DrawRotaGraph","a":[400,300,1.0,0.5,1,1,0]})",
        R"({"op":"DrawRotaGraph2","a":[10,20,16,16,1.0,0.0,1,1,0]})",
        R"({"op":"GetDrawScreenGraph","a":[0,0,800,600,1]})",
        R"({"op":"LoadGraph","a":["graphic/missing.bmp"],"r":-1})",
        R"({"op":"DeleteGraph","a":[1]})",
        R"({"op":"ScreenFlip","a":[]})",
    };
    // The counts must match before the loop, which uses one index for both lists.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        nlohmann::json want = nlohmann::json::parse(expected[i]);
        // The frame number is added here because it is known only at run time. Parsed values are
        // compared, so the order of keys in a line does not matter.
        want["f"] = frame;
        EXPECT_EQ(lines[i], want) << i;
    }
}

} // namespace
