// Pictures in and out: BMP files (decoded by SDL) and PNG files (by libpng) decoded into
// pictures with their colour key, and images written as PNG files.
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace platform {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t ReadLittle32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

uint32_t ReadBig32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

// Whether a picture of these sides may be decoded; pixels gets its pixel count.
bool SizeAllowed(int64_t width, int64_t height, int64_t* pixels) {
    const bool sides =
        width > 0 && width <= kMaxPictureSide && height > 0 && height <= kMaxPictureSide;
    *pixels = sides ? width * height : 0;
    return sides && *pixels <= kMaxPicturePixels;
}

uint32_t ReadLittle16(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

// The fields of a BMP header that loading looks at.
struct BmpHeader {
    uint32_t offset = 0; // where the rows start
    int64_t width = 0;
    int64_t height = 0;   // rows, whichever way they are stored
    bool topDown = false; // rows stored top to bottom (a negative height), not bottom up
    uint32_t bits = 0;
    uint32_t compression = 0;
};

constexpr uint32_t kBmpRgb = 0;
constexpr uint32_t kBmpRle8 = 1;
constexpr uint32_t kBmpRle4 = 2;
constexpr uint32_t kBmpBitFields = 3;

// The header of a BMP file's bytes; false when it is too short or of no known size.
bool ReadBmpHeader(const std::vector<unsigned char>& bytes, BmpHeader* header) {
    if (bytes.size() < 26) {
        return false;
    }
    header->offset = ReadLittle32(&bytes[10]);
    const uint32_t headerSize = ReadLittle32(&bytes[14]);
    if (headerSize == 12) {
        header->width = ReadLittle16(&bytes[18]);
        header->height = ReadLittle16(&bytes[20]);
        header->bits = ReadLittle16(&bytes[24]);
        header->compression = kBmpRgb;
    } else if (headerSize >= 40 && bytes.size() >= 34) {
        header->width = int32_t(ReadLittle32(&bytes[18]));
        const int64_t height = int32_t(ReadLittle32(&bytes[22]));
        header->topDown = height < 0;
        header->height = height < 0 ? -height : height;
        header->bits = ReadLittle16(&bytes[28]);
        header->compression = ReadLittle32(&bytes[30]);
    } else {
        return false;
    }
    return true;
}

// Whether a BMP header describes a picture this file can hold. The decoder fills rows
// that the file lacks instead of failing, so a cut-short file is caught here: rows stored
// uncompressed must all be present. Compressed rows are checked by the decoder. pixels gets
// the pixel count the header declares.
bool BmpHeaderSound(const std::vector<unsigned char>& bytes, int64_t* pixels) {
    BmpHeader header;
    if (!ReadBmpHeader(bytes, &header) || !SizeAllowed(header.width, header.height, pixels) ||
        header.compression > kBmpBitFields) {
        return false;
    }
    if (header.compression == kBmpRle8 || header.compression == kBmpRle4) {
        return true;
    }
    const int64_t rowBytes = (header.width * header.bits + 31) / 32 * 4;
    return int64_t(header.offset) + rowBytes * header.height <= int64_t(bytes.size());
}

// The decoder type of the bytes ("BMP" or "PNG"), or null when they are neither, their
// header cannot be right or the picture is over the pixel limit. pixels gets the pixel
// count the header declares (0 when it declares no sides within kMaxPictureSide).
const char* PictureType(const std::vector<unsigned char>& bytes, int64_t* pixels) {
    *pixels = 0;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return BmpHeaderSound(bytes, pixels) ? "BMP" : nullptr;
    }
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
        return SizeAllowed(ReadBig32(&bytes[16]), ReadBig32(&bytes[20]), pixels) ? "PNG" : nullptr;
    }
    return nullptr;
}

// Gives the pixels of the colour key alpha 0. Written without branches, so that the loop
// runs on vectors.
PIXEL_LOOPS void KeyPixels(uint32_t* pixels, size_t count, uint32_t key) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t colour = pixels[i] & 0xFFFFFF;
        pixels[i] = colour == key ? colour : pixels[i];
    }
}

// The PNG file being read, for libpng's read callback.
struct PngSource {
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    size_t offset = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) {
        png_error(png, "cut short");
    }
    std::memcpy(out, source->bytes + source->offset, count);
    source->offset += count;
}

