// levelc --overview: the whole level at a reduced scale with its marks, drawn from the built
// pictures.
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "platform/ImageDecode.h"

namespace {

TEST(Overview, CoversTheLevelAtItsScaleWithTheMarksInPlace) {
    if (!BuiltContentPresent()) GTEST_SKIP() << "needs the built content";
    TempDir dir;
    // Ground from x 0 to 1000; the start's view (x 10-810, y 2390-2990) is the rest of the
    // level's extent: 1000 x 600 world pixels, 250 x 150 at a quarter.
    WriteFile(dir / "small.lvl",
              "level 2\n"
              "ground forest.ground.long x=0 y=2745 width=1000\n"
              "item forest.item.exit x=900 y=2600\n"
              "secret x=600 y=2500 note=a gem in the air\n");
    const std::string command = std::string(SM_LEVELC) + " --overview " + (dir / "small.lvl") + " " +
                                (dir / "small.png") + " --scale 4 > " + (dir / "out.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / "out.txt");
    Image overview;
    ASSERT_TRUE(DecodeImageFile(dir / "small.png", overview));
    ASSERT_EQ(overview.width, 250);
    ASSERT_EQ(overview.height, 150);

    // Each mark is a ring of its own colour around its place: some pixel of the ring's colour
    // lies within a few pixels of the ring's radius.
    auto ringAround = [&](double wx, double wy, double radius, uint32_t rgb) {
        const int cx = static_cast<int>(wx / 4), cy = static_cast<int>((wy - 2390) / 4);
        for (int dy = -radius - 2; dy <= radius + 2; ++dy) {
            for (int dx = -radius - 2; dx <= radius + 2; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= overview.width || y >= overview.height) continue;
                const uint32_t p = overview.argb[static_cast<std::size_t>(y) * overview.width + x];
                if ((p & 0xFFFFFF) == rgb) return true;
            }
        }
        return false;
    };
    // The exit picture is 100 x 100 here, centred 50 pixels in.
    EXPECT_TRUE(ringAround(950, 2650, 12, 0xFF2020)) << "exit";
    EXPECT_TRUE(ringAround(600, 2500, 9, 0xFF30FF)) << "secret";
    EXPECT_FALSE(ringAround(300, 2500, 9, 0xFF30FF)) << "no secret there";
    EXPECT_TRUE(ringAround(410, 2720, 12, 0x20E020)) << "start";
    // Under the marks lies the level as the game draws it: the ground's pictures, not one colour.
    EXPECT_NE(overview.argb[140 * 250 + 100], overview.argb[10 * 250 + 100]);
}
}  // namespace
