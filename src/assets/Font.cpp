/*
 * Draws text and numbers by cutting fixed-size cells out of two sprite sheets: glyphs come from
 * the font sheet, while small digits, big digits and sparkle frames come from the items sheet.
 * Each string function steps a fixed width per character and hands each character to its
 * single-character function.
 */
#include "assets/Font.h"

#include <cstring>

#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "core/Sprites.h"

namespace {
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :?=,";
constexpr int kGlyphCount = 41;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Letters are folded to upper case, and any character with no glyph is drawn as '?'. The sheet
// holds 13 cells of 17 by 20 pixels per row, so '?', at index 38, comes from column 12 of row 2,
// at (204, 40).
void DrawGlyph(int x, int y, char c, uint32_t colour) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !IsDigit(c) && c != ' ' && c != ':' && c != '=' && c != ',') c = '?';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    int n = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        if (kGlyphs[i] == c) {
            n = i;
            break;
        }
    }
    const int left = 17 * (n % 13);
    const int top = 20 * (n / 13);
    const Rect src = {left, top, left + 17, top + 20};
    SpriteDraw(ScreenImages.font, &src, static_cast<float>(x), static_cast<float>(y), colour);
}

void DrawText(int x, int y, const char* text, uint32_t colour) {
    for (int i = 0; text[i] != '\0'; ++i) DrawGlyph(x + 17 * i, y, text[i], colour);
}

void DrawDigit(int x, int y, char c) {
    if (!IsDigit(c)) return;
    const int d = c - '0';
    const Rect src = {15 * d, 60, 15 * d + 15, 90};
    SpriteDraw(ScreenImages.items, &src, static_cast<float>(x), static_cast<float>(y), kOpaque);
}

// A non-digit draws nothing but still takes its 15-pixel step, so it leaves a gap in the number.
void DrawNumber(int x, int y, const char* text) {
    for (int i = 0; text[i] != '\0'; ++i) DrawDigit(x + 15 * i, y, text[i]);
}

void DrawBigDigit(int x, int y, char c, uint32_t colour) {
    if (!IsDigit(c)) return;
    const int d = c - '0';
    const Rect src = {50 * d, 200, 50 * d + 50, 300};
    SpriteDraw(ScreenImages.items, &src, static_cast<float>(x), static_cast<float>(y), colour);
}

void DrawBigNumber(int x, int y, const char* text, uint32_t colour) {
    for (int i = 0; text[i] != '\0'; ++i) DrawBigDigit(x + 50 * i, y, text[i], colour);
}

// There are ten frames, five to each 100-pixel row starting at y 400: frame 13 gives m 3 and the
// cell at (300, 400), and frame 7 gives the cell at (200, 500).
void DrawSparkle(int x, int y, int frame) {
    int m = frame % 10;
    if (m < 0) m += 10;  // callers pass non-negative frames; a negative one must not read off-sheet
    const int left = (m % 5) * 100;
    const int top = 400 + (m / 5) * 100;
    const Rect src = {left, top, left + 100, top + 100};
    SpriteDraw(ScreenImages.items, &src, static_cast<float>(x), static_cast<float>(y), kOpaque);
}
