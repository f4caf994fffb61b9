// Text and numbers drawn from the font sheet and the items sheet, and the sparkle frames.
#include <string>

#include "DrawingSupport.h"
#include "assets/Font.h"
#include "core/Colour.h"

namespace {

// Fixture with no additions: DrawingTest supplies the sheets and records the draws.
class FontTest : public DrawingTest {};

// Place of a character in the glyph string "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :?=,".
int Glyph(char c) {
    // Called only with characters that the string holds, so the search always finds a place.
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :?=,";
    return static_cast<int>(glyphs.find(c));
}

// Lower case draws as capitals, and every sign without a glyph, here ! . - ' ( and ), draws as the
// question mark; each character steps 17 pixels right.
TEST_F(FontTest, TextIsDrawnInCapitalsOneCellEach) {
    struct Case {
        const char* text;
        const char* shownAs;  // the glyph of every character
    };
    const Case cases[] = {
        {"welcome anna", "WELCOME ANNA"},
        {"ok!", "OK?"},
        {"score: 10", "SCORE: 10"},
        {"a=b,c", "A=B,C"},
        {"x.y-z'(q)", "X?Y?Z??Q?"},
        {"Mixed 09", "MIXED 09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        headless->ClearDraws();
        DrawText(230, 500, c.text, 0x80FFFFFFu);
        std::vector<ExpectedDraw> want;
        for (int i = 0; c.shownAs[i] != '\0'; ++i) {
            want.push_back({ScreenImages.font, GlyphCell(Glyph(c.shownAs[i])),
                            static_cast<float>(230 + 17 * i), 500, 0x80FFFFFFu});
        }
        ExpectDraws(Draws(), want);
    }
}

TEST_F(FontTest, GreetingCoversTwelveCells) {
    DrawText(230, 500, "welcome anna", kOpaque);
    ASSERT_EQ(Draws().size(), 12u);
    // Eleven steps of 17 lie between the first glyph and the twelfth.
    EXPECT_EQ(Draws().back().x - Draws().front().x, 187);
}

// Cells are 17 wide and 20 high, thirteen to a row, so glyph n is at column n % 13, row n / 13:
// 'w' is W, 22, at (153, 20); '!' draws the '?' cell, 38, at (204, 40).
TEST_F(FontTest, GlyphCellsSitInThirteenColumnsOfFourRows) {
    struct Case {
        char c;
        Rect cell;
    };
    const Case cases[] = {
        {'A', {0, 0, 17, 20}},     {'M', {204, 0, 221, 20}},  {'w', {153, 20, 170, 40}},
        {'0', {0, 40, 17, 60}},    {' ', {170, 40, 187, 60}}, {':', {187, 40, 204, 60}},
        {'!', {204, 40, 221, 60}}, {'=', {0, 60, 17, 80}},    {',', {17, 60, 34, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        headless->ClearDraws();
        DrawGlyph(3, 4, c.c, kOpaque);
        ExpectDraws(Draws(), {{ScreenImages.font, c.cell, 3, 4, kOpaque}});
    }
}

TEST_F(FontTest, SignsOutsideTheSheetAreQuestionMarks) {
    // Characters above 127 (signed char) and control characters must not pick a wrong cell.
    const char text[] = {'\x01', static_cast<char>(0xE9), '\t', '?', '\0'};
    DrawText(0, 0, text, kOpaque);
    // Each of the four bytes still takes one cell.
    ASSERT_EQ(Draws().size(), 4u);
    for (const DrawCall& d : Draws()) {
        EXPECT_TRUE(SameDraw(d, {ScreenImages.font, GlyphCell(38), d.x, 0, kOpaque}));
    }
}

// Digits are 15 apart, and leading zeros are drawn as zeros.
TEST_F(FontTest, SmallNumbersLeaveGapsForOtherSigns) {
    DrawNumber(70, 35, "0000012345");
    ASSERT_EQ(Draws().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const int d = i < 5 ? 0 : i - 4;
        EXPECT_TRUE(SameDraw(Draws()[i], {ScreenImages.items, SmallDigit(d),
                                          static_cast<float>(70 + 15 * i), 35, kOpaque}));
    }
    EXPECT_EQ(Draws().back().x + 15 - Draws().front().x, 150);

    headless->ClearDraws();
    // The minus sign draws nothing but keeps its 15-pixel slot, so the 3 lands at 10 + 3 * 15 =
    // 55.
    DrawNumber(10, 20, "12-3");
    ExpectDraws(Draws(), {{ScreenImages.items, SmallDigit(1), 10, 20, kOpaque},
                          {ScreenImages.items, SmallDigit(2), 25, 20, kOpaque},
                          {ScreenImages.items, SmallDigit(3), 55, 20, kOpaque}});
}

TEST_F(FontTest, BigNumbersSkipEverythingButDigits) {
    // Big digits are 50 apart.
    DrawBigNumber(590, 465, "12", 0x40FFFFFFu);
    ExpectDraws(Draws(), {{ScreenImages.items, BigDigit(1), 590, 465, 0x40FFFFFFu},
                          {ScreenImages.items, BigDigit(2), 640, 465, 0x40FFFFFFu}});

    headless->ClearDraws();
    // A non-digit draws nothing from any of the digit helpers.
    DrawBigDigit(0, 0, 'a', kOpaque);
    DrawBigDigit(0, 0, ' ', kOpaque);
    DrawDigit(0, 0, 'x');
    EXPECT_TRUE(Draws().empty());
    DrawBigDigit(5, 6, '9', kOpaque);
    ExpectDraws(Draws(), {{ScreenImages.items, BigDigit(9), 5, 6, kOpaque}});
}

TEST_F(FontTest, EmptyStringsDrawNothing) {
    DrawText(1, 2, "", kOpaque);
    DrawNumber(1, 2, "");
    DrawBigNumber(1, 2, "", kOpaque);
    EXPECT_TRUE(Draws().empty());
}

// Only frame % 10 counts: cells are 100 square, five to a row from y 400, so 7 and 17 both give
// column 2 of the row at 500.
TEST_F(FontTest, SparkleFramesRepeatEveryTen) {
    struct Case {
        int frame;
        Rect cell;
    };
    const Case cases[] = {
        {0, {0, 400, 100, 500}},   {4, {400, 400, 500, 500}}, {5, {0, 500, 100, 600}},
        {7, {200, 500, 300, 600}}, {17, {200, 500, 300, 600}}, {29, {400, 500, 500, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        headless->ClearDraws();
        DrawSparkle(170, 145, c.frame);
        ExpectDraws(Draws(), {{ScreenImages.items, c.cell, 170, 145, kOpaque}});
    }
}

// With both sheets gone every helper draws nothing at all.
TEST_F(FontTest, EmptySheetsDrawNothing) {
    ScreenImageSet& s = ScreenImages;
    Sys->ReleaseTexture(s.font);
    Sys->ReleaseTexture(s.items);
    s.font = s.items = nullptr;
    DrawText(0, 0, "abc", kOpaque);
    DrawNumber(0, 0, "123");
    DrawSparkle(0, 0, 3);
    EXPECT_TRUE(Draws().empty());
}

}  // namespace
