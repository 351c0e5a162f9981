// Every image of the PNG suite, decoded and drawn with the key as the game draws pictures,
// shows the pixels that PIL's reading of it gives, blended the same way; the damaged
// images are refused.
#include "platform/graphics.h"
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr uint32_t kKey = 0x408080;
constexpr uint32_t kBackground = 0xFF2050C0;

const std::string kSuite = KARUNERA_FIXTURES "/pngsuite";

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

// One image's place in the reference picture; refused when PIL could not read it.
struct Reference {
    bool refused = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// reference.txt by the images' paths under the suite's folder.
std::map<std::string, Reference> ReadReferenceList() {
    std::map<std::string, Reference> list;
    std::ifstream in(kSuite + "/reference.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string path;
        std::string word;
        fields >> path >> word;
        Reference& reference = list[path];
        reference.refused = word == "refused";
        if (!reference.refused) {
            reference.x = std::stoi(word);
            fields >> reference.y >> reference.width >> reference.height;
        }
    }
    return list;
}

// The reference picture, 0xAARRGGBB: an 8-bit RGBA PNG with no colour space chunk, read
// with libpng's simplified reader, which gives such a file's stored values.
bool ReadReferencePicture(Image* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = kSuite + "/reference.png";
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB in a little-endian word
    *out = Image{int(image.width), int(image.height),
                 std::vector<uint32_t>(size_t(image.width) * image.height)};
    return png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
}

void AppendPngBytes(png_structp png, png_bytep bytes, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

// Writes one row of 8-bit grey levels with one level transparent (a tRNS chunk) into out;
// false when libpng fails (by its long jump: nothing here has a destructor).
bool WriteGreyRow(png_structp png, png_infop info, const png_byte* levels, uint32_t width,
                  png_uint_16 transparent, std::vector<unsigned char>* out) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, width, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 level{};
    level.gray = transparent;
    png_set_tRNS(png, info, nullptr, 0, &level);
    png_write_info(png, info);
    png_write_row(png, levels);
    png_write_end(png, info);
    return true;
}

// The reference is PIL's reading of each image (make_reference.py in the suite's folder
// says how it was made). Every image under corrupted/ must be refused: PIL reads one of
// them, whose image data fails its checksum, which it does not check.
TEST(PngSuite, EveryImageDrawsAsTheReferenceDecoderShowsIt) {
    ResetGraphics();
    const std::map<std::string, Reference> list = ReadReferenceList();
    Image atlas;
    ASSERT_TRUE(ReadReferencePicture(&atlas));
    ASSERT_EQ(list.size(), 174u);
    int drawn = 0;
    for (const auto& [name, reference] : list) {
        SCOPED_TRACE(name);
        Picture picture;
        const bool damaged = name.rfind("corrupted/", 0) == 0;
        ASSERT_EQ(DecodePicture(ReadBytes(kSuite + "/" + name), kKey, &picture),
                  !damaged && !reference.refused);
        if (damaged || reference.refused) {
            continue;
        }
        ASSERT_EQ(picture.image.width, reference.width);
        ASSERT_EQ(picture.image.height, reference.height);
        DrawBox(0, 0, reference.width, reference.height, kBackground & 0xFFFFFF, TRUE);
        DrawGraph(0, 0, AddPicture(std::move(picture)), TRUE);
        int wrong = 0;
        for (int y = 0; y < reference.height; ++y) {
            for (int x = 0; x < reference.width; ++x) {
                const uint32_t pixel =
                    atlas.pixels[size_t(reference.y + y) * atlas.width + reference.x + x];
                const uint32_t colour = pixel & 0xFFFFFF;
                uint32_t expected = kBackground;
                Put(&expected, colour, colour == kKey ? 0 : pixel >> 24);
                const uint32_t shown = BackScreen().pixels[size_t(y) * 800 + x];
                if (shown != expected && wrong++ < 3) {
                    ADD_FAILURE() << "at (" << x << ", " << y << ") shown " << std::hex << shown
                                  << ", the reference " << expected << " (from " << pixel << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        ++drawn;
    }
    EXPECT_EQ(drawn, 174 - 14);
    ResetGraphics();
}

// The fault as it was seen: an 8-bit grey picture with a transparent level showed its
// grey levels in false colours (128 as yellow) and nothing transparent.
TEST(PngSuite, EightBitGreyWithATransparentLevelShowsGreyAndTheLevelTransparent) {
    const png_byte levels[] = {128, 7, 255, 0};
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool written = WriteGreyRow(png, info, levels, 4, 7, &bytes);
    png_destroy_write_struct(&png, &info);
    ASSERT_TRUE(written);
    Picture picture;
    ASSERT_TRUE(DecodePicture(bytes, kKey, &picture));
    EXPECT_EQ(picture.image.pixels,
              (std::vector<uint32_t>{0xFF808080, 0x00070707, 0xFFFFFFFF, 0xFF000000}));
    EXPECT_FALSE(picture.opaque);
}

} // namespace
