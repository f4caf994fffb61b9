// The settings file reader: what a key reads as, and where reading stops.
#include <string>

#include "TestSupport.h"
#include "assets/IniFile.h"

namespace {

struct IniCase {
    const char* text;
    const char* section;
    const char* key;
    int expected;  // ReadIniInt with a default of -7
};

class IniFileTest : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniFileTest, ReadsTheKey) {
    TempDir dir;
    const IniCase& c = GetParam();
    WriteFile(dir / "Dada.ini", c.text);
    EXPECT_EQ(ReadIniInt(dir / "Dada.ini", c.section, c.key, -7), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileTest,
    ::testing::Values(IniCase{"[Dada]\nD3D=1\n", "Dada", "D3D", 1},
                      IniCase{"; c\r\n[ dada ]\r\n  d3d = \"12\"  \r\n", "Dada", "D3D", 12},
                      IniCase{"[Other]\nD3D=5\n[Dada]\nD3D=3\nD3D=4\n", "Dada", "D3D", 3},
                      IniCase{"[Dada]\nD3D=x1\n", "Dada", "D3D", 0},
                      IniCase{"[Dada]\nD3D=99999999999\n", "Dada", "D3D", 2147483647},
                      IniCase{"[Dada]\nOther=1\n", "Dada", "D3D", -7},
                      IniCase{"", "Dada", "D3D", -7}));

TEST(IniFileLimit, ReadsTheFirstMegabyteOnly) {
    TempDir dir;
    const std::string filler(1024 * 1024, ';');
    // The first key lies inside the first megabyte, the second beyond it.
    WriteFile(dir / "Dada.ini", "[Dada]\nNear=1\n" + filler + "\nFar=2\n");
    EXPECT_EQ(ReadIniInt(dir / "Dada.ini", "Dada", "Near", -1), 1);
    EXPECT_EQ(ReadIniInt(dir / "Dada.ini", "Dada", "Far", -1), -1);
    EXPECT_EQ(ReadIniInt(dir / "missing.ini", "Dada", "Near", -1), -1);
}

}  // namespace