// libpng reports a damaged file by a long jump back to the setjmp of the function that
// called it, and says nothing on standard error: the loader says what it refuses.
[[noreturn]] void RefusePng(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The ARGB layout every PNG is read into, whatever its colour type and depth: palettes,
// grey levels below eight bits and a transparent colour or grey level (tRNS) expanded to
// eight-bit colour with alpha, sixteen-bit samples cut to their high byte, grey made
// colour, alpha 255 added where the file has none, and the bytes in the order B, G, R,
// A, which is 0xAARRGGBB in a little-endian word. No gamma is applied: a PNG shows its
// stored values, as a BMP does, so that the colour key is an exact colour in both.
// Interlaced files are read pass by pass (passes gets their number). false (by the long
// jump) for a damaged header. The functions that long jump hold nothing with a destructor.
bool ReadPngHeader(png_structp png, png_infop info, uint32_t* width, uint32_t* height,
                   int* passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == size_t{*width} * 4;
}

// Reads the rows (every pass of an interlaced file, each combined into the rows before)
// and the chunks after them, to the end chunk; false for damaged or missing data.
bool ReadPngRows(png_structp png, png_infop info, uint32_t* pixels, uint32_t width, uint32_t height,
                 int passes) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t(y) * width), nullptr);
        }
    }
    png_read_end(png, info);
    return true;
}

// Decodes a PNG file into 0xAARRGGBB pixels with libpng.
bool DecodePng(const std::vector<unsigned char>& bytes, Image* image) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RefusePng, IgnorePngWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &source, ReadPngBytes);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    uint32_t width = 0;
    uint32_t height = 0;
    int passes = 0;
    int64_t pixels = 0;
    bool read =
        ReadPngHeader(png, info, &width, &height, &passes) && SizeAllowed(width, height, &pixels);
    if (read) {
        image->width = int(width);
        image->height = int(height);
        image->pixels.resize(size_t(pixels));
        read = ReadPngRows(png, info, image->pixels.data(), width, height, passes);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}

// Decodes a BMP file into 0xAARRGGBB pixels with SDL, converted straight into the
// picture's own pixels (a palette's indices through a converted copy).
bool DecodeBmp(const std::vector<unsigned char>& bytes, Image* image) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (stream == nullptr) {
        return false;
    }
    SurfacePtr decoded(IMG_LoadTyped_RW(stream, 1, "BMP"), SDL_FreeSurface);
    if (decoded == nullptr || decoded->w <= 0 || decoded->h <= 0) {
        return false;
    }
    if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) {
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (decoded == nullptr) {
            return false;
        }
    }
    image->width = decoded->w;
    image->height = decoded->h;
    image->pixels.resize(size_t(image->width) * image->height);
    return SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                             decoded->pitch, SDL_PIXELFORMAT_ARGB8888, image->pixels.data(),
                             decoded->w * 4) == 0;
}

// Decodes a BMP of 24-bit rows stored uncompressed, whose header is sound: SDL converts
// the file's rows straight into the picture's pixels (as they are stored, bottom up unless
// the header says otherwise), which are then put in order.
bool DecodeBmpRows(const std::vector<unsigned char>& bytes, const BmpHeader& header, Image* image) {
    const int width = int(header.width);
    const int height = int(header.height);
    image->width = width;
    image->height = height;
    image->pixels.resize(size_t(width) * height);
    uint32_t* pixels = image->pixels.data();
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_BGR24, bytes.data() + header.offset,
                          (width * 3 + 3) / 4 * 4, SDL_PIXELFORMAT_ARGB8888, pixels,
                          width * 4) != 0) {
        return false;
    }
    for (int y = 0; !header.topDown && y < height / 2; ++y) {
        uint32_t* row = pixels + size_t(y) * width;
        std::swap_ranges(row, row + width, pixels + size_t(height - 1 - y) * width);
    }
    return true;
}

// Whether the bytes are a BMP that the decoder cannot refuse once its header is sound: rows
// of 24 or 32 bits stored uncompressed, all present. header gets its header.
bool DecodesWithoutFail(const std::vector<unsigned char>& bytes, BmpHeader* header) {
    int64_t pixels = 0;
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' &&
           BmpHeaderSound(bytes, &pixels) && ReadBmpHeader(bytes, header) &&
           header->compression == kBmpRgb && (header->bits == 24 || header->bits == 32);
}

