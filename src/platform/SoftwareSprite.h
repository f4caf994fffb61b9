#pragma once
// Drawing without a graphics card: pictures encoded as runs of pixels, drawn into a 32-bit
// picture in memory. A row of a sprite is a list of runs, each transparent (nothing stored,
// skipped), opaque (copied as a block) or partly transparent (blended pixel by pixel), so a
// frame touches only the pixels it changes and a transparent pixel costs nothing, in memory
// or in time. The blending gives the same pixels as SDL's own blitters for the same draw.
#include <cstdint>
#include <vector>

#include "platform/Platform.h"

// A picture in memory: 32-bit ARGB pixels, `pitch` pixels a row.
struct Canvas {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class SoftwareSprite {
public:
    // Encodes `width` x `height` straight-alpha ARGB pixels, row by row.
    SoftwareSprite(const uint32_t* argb, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // No pixel of the picture lets anything through.
    bool Opaque() const { return opaque_; }
    // The memory the encoded picture takes.
    std::size_t Bytes() const { return (rows_.size() + data_.size()) * sizeof(uint32_t); }

    // Draws `cell` (inside the picture) with its top-left corner at (x, y), cut to the canvas.
    // `colour` multiplies every pixel as in Platform::Draw.
    void Draw(const Canvas& canvas, const Rect& cell, int x, int y, uint32_t colour) const;

    // The picture's pixels again (for tests and screenshots of a single sprite).
    std::vector<uint32_t> Decode() const;

private:
    int width_;
    int height_;
    bool opaque_ = true;
    std::vector<uint32_t> rows_;  // where each row starts in data_
    std::vector<uint32_t> data_;  // runs: a header word (kind, length), then their pixels
};

// Copies `from` onto `to` scaled to `area` (inside `to`) with the nearest pixel: every pixel of
// the picture grows to a block of whole pixels.
void ScaleNearest(const Canvas& from, const Canvas& to, int areaX, int areaY, int areaW, int areaH);
