// Pictures on any bytes: decoded as BMP or PNG by content, with and without a colour key.
// A picture that is taken has a size within the limit and exactly its pixels, and can be
// loaded and drawn.
#include "fuzz_support.h"

#include "platform/graphics.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartHeadless();
    const std::vector<unsigned char> bytes(data, data + size);
    for (const uint32_t key : {0x000000u, 0xFF00FFu}) {
        platform::Picture picture;
        if (!platform::DecodePicture(bytes, key, &picture)) {
            return 0;
        }
        const platform::Image& image = picture.image;
        FuzzCheck(image.width > 0 && image.height > 0 && image.width <= platform::kMaxPictureSide &&
                      image.height <= platform::kMaxPictureSide,
                  "a picture's sides are within the limit");
        FuzzCheck(image.pixels.size() == size_t(image.width) * image.height,
                  "a picture holds its pixels");
    }
    WriteFuzzFile("picture.bmp", FuzzBytes(data, size));
    const int handle = LoadGraph(".\\picture.bmp");
    FuzzCheck(handle != -1, "a picture that decodes loads");
    DrawGraph(0, 0, handle, TRUE);
    DrawRotaGraph(320, 240, 0.5, 1.0, handle, TRUE, TRUE);
    DeleteGraph(handle);
    return 0;
}
