#pragma once
// Decoding image files into ARGB pixels for textures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Platform.h"

// What the file itself says about the picture, as the texture store records it.
struct ImageSource {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t mipLevels = 1;
    uint32_t format = 0;  // one of the ImageFormat codes
};

// Pixel formats of the source files, numbered like the graphics toolkit the content was
// first made for, so that logs and tools agree.
enum ImageFormat : uint32_t {
    FormatR8G8B8 = 20,
    FormatA8R8G8B8 = 21,
    FormatX8R8G8B8 = 22,
    FormatR5G6B5 = 23,
    FormatX1R5G5B5 = 24,
    FormatA1R5G5B5 = 25,
    FormatA4R4G4B4 = 26,
    FormatDxt1 = 0x31545844,  // "DXT1"
    FormatDxt3 = 0x33545844,  // "DXT3"
    FormatDxt5 = 0x35545844,  // "DXT5"
};

// Pictures larger than this on a side are refused: no texture of the game comes near it, and
// a header claiming more is damaged or hostile.
constexpr uint32_t kMaxImageSide = 8192;

// Decodes a BMP, JPEG, PNG or DDS (uncompressed, DXT1, DXT3, DXT5) image, recognised by its
// content, and turns the colour key (opaque red 0, green 255, blue 100) into transparent
// black. An image whose header is damaged, claims absurd dimensions or promises more data than
// the file holds is refused. False on failure.
bool DecodeImageFile(const std::string& path, Image& out, ImageSource* source = nullptr);
bool DecodeImageBytes(const uint8_t* data, std::size_t size, Image& out,
                      ImageSource* source = nullptr);
