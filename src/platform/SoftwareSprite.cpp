/*
 * Encodes ARGB pictures as lists of runs per row and draws them into canvases in memory. The
 * constructor splits each row by alpha class, writes a header word per run plus the pixels of
 * non-transparent runs, and records where each row starts in rows_. Draw and Decode walk those
 * same runs, so both rely on each row's run lengths summing to the width. Draw clips the cell to
 * the picture and the canvas, then copies, blends or modulates the stored pixels. ScaleNearest
 * stands apart and resamples one canvas into an area of another.
 */
#include "platform/SoftwareSprite.h"

#include <algorithm>
#include <cstring>

namespace {

// A run's header word: its kind in the top two bits, its length in pixels below.
constexpr uint32_t kSkip = 0;
constexpr uint32_t kOpaqueRun = 1;
constexpr uint32_t kBlendRun = 2;
// The low 30 bits hold the length; the kind is read back with head >> 30.
constexpr uint32_t kLengthMask = 0x3FFFFFFFu;

// Alpha alone decides the kind: 0 skips, 255 is opaque, 1 to 254 blends. The colour bits of a
// fully transparent pixel are not stored.
uint32_t KindOf(uint32_t pixel) {
    const uint32_t a = pixel >> 24;
    return a == 0 ? kSkip : a == 255 ? kOpaqueRun : kBlendRun;
}

// Straight alpha over the picture, as SDL's per-pixel alpha blitter does it: red and blue
// in one multiply, green in another. The picture itself stays opaque.
inline uint32_t Blend(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    uint32_t s1 = s & 0xFF00FFu;
    uint32_t d1 = d & 0xFF00FFu;
    // Red and blue lie 16 bits apart, so one multiply by alpha handles both, and the 0xFF00FF mask
    // drops the spill between them. Example: a = 128, source red 200, destination red 100 gives
    // 100 + (100 * 128 >> 8) = 150.
    d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xFF00FFu;
    s &= 0xFF00u;
    d &= 0xFF00u;
    d = (d + ((s - d) * a >> 8)) & 0xFF00u;
    // The blended pixel is always given alpha 255.
    return d1 | d | 0xFF000000u;
}

// A draw whose colour is not plain white: the colour multiplies the pixel, its alpha fades
// it, then it is blended, as SDL's modulating blitter does it.
struct Modulation {
    uint32_t r, g, b, a;
    // False when the colour's RGB is exactly white, which skips the per-channel multiply; the
    // colour's alpha can still fade the pixel.
    bool colour;

    explicit Modulation(uint32_t argb)
        : r((argb >> 16) & 0xFF), g((argb >> 8) & 0xFF), b(argb & 0xFF), a(argb >> 24),
          colour((argb & 0xFFFFFFu) != 0xFFFFFFu) {}

    // Multiplies the source by the colour, fades its alpha by the colour's alpha, premultiplies
    // and adds (255 - sa) / 255 of the destination. Example: source alpha 255 and colour alpha 128
    // give sa = 128, red 200 becomes 100, and 127/255 of the destination stays.
    uint32_t Apply(uint32_t s, uint32_t d) const {
        uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF, sa = s >> 24;
        if (colour) {
            sr = sr * r / 255;
            sg = sg * g / 255;
            sb = sb * b / 255;
        }
        sa = sa * a / 255;
        // At sa = 255 the premultiply would change nothing, so it is skipped.
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        const uint32_t dr = sr + (255 - sa) * ((d >> 16) & 0xFF) / 255;
        const uint32_t dg = sg + (255 - sa) * ((d >> 8) & 0xFF) / 255;
        const uint32_t db = sb + (255 - sa) * (d & 0xFF) / 255;
        return 0xFF000000u | (dr << 16) | (dg << 8) | db;
    }
};

}  // namespace

// Negative sizes become 0, which yields an empty sprite that still reports Opaque().
SoftwareSprite::SoftwareSprite(const uint32_t* argb, int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
    rows_.reserve(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        // The offset is taken before the row's runs are appended, so it points at the row's first
        // header; runs never cross rows.
        rows_.push_back(static_cast<uint32_t>(data_.size()));
        const uint32_t* row = argb + static_cast<std::size_t>(y) * width_;
        int x = 0;
        while (x < width_) {
            const uint32_t kind = KindOf(row[x]);
            int end = x + 1;
            while (end < width_ && KindOf(row[end]) == kind) ++end;
            // Example: a row of 3 transparent then 2 opaque pixels gives the words 3, then 1 << 30
            // | 2, then the two pixels.
            data_.push_back(kind << 30 | static_cast<uint32_t>(end - x));
            if (kind != kSkip) data_.insert(data_.end(), row + x, row + end);
            // A single transparent or blended run anywhere clears opaque_ for the whole sprite.
            if (kind != kOpaqueRun) opaque_ = false;
            x = end;
        }
    }
    data_.shrink_to_fit();
}

