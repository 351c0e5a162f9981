// Pictures in and out: BMP and PNG files decoded into pictures with their colour key, and
// images written as PNG files.
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace platform {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The end chunk's type and checksum.
constexpr unsigned char kPngEnd[8] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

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

// Whether a BMP header describes a picture this file can hold. The decoder fills rows
// that the file lacks instead of failing, so a cut-short file is caught here: rows stored
// uncompressed must all be present. Compressed rows are checked by the decoder. pixels gets
// the pixel count the header declares.
bool BmpHeaderSound(const std::vector<unsigned char>& bytes, int64_t* pixels) {
    if (bytes.size() < 26) {
        return false;
    }
    const uint32_t offset = ReadLittle32(&bytes[10]);
    const uint32_t headerSize = ReadLittle32(&bytes[14]);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    if (headerSize == 12) {
        width = ReadLittle16(&bytes[18]);
        height = ReadLittle16(&bytes[20]);
        bits = ReadLittle16(&bytes[24]);
    } else if (headerSize >= 40 && bytes.size() >= 34) {
        width = int32_t(ReadLittle32(&bytes[18]));
        height = int32_t(ReadLittle32(&bytes[22]));
        height = height < 0 ? -height : height; // negative: rows stored top to bottom
        bits = ReadLittle16(&bytes[28]);
        compression = ReadLittle32(&bytes[30]);
    } else {
        return false;
    }
    constexpr uint32_t kRgb = 0;
    constexpr uint32_t kRle8 = 1;
    constexpr uint32_t kRle4 = 2;
    constexpr uint32_t kBitFields = 3;
    if (!SizeAllowed(width, height, pixels) || compression > kBitFields) {
        return false;
    }
    if (compression == kRle8 || compression == kRle4) {
        return true;
    }
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    return compression == kRgb || compression == kBitFields
               ? int64_t(offset) + rowBytes * height <= int64_t(bytes.size())
               : false;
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
        // The decoder stops after the image data, so a file cut short in its last chunk
        // would pass unnoticed: the end chunk must be there.
        const bool whole = std::search(bytes.begin() + 8, bytes.end(), std::begin(kPngEnd),
                                       std::end(kPngEnd)) != bytes.end();
        const bool allowed = SizeAllowed(ReadBig32(&bytes[16]), ReadBig32(&bytes[20]), pixels);
        return whole && allowed ? "PNG" : nullptr;
    }
    return nullptr;
}

// Copies a row of width ARGB pixels, the colour key's given alpha 0. Written without
// branches, so that the loop runs on vectors.
PIXEL_LOOPS void KeyRow(const unsigned char* row, int width, uint32_t key, uint32_t* out) {
    std::memcpy(out, row, size_t(width) * sizeof *out);
    for (int x = 0; x < width; ++x) {
        const uint32_t colour = out[x] & 0xFFFFFF;
        out[x] = colour == key ? colour : out[x];
    }
}

} // namespace

bool PictureOverLimit(const std::vector<unsigned char>& bytes) {
    int64_t pixels = 0;
    PictureType(bytes, &pixels);
    return pixels > kMaxPicturePixels;
}

bool DecodePicture(const std::vector<unsigned char>& bytes, uint32_t key, Picture* picture) {
    int64_t declared = 0;
    const char* type = PictureType(bytes, &declared);
    if (type == nullptr) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (stream == nullptr) {
        return false;
    }
    SurfacePtr decoded(IMG_LoadTyped_RW(stream, 1, type), SDL_FreeSurface);
    if (decoded == nullptr) {
        return false;
    }
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                      SDL_FreeSurface);
    if (pixels == nullptr || pixels->w <= 0 || pixels->h <= 0) {
        return false;
    }
    Image& image = picture->image;
    image.width = pixels->w;
    image.height = pixels->h;
    image.pixels.resize(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(pixels->pixels) + size_t(y) * pixels->pitch;
        KeyRow(row, image.width, key, image.pixels.data() + size_t(y) * image.width);
    }
    ClassifyAlpha(picture);
    return true;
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
        if (platform::PictureOverLimit(bytes)) {
            platform::ReportOverLimit(platform::TracePath(path),
                                      std::to_string(platform::kMaxPicturePixels) +
                                          " pixels in a picture");
        } else if (platform::DecodePicture(bytes, platform::TransColor(), &picture)) {
            handle = platform::AddPicture(std::move(picture));
        }
    }
    if (platform::TraceEnabled("LoadGraph")) {
        platform::TraceCall("LoadGraph", platform::TraceArgs::array({platform::TracePath(path)}),
                            handle);
    }
    return handle;
}
