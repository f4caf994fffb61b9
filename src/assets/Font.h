#pragma once
// Text and numbers drawn as sprites: letters and signs from the font sheet, digits from the
// items sheet.
#include <cstdint>

void DrawGlyph(int x, int y, char c, uint32_t colour);
void DrawText(int x, int y, const char* text, uint32_t colour);
void DrawDigit(int x, int y, char c);
void DrawNumber(int x, int y, const char* text);
void DrawBigDigit(int x, int y, char c, uint32_t colour);
void DrawBigNumber(int x, int y, const char* text, uint32_t colour);
void DrawSparkle(int x, int y, int frame);
