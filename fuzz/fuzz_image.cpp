// Image files: decoded as the texture store decodes them (BMP, PNG, JPEG, DDS) and made into a
// texture; a picture that decodes must be whole and keep the colour key out.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/ImageDecode.h"
#include "platform/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScope scope;
    FuzzWriteFile("picture.vmg", data, size);
    Image image;
    ImageSource source;
    if (!DecodeImageFile("picture.vmg", image, &source)) {
        if (image.width != 0 || image.height != 0 || !image.argb.empty()) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 ||
        static_cast<uint32_t>(image.width) > kMaxImageSide ||
        static_cast<uint32_t>(image.height) > kMaxImageSide ||
        image.argb.size() != static_cast<std::size_t>(image.width) * image.height ||
        source.width != static_cast<uint32_t>(image.width) ||
        source.height != static_cast<uint32_t>(image.height)) {
        std::abort();
    }
    for (uint32_t pixel : image.argb) {
        if (pixel == 0xFF00FF64u) std::abort();
    }
    PlatformTexture* texture = Sys->CreateTexture(std::move(image), "picture.vmg");
    Sys->ReleaseTexture(texture);
    return 0;
}
