/*
 * Turns the bytes of a BMP, JPEG, PNG or DDS file into ARGB pixels plus an ImageSource.
 * DecodeImageFile reads the whole file and passes the bytes to DecodeImageBytes, which picks the
 * format from the leading bytes. PNG, JPEG and BMP headers are checked here before SDL_image
 * decodes them; DDS headers are read here, and their DXT blocks go to libsquish. Any failure
 * leaves the Image empty, and the colour key is made transparent only after a successful decode.
 */
#include "platform/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <squish.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// This is the colour key in ARGB order; only an exact match, full alpha included, is cleared.
constexpr uint32_t kColourKey = 0xFF00FF64u;
// Nothing of ours comes near this; it only keeps a damaged file from being read whole.
constexpr long kMaxFileSize = 320L * 1024 * 1024;

uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// Zero is refused, as well as anything past kMaxImageSide.
bool SideFits(uint64_t side) { return side >= 1 && side <= kMaxImageSide; }

void ApplyColourKey(Image& image) {
    for (uint32_t& p : image.argb) {
        if (p == kColourKey) p = 0;
    }
}

// ---- the headers of the formats SDL_image decodes; checked before it sees the data ----

enum class Kind { Unknown, Png, Jpeg, Bmp, Dds };

// The format is judged by its signature alone: any data starting with "BM" takes the BMP path, and
// unrecognised data fails.
Kind Recognise(const uint8_t* d, std::size_t n) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && std::memcmp(d, png, 8) == 0) return Kind::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Kind::Jpeg;
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return Kind::Bmp;
    if (n >= 4 && std::memcmp(d, "DDS ", 4) == 0) return Kind::Dds;
    return Kind::Unknown;
}

// A PNG needs at least 33 bytes: 8 of signature, 8 of chunk length and type, 13 of IHDR data and 4
// of CRC. The first chunk must be IHDR, with the width at 16 and the height at 20.
bool CheckPng(const uint8_t* d, std::size_t n) {
    if (n < 33 || Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    return SideFits(Be32(d + 16)) && SideFits(Be32(d + 20));
}

// Start-of-frame markers run from C0 to CF, except C4, C8 and CC, which carry no frame header.
bool IsFrameMarker(uint8_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the marker segments up to the first scan; a file without an end-of-image marker after
// its scan data was cut short.
bool CheckJpeg(const uint8_t* d, std::size_t n) {
    // The start-of-image marker at offset 0 was already matched by Recognise.
    std::size_t p = 2;
    bool frame = false;
    while (p + 2 <= n) {
        if (d[p] != 0xFF) return false;
        const uint8_t marker = d[p + 1];
        if (marker == 0xFF) {
            ++p;
            continue;
        }
        p += 2;
        // These markers have no length field: start of image, TEM and the restart markers.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || p + 2 > n) return false;
        const std::size_t length = Be16(d + p);
        // The length counts its own two bytes and must fit in what is left of the data.
        if (length < 2 || length > n - p) return false;
        if (IsFrameMarker(marker)) {
            // A frame header holds the precision at p+2, the height at p+3 and the width at p+5; a
            // length of 7 covers those bytes.
            if (length < 7 || !SideFits(Be16(d + p + 3)) || !SideFits(Be16(d + p + 5))) {
                return false;
            }
            frame = true;
        }
        if (marker == 0xDA) {
            if (!frame) return false;
            // A scan needs a frame before it. The scan data itself is only searched for an
            // end-of-image marker, not checked.
            for (std::size_t q = p + length; q + 1 < n; ++q) {
                if (d[q] == 0xFF && d[q + 1] == 0xD9) return true;
            }
            return false;
        }
        p += length;
    }
    return false;
}

// The 14-byte file header holds the pixel-data offset at 10, and the info header starts at 14 with
// its own size. Fewer than 26 bytes cannot hold even the 12-byte core header.
bool CheckBmp(const uint8_t* d, std::size_t n) {
    if (n < 26) return false;
    const uint64_t dataOffset = Le32(d + 10);
    const uint32_t headerSize = Le32(d + 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    // The core header has a 16-bit width, height and bit count, and no compression field.
    if (headerSize == 12) {
        width = Le16(d + 18);
        height = Le16(d + 20);
        bits = Le16(d + 24);
    } else if (headerSize >= 40 && n >= 34) {
        width = static_cast<int32_t>(Le32(d + 18));
        height = static_cast<int32_t>(Le32(d + 22));
        bits = Le16(d + 28);
        compression = Le32(d + 30);
    } else {
        return false;
    }
    // A negative height marks rows stored top-down; only its size matters here.
    if (height < 0) height = -height;
    if (width < 1 || !SideFits(static_cast<uint64_t>(width)) ||
        !SideFits(static_cast<uint64_t>(height))) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (dataOffset > n) return false;
    if (compression == 1 || compression == 2) return true;  // run lengths: the loader bounds them
    if (compression != 0 && compression != 3 && compression != 6) return false;
    // Rows are padded to 4 bytes. For example, 24 bits times 10 pixels is 240 bits, and
    // (240+31)/32*4 gives 32 bytes; all rows must fit after the data offset.
    const uint64_t rowBytes =
        (static_cast<uint64_t>(bits) * static_cast<uint64_t>(width) + 31) / 32 * 4;
    return dataOffset + rowBytes * static_cast<uint64_t>(height) <= n;
}

// SDL takes the length as an int, and kMaxFileSize keeps n inside that range. Kind::Dds reaches no
// loader here and fails.
bool DecodeWithSdl(Kind kind, const uint8_t* d, std::size_t n, Image& out, ImageSource* source) {
    SDL_RWops* rw = SDL_RWFromConstMem(d, static_cast<int>(n));
    if (!rw) return false;
    SDL_Surface* loaded = nullptr;
    switch (kind) {
        case Kind::Png: loaded = IMG_LoadPNG_RW(rw); break;
        case Kind::Jpeg: loaded = IMG_LoadJPG_RW(rw); break;
        case Kind::Bmp: loaded = IMG_LoadBMP_RW(rw); break;
        default: break;
    }
    SDL_RWclose(rw);
    if (!loaded) return false;
    // Alpha is read before conversion, since the ARGB8888 copy always has an alpha mask.
    const bool alpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    // Pixels are copied row by row because the surface's pitch may be wider than width times 4.
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch;
        std::memcpy(&out.argb[static_cast<std::size_t>(y) * argb->w], row,
                    static_cast<std::size_t>(argb->w) * 4);
    }
    SDL_FreeSurface(argb);
    if (source) {
        source->width = static_cast<uint32_t>(out.width);
        source->height = static_cast<uint32_t>(out.height);
        source->format =
            alpha ? FormatA8R8G8B8 : (kind == Kind::Bmp ? FormatX8R8G8B8 : FormatR8G8B8);
    }
    return true;
}

// ---- DDS: our own header reader; libsquish decodes the DXT blocks ----

constexpr uint32_t kDdsHeaderSize = 128;
// These are the DDS pixel-format flags for alpha, FourCC and RGB, and the header flag that marks
// the mip count as valid.
constexpr uint32_t kPixelFormatAlpha = 0x1;
constexpr uint32_t kPixelFormatFourCc = 0x4;
constexpr uint32_t kPixelFormatRgb = 0x40;
constexpr uint32_t kFlagMipCount = 0x20000;

// One channel of an uncompressed pixel, widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // shift is the position of the lowest set bit and max is the mask shifted down. Get scales a
    // field to 0..255: for mask 0xF800 (shift 11, max 31), a field of 16 gives 16*255/31 = 131 and
    // a field of 31 gives 255. An empty mask returns absent before any division.
    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        max = m >> shift;
    }
    uint32_t Get(uint32_t pixel, uint32_t absent) const {
        if (!mask) return absent;
        return ((pixel & mask) >> shift) * 255 / max;
    }
};

