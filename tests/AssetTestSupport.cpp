/*
 * Builds asset files for tests, in memory or on disk: PNG, JPEG and BMP images made from ARGB
 * pixel arrays through SDL, DDS textures in compressed and uncompressed kinds, an uncompressed
 * cabinet archive and its scrambled form, and a small module file. All binary output is
 * little-endian, written by the Put helpers (which append) and the Set helpers (which overwrite in
 * place). Pixel arrays are row-major with width times height entries, as SolidPixels makes them.
 * RunPbxpack runs an external packing tool given at build time and reports its exit status.
 */
#include "AssetTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <squish.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "TestSupport.h"
#include "assets/Archive.h"

namespace {

// Creates the directories above the file so the image writers can save into new test folders; a
// path without a slash needs none.
void MakeParent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) MakeDirs(path.substr(0, slash));
}

// Copies one row at a time because the surface's pitch can be wider than w*4 bytes; argb must hold
// at least w*h pixels. Returns null when SDL cannot make the surface.
SDL_Surface* SurfaceOf(int w, int h, const std::vector<uint32_t>& argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    &argb[static_cast<std::size_t>(y) * w], static_cast<std::size_t>(w) * 4);
    }
    return s;
}

// Appends the low byte first, so 0x1234 adds 0x34 and then 0x12.
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// Overwrites two bytes in place; the string must already reach index at+1.
void Set16(std::string& s, std::size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void Set32(std::string& s, std::size_t at, uint32_t v) {
    Set16(s, at, static_cast<uint16_t>(v & 0xFFFF));
    Set16(s, at + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::vector<uint32_t> SolidPixels(int w, int h, uint32_t argb) {
    return std::vector<uint32_t>(static_cast<std::size_t>(w) * h, argb);
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
    MakeParent(path);
    SDL_Surface* s = SurfaceOf(w, h, argb);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    // SDL_FreeSurface accepts a null surface, so the failure paths need no extra branch.
    SDL_FreeSurface(s);
    return ok;
}

bool WriteJpeg(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
    MakeParent(path);
    SDL_Surface* s = SurfaceOf(w, h, argb);
    const bool ok = s && IMG_SaveJPG(s, path.c_str(), 95) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool WriteBmp(const std::string& path, int w, int h, const std::vector<uint32_t>& argb) {
    MakeParent(path);
    SDL_Surface* s = SurfaceOf(w, h, argb);
    // Converting to 24-bit RGB before saving drops the alpha channel.
    SDL_Surface* rgb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    const bool ok = rgb && SDL_SaveBMP(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    return ok;
}

// Returns the magic, a 124-byte header and the pixel data; w and h must match argb's size.
std::string DdsBytes(DdsKind kind, int w, int h, const std::vector<uint32_t>& argb) {
    std::string out = "DDS ";
    std::string header(124, '\0');
    Set32(header, 0, 124);
    Set32(header, 4, 0x1007);  // caps, height, width, pixel format
    Set32(header, 8, static_cast<uint32_t>(h));
    Set32(header, 12, static_cast<uint32_t>(w));
    Set32(header, 72, 32);  // pixel format size
    std::string data;
    if (kind == DdsKind::Dxt1 || kind == DdsKind::Dxt3 || kind == DdsKind::Dxt5) {
        const int flags = kind == DdsKind::Dxt1   ? squish::kDxt1
                          : kind == DdsKind::Dxt3 ? squish::kDxt3
                                                  : squish::kDxt5;
        // squish takes bytes in R, G, B, A order, so each ARGB word is split and its top byte is
        // moved last.
        std::vector<uint8_t> rgba(argb.size() * 4);
        for (std::size_t i = 0; i < argb.size(); ++i) {
            rgba[i * 4] = static_cast<uint8_t>(argb[i] >> 16);
            rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
            rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
            rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
        }
        data.resize(static_cast<std::size_t>(squish::GetStorageRequirements(w, h, flags)));
        squish::CompressImage(rgba.data(), w, h, &data[0], flags);
        Set32(header, 76, 0x4);  // four-character code
        const char* code = kind == DdsKind::Dxt1 ? "DXT1" : kind == DdsKind::Dxt3 ? "DXT3" : "DXT5";
        header.replace(80, 4, code, 4);
    } else {
        const int bits = kind == DdsKind::Argb32 ? 32 : kind == DdsKind::Rgb24 ? 24 : 16;
        Set32(header, 76, kind == DdsKind::Argb32 ? 0x41 : 0x40);
        Set32(header, 84, static_cast<uint32_t>(bits));
        if (kind == DdsKind::Rgb565) {
            Set32(header, 88, 0xF800);
            Set32(header, 92, 0x07E0);
            Set32(header, 96, 0x001F);
        } else {
            Set32(header, 88, 0x00FF0000);
            Set32(header, 92, 0x0000FF00);
            Set32(header, 96, 0x000000FF);
            if (kind == DdsKind::Argb32) Set32(header, 100, 0xFF000000u);
        }
        for (uint32_t p : argb) {
            if (kind == DdsKind::Rgb565) {
                const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Keeps the top 5, 6 and 5 bits of red, green and blue: opaque red 0xFFFF0000
                // becomes 0xF800.
                Put16(data, static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)));
            } else {
                // Writes the low byte first: Rgb24 keeps the blue, green and red bytes and drops
                // alpha, while Argb32 keeps all four.
                for (int byte = 0; byte < bits / 8; ++byte)
                    data += static_cast<char>((p >> (8 * byte)) & 0xFF);
            }
        }
    }
    return out + header + data;
}

// Builds an uncompressed cabinet with one folder holding every member's bytes back to back, so
// each file entry's offset is the sum of the sizes before it.
std::string StoredCabinet(const std::vector<CabMember>& members) {
    std::string files;
    uint32_t offset = 0;
    for (const CabMember& m : members) {
        Put32(files, static_cast<uint32_t>(m.data.size()));
        Put32(files, offset);
        Put16(files, 0);
        Put16(files, m.date);
        Put16(files, m.time);
        Put16(files, m.attributes);
        files += m.name;
        files += '\0';
        offset += static_cast<uint32_t>(m.data.size());
    }
    std::string all;
    for (const CabMember& m : members) all += m.data;
    std::string blocks;
    uint16_t blockCount = 0;
    // Splits the data into blocks of at most 32768 bytes, so 40000 bytes give 32768 and 7232; an
    // empty archive still gets one empty block, and the break then ends the loop.
    for (std::size_t at = 0; at < all.size() || blockCount == 0; at += 32768) {
        const std::string part = all.substr(at, 32768);
        Put32(blocks, 0);  // no checksum
        Put16(blocks, static_cast<uint16_t>(part.size()));
        Put16(blocks, static_cast<uint16_t>(part.size()));
        blocks += part;
        ++blockCount;
        if (all.empty()) break;
    }
    // The fixed header is 36 bytes and the single folder entry after it is 8, so the file entries
    // start at 44.
    const uint32_t headerSize = 36 + 8;
    const uint32_t dataStart = headerSize + static_cast<uint32_t>(files.size());
    std::string cab = "MSCF";
    Put32(cab, 0);
    Put32(cab, dataStart + static_cast<uint32_t>(blocks.size()));
    Put32(cab, 0);
    Put32(cab, headerSize);  // first file entry
    Put32(cab, 0);
    cab += '\x03';
    cab += '\x01';
    Put16(cab, 1);  // folders
    Put16(cab, static_cast<uint16_t>(members.size()));
    Put16(cab, 0);  // flags
    Put16(cab, 0);  // set id
    Put16(cab, 0);  // cabinet number
    Put32(cab, dataStart);
    Put16(cab, blockCount);
    Put16(cab, 0);  // stored
    return cab + files + blocks;
}

// Takes the cabinet by value and overwrites its first four bytes before scrambling all of it with
// the key; the key must be null-terminated because its length comes from strlen.
std::string ScrambledArchive(std::string cabinet, const char* key) {
    if (cabinet.size() >= 4) cabinet.replace(0, 4, "XXXX");
    ScrambleArchiveBytes(reinterpret_cast<uint8_t*>(&cabinet[0]), cabinet.size(), 0, key,
                         std::strlen(key));
    return cabinet;
}

// Quotes the tool path and each argument and discards all output. Returns the tool's exit code, -2
// when it did not exit normally, and -1 when no tool was set at build time.
int RunPbxpack(const std::vector<std::string>& args) {
#ifdef SM_PBXPACK
    std::string command = "'" SM_PBXPACK "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
#else
    (void)args;
    return -1;
#endif
}

// Builds a 96-byte header, then an order list, two pointer words, an instrument, its sample and
// one pattern. The pointers hold offsets divided by 16, which is why each part is aligned to 16.
std::string MinimalModule() {
    std::string s(0x60, '\0');
    s.replace(0, 4, "test");
    s[0x1C] = 0x1A;
    s[0x1D] = 16;
    Set16(s, 0x20, 2);  // orders
    Set16(s, 0x22, 1);  // instruments
    Set16(s, 0x24, 1);  // patterns
    Set16(s, 0x28, 0x1320);
    Set16(s, 0x2A, 2);  // unsigned samples
    s.replace(0x2C, 4, "SCRM");
    s[0x30] = 64;
    s[0x31] = 6;
    s[0x32] = 125;
    s[0x33] = static_cast<char>(0xB0);
    // The first eight channels get the numbers 0 to 7 and the rest get 255.
    for (int c = 0; c < 32; ++c) s[0x40 + c] = static_cast<char>(c < 8 ? c : 255);
    s += '\0';
    s += static_cast<char>(255);
    // The pointer words are reserved here and filled in at the end, once the offsets are known.
    const std::size_t instrumentPointer = s.size();
    s += std::string(2, '\0');
    const std::size_t patternPointer = s.size();
    s += std::string(2, '\0');
    auto align = [&] { s.resize((s.size() + 15) / 16 * 16, '\0'); };
    align();
    const std::size_t instrument = s.size();
    s += std::string(0x50, '\0');
    s[instrument] = 1;
    align();
    const std::size_t sample = s.size();
    // The 256 sample bytes are all 128, the middle of the unsigned 8-bit range.
    s += std::string(256, static_cast<char>(128));
    Set16(s, instrument + 14, static_cast<uint16_t>(sample / 16));
    Set32(s, instrument + 16, 256);
    s[instrument + 28] = 64;
    Set32(s, instrument + 32, 8363);
    s.replace(instrument + 0x4C, 4, "SCRS");
    align();
    const std::size_t pattern = s.size();
    // The pattern's length word counts itself: 2 bytes plus 64 zero bytes make 66.
    Put16(s, 66);
    s += std::string(64, '\0');
    // Traced: the header is 96 bytes, the orders end at 98 and the pointers at 102, which aligns
    // to 112. So the instrument pointer is 7, the sample at 192 gives 12 and the pattern at 448
    // gives 28.
    Set16(s, instrumentPointer, static_cast<uint16_t>(instrument / 16));
    Set16(s, patternPointer, static_cast<uint16_t>(pattern / 16));
    return s;
}