void SoftwareSprite::Draw(const Canvas& canvas, const Rect& cell, int x, int y,
                          uint32_t colour) const {
    // With colour alpha 0, Apply returns the destination unchanged, so the draw is skipped.
    if ((colour >> 24) == 0) return;
    // The cell, cut to the picture and then to the canvas.
    int sx0 = std::max(cell.left, 0), sy0 = std::max(cell.top, 0);
    int sx1 = std::min(cell.right, width_), sy1 = std::min(cell.bottom, height_);
    // Pulling the source start inward moves the destination by the same amount; cell.left = -5
    // makes sx0 0 and adds 5 to x.
    x += sx0 - cell.left;
    y += sy0 - cell.top;
    if (x < 0) {
        sx0 -= x;
        x = 0;
    }
    if (y < 0) {
        sy0 -= y;
        y = 0;
    }
    // Source columns that would fall past the canvas's right or bottom edge are cut here.
    sx1 = std::min(sx1, sx0 + (canvas.width - x));
    sy1 = std::min(sy1, sy0 + (canvas.height - y));
    // Also covers cells wholly outside the picture or the canvas.
    if (sx0 >= sx1 || sy0 >= sy1) return;

    // Only exactly 0xFFFFFFFF counts as plain; any other colour, even white with partial alpha,
    // goes through Modulation.
    const bool plain = colour == 0xFFFFFFFFu;
    const Modulation mod(colour);
    for (int sy = sy0; sy < sy1; ++sy) {
        uint32_t* out = canvas.pixels + static_cast<std::size_t>(y + sy - sy0) * canvas.pitch +
                        (x - sx0);  // indexed by the source's x from here on
        const uint32_t* run = data_.data() + rows_[sy];
        // Runs are walked from the row's start even when sx0 is far right, since lengths are the
        // only way to reach a column; the walk stops once a run starts at or past sx1.
        for (int px = 0; px < sx1;) {
            const uint32_t head = *run++;
            const uint32_t kind = head >> 30;
            const int end = px + static_cast<int>(head & kLengthMask);
            if (kind != kSkip) {
                const int from = std::max(px, sx0);
                const int to = std::min(end, sx1);
                const uint32_t* in = run + (from - px);
                if (from < to) {
                    if (!plain) {
                        // Modulated draws blend opaque runs too, because the colour's alpha can
                        // fade them.
                        for (int i = from; i < to; ++i) out[i] = mod.Apply(*in++, out[i]);
                    } else if (kind == kOpaqueRun) {
                        std::memcpy(out + from, in, static_cast<std::size_t>(to - from) * 4);
                    } else {
                        for (int i = from; i < to; ++i) out[i] = Blend(*in++, out[i]);
                    }
                }
                // The run's stored pixels are skipped whole, drawn or not, so run lands on the
                // next header; transparent runs store no pixels.
                run += end - px;
            }
            px = end;
        }
    }
}

// Transparent runs keep the vector's initial 0, so their pixels come back as 0 whatever they were
// before encoding.
std::vector<uint32_t> SoftwareSprite::Decode() const {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width_) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* run = data_.data() + rows_[y];
        for (int x = 0; x < width_;) {
            const uint32_t head = *run++;
            const int length = static_cast<int>(head & kLengthMask);
            if ((head >> 30) != kSkip) {
                std::memcpy(&pixels[static_cast<std::size_t>(y) * width_ + x], run,
                            static_cast<std::size_t>(length) * 4);
                run += length;
            }
            x += length;
        }
    }
    return pixels;
}

void ScaleNearest(const Canvas& from, const Canvas& to, int areaX, int areaY, int areaW,
                  int areaH) {
    // No clipping happens after this: the area has to lie inside `to`.
    if (areaW <= 0 || areaH <= 0 || from.width <= 0 || from.height <= 0) return;
    // Same size needs no sampling, only row copies that honour both pitches.
    if (areaW == from.width && areaH == from.height) {
        for (int y = 0; y < areaH; ++y) {
            std::memcpy(to.pixels + static_cast<std::size_t>(areaY + y) * to.pitch + areaX,
                        from.pixels + static_cast<std::size_t>(y) * from.pitch,
                        static_cast<std::size_t>(areaW) * 4);
        }
        return;
    }
    std::vector<int> columns(static_cast<std::size_t>(areaW));
    for (int x = 0; x < areaW; ++x) {
        // Each output column maps to x * from.width / areaW; the 64-bit product avoids overflow.
        // Example: width 4 into 10 gives 0,0,0,1,1,2,2,2,3,3.
        columns[x] = static_cast<int>(static_cast<int64_t>(x) * from.width / areaW);
    }
    int lastSource = -1;
    uint32_t* lastRow = nullptr;
    for (int y = 0; y < areaH; ++y) {
        // When the area is taller than the source, consecutive y values share one sy, which the
        // copy below exploits.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * from.height / areaH);
        uint32_t* out = to.pixels + static_cast<std::size_t>(areaY + y) * to.pitch + areaX;
        if (sy == lastSource) {
            // The row before showed the same source row: copy it whole.
            std::memcpy(out, lastRow, static_cast<std::size_t>(areaW) * 4);
            continue;
        }
        const uint32_t* in = from.pixels + static_cast<std::size_t>(sy) * from.pitch;
        for (int x = 0; x < areaW; ++x) out[x] = in[columns[x]];
        lastSource = sy;
        lastRow = out;
    }
}