// Masks must be runs of ones: anything else is no pixel format.
bool ContiguousMask(uint32_t m) {
    // Once the trailing zeros are dropped, a run of ones shares no bit with itself plus one. For
    // 0xF0 this gives 0xF, and 0xF & 0x10 is 0; for 0xB, 0xB & 0xC is 8, so it is refused. Zero
    // counts as a run.
    if (!m) return true;
    while (!(m & 1)) m >>= 1;
    return (m & (m + 1)) == 0;
}

// Returns 0 for a 16-bit layout whose red mask matches none of the listed ones.
uint32_t UncompressedFormat(uint32_t bits, uint32_t r, uint32_t a) {
    if (bits == 32) return a ? FormatA8R8G8B8 : FormatX8R8G8B8;
    if (bits == 24) return FormatR8G8B8;
    if (r == 0xF800) return FormatR5G6B5;
    if (r == 0x7C00) return a ? FormatA1R5G5B5 : FormatX1R5G5B5;
    if (r == 0x0F00) return FormatA4R4G4B4;
    return 0;
}

// The size fields at 4 and 76 must read 124 and 32. Only the first surface after the 128-byte
// header is decoded, whatever the mip count says.
bool DecodeDds(const uint8_t* d, std::size_t n, Image& out, ImageSource* source) {
    if (n < kDdsHeaderSize || Le32(d + 4) != 124 || Le32(d + 76) != 32) return false;
    const uint32_t flags = Le32(d + 8);
    const uint32_t height = Le32(d + 12);
    const uint32_t width = Le32(d + 16);
    if (!SideFits(width) || !SideFits(height)) return false;
    const uint32_t pfFlags = Le32(d + 80);
    const uint32_t fourCc = Le32(d + 84);
    const uint8_t* data = d + kDdsHeaderSize;
    const uint64_t available = n - kDdsHeaderSize;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    uint32_t format = 0;

    if (pfFlags & kPixelFormatFourCc) {
        int squishFlags = 0;
        uint64_t blockBytes = 16;
        if (fourCc == FormatDxt1) {
            squishFlags = squish::kDxt1;
            blockBytes = 8;
        } else if (fourCc == FormatDxt3) {
            squishFlags = squish::kDxt3;
        } else if (fourCc == FormatDxt5) {
            squishFlags = squish::kDxt5;
        } else {
            return false;
        }
        // There is one block per 4 by 4 pixels, rounded up: 10 by 6 in DXT1 is 3 times 2 blocks
        // times 8, or 48 bytes. This is checked before libsquish reads the data.
        const uint64_t needed = ((width + 3ull) / 4) * ((height + 3ull) / 4) * blockBytes;
        if (needed > available) return false;
        std::vector<uint8_t> rgba(pixels * 4);
        squish::DecompressImage(rgba.data(), static_cast<int>(width), static_cast<int>(height),
                                data, squishFlags);
        out.argb.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = &rgba[i * 4];
            out.argb[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                          static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
        format = fourCc;
    } else if (pfFlags & kPixelFormatRgb) {
        const uint32_t bits = Le32(d + 88);
        if (bits != 16 && bits != 24 && bits != 32) return false;
        // The alpha mask is read only when the alpha flag is set; otherwise it counts as absent.
        const uint32_t masks[4] = {Le32(d + 92), Le32(d + 96), Le32(d + 100),
                                   (pfFlags & kPixelFormatAlpha) ? Le32(d + 104) : 0u};
        for (uint32_t m : masks) {
            // For 16 and 24 bits a mask may not reach past the bytes of a pixel. The test is
            // skipped at 32 bits, where the shift would not be defined.
            if (!ContiguousMask(m) || (bits < 32 && (m >> bits) != 0)) return false;
        }
        const uint32_t bytesPerPixel = bits / 8;
        // Rows are packed; the header's pitch field is not trusted.
        const uint64_t rowBytes = static_cast<uint64_t>(width) * bytesPerPixel;
        if (rowBytes * height > available) return false;
        const Channel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
        out.argb.resize(pixels);
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* row = data + rowBytes * y;
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = row + static_cast<std::size_t>(x) * bytesPerPixel;
                uint32_t v = p[0] | static_cast<uint32_t>(p[1]) << 8;
                if (bytesPerPixel >= 3) v |= static_cast<uint32_t>(p[2]) << 16;
                if (bytesPerPixel == 4) v |= static_cast<uint32_t>(p[3]) << 24;
                out.argb[static_cast<std::size_t>(y) * width + x] =
                    a.Get(v, 255) << 24 | r.Get(v, 0) << 16 | g.Get(v, 0) << 8 | b.Get(v, 0);
            }
        }
        format = UncompressedFormat(bits, masks[0], masks[3]);
    } else {
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    if (source) {
        source->width = width;
        source->height = height;
        source->mipLevels = (flags & kFlagMipCount) && Le32(d + 28) > 0 ? Le32(d + 28) : 1;
        source->format = format;
    }
    return true;
}

}  // namespace