// Decodes bytes of the type PictureType found into image.
bool DecodeOfType(const char* type, const std::vector<unsigned char>& bytes, Image* image) {
    if (std::strcmp(type, "PNG") == 0) {
        return DecodePng(bytes, image);
    }
    BmpHeader header;
    if (ReadBmpHeader(bytes, &header) && header.bits == 24 && header.compression == kBmpRgb) {
        return DecodeBmpRows(bytes, header, image);
    }
    return DecodeBmp(bytes, image);
}

} // namespace

int64_t PicturePixels(const std::vector<unsigned char>& bytes) {
    int64_t pixels = 0;
    PictureType(bytes, &pixels);
    return pixels;
}

bool PictureOverLimit(const std::vector<unsigned char>& bytes) {
    return PicturePixels(bytes) > kMaxPicturePixels;
}

bool DecodePicture(const std::vector<unsigned char>& bytes, uint32_t key, Picture* picture) {
    int64_t declared = 0;
    const char* type = PictureType(bytes, &declared);
    Image& image = picture->image;
    if (type == nullptr || !DecodeOfType(type, bytes, &image)) {
        image = Image{};
        return false;
    }
    KeyPixels(image.pixels.data(), image.pixels.size(), key);
    ClassifyAlpha(picture);
    return true;
}

void DecodeKeptFile(Picture* picture) {
    const std::vector<unsigned char> bytes = std::exchange(picture->file, {});
    // Its header was found sound at its load, so it decodes; were memory to fail, the
    // picture would be left empty and draw nothing.
    DecodePicture(bytes, picture->fileKey, picture);
}

bool SavePng(const Image& image, const std::string& hostPath) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * image.height) {
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
                           const_cast<uint32_t*>(image.pixels.data()), image.width, image.height,
                           32, image.width * 4, SDL_PIXELFORMAT_ARGB8888),
                       SDL_FreeSurface);
    if (surface == nullptr) {
        return false;
    }
    // Screens are opaque: write them without an alpha channel.
    bool opaque = true;
    for (const uint32_t pixel : image.pixels) {
        opaque = opaque && (pixel >> 24) == 0xFF;
    }
    if (opaque) {
        SurfacePtr rgb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0),
                       SDL_FreeSurface);
        return rgb != nullptr && IMG_SavePNG(rgb.get(), hostPath.c_str()) == 0;
    }
    return IMG_SavePNG(surface.get(), hostPath.c_str()) == 0;
}

} // namespace platform

int LoadGraph(const char* path) {
    int handle = -1;
    std::vector<unsigned char> bytes;
    platform::Picture picture;
    if (path != nullptr && ReadContentFile(path, &bytes)) {
        const std::string shownPath = platform::TracePath(path);
        const int64_t pixels = platform::PicturePixels(bytes);
        // The budget is asked before anything is decoded.
        if (pixels > platform::kMaxPicturePixels) {
            platform::ReportOverLimit(shownPath, std::to_string(platform::kMaxPicturePixels) +
                                                     " pixels in a picture");
        } else if (platform::TakeForFile(
                       &picture.held, size_t(pixels) * platform::kHeldBytesPerPixel, shownPath)) {
            // What cannot fail to decode is decoded when first drawn: a picture loaded for
            // a moment that never comes (a lighting the act does not use) costs its read.
            platform::BmpHeader header;
            if (platform::DecodesWithoutFail(bytes, &header)) {
                picture.image = platform::Image{int(header.width), int(header.height), {}};
                picture.file = std::move(bytes);
                picture.fileKey = platform::TransColor();
                handle = platform::AddPicture(std::move(picture));
            } else if (platform::DecodePicture(bytes, platform::TransColor(), &picture)) {
                handle = platform::AddPicture(std::move(picture));
            }
        }
    }
    if (platform::TraceEnabled("LoadGraph")) {
        platform::TraceCall("LoadGraph", platform::TraceArgs::array({platform::TracePath(path)}),
                            handle);
    }
    return handle;
}