// out is cleared first, and the source info is built in a local copy. On failure, out is empty and
// *source keeps its old contents.
bool DecodeImageBytes(const uint8_t* data, std::size_t size, Image& out, ImageSource* source) {
    out = Image();
    if (!data || size == 0 || size > static_cast<std::size_t>(kMaxFileSize)) return false;
    ImageSource info;
    bool ok = false;
    const Kind kind = Recognise(data, size);
    switch (kind) {
        case Kind::Png:
            ok = CheckPng(data, size) && DecodeWithSdl(kind, data, size, out, &info);
            break;
        case Kind::Jpeg:
            ok = CheckJpeg(data, size) && DecodeWithSdl(kind, data, size, out, &info);
            break;
        case Kind::Bmp:
            ok = CheckBmp(data, size) && DecodeWithSdl(kind, data, size, out, &info);
            break;
        case Kind::Dds: ok = DecodeDds(data, size, out, &info); break;
        case Kind::Unknown: break;
    }
    // A decoder that succeeds with a zero size still counts as a failure.
    if (!ok || out.width <= 0 || out.height <= 0) {
        out = Image();
        return false;
    }
    ApplyColourKey(out);
    if (source) *source = info;
    return true;
}

// Reads the whole file at once. An empty or oversized file, a failed seek or a short read leaves
// bytes empty, so DecodeImageBytes fails and out stays empty.
bool DecodeImageFile(const std::string& path, Image& out, ImageSource* source) {
    out = Image();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0 && size <= kMaxFileSize && std::fseek(f, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        }
    }
    std::fclose(f);
    return DecodeImageBytes(bytes.data(), bytes.size(), out, source);
}
