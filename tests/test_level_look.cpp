// The drawn world levelc lays for a source with a look: ground that only holds, earth on the
// grid under it down past the lowest view, undersides under what floats, the look's sky and
// strips where the look line stands, and the sea in front of everything on the ice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "TextureCatalog.h"

namespace {

std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    return all;
}

int Id(const std::string& name) {
    const TextureEntry* e = FindTextureByName(name);
    return e ? e->id : -1;
}

bool IsEarth(const LevelObject& o) {
    const std::string prefix = "forest.";
    for (const char* part : {"skin", "top", "earth", "side", "cap", "under", "foot"}) {
        const std::string name = prefix + part;
        for (const std::string& n : {name, name + ".b", name + ".bit", name + ".column", name + ".row",
                                    name + ".left", name + ".right", name + ".left.bit", name + ".right.bit"}) {
            if (o.TexId == Id(n)) return true;
        }
    }
    return false;
}

// How far down the drawn earth reaches without a gap in the 100-pixel column at x, from y.
double EarthReach(const CompiledLevel& level, int x, double from) {
    std::vector<std::pair<double, double>> spans;
    for (const LevelObject& o : level.objects) {
        const double w = o.frameRect.right - o.frameRect.left, h = o.frameRect.bottom - o.frameRect.top;
        if (o.visible && !o.solid && IsEarth(o) && o.x <= x && x + 100 <= o.x + w) spans.push_back({o.y, o.y + h});
    }
    std::sort(spans.begin(), spans.end());
    double reach = from;
    for (const auto& s : spans) {
        if (s.first > reach) break;
        reach = std::max(reach, s.second);
    }
    return reach;
}

const char kForest[] =
    "level 2\n"
    "parallax forest.sky.light x=560 y=30 layer=0\n"
    "look wood sky=glade\n"
    "parallax forest.near.tree x=100 y=2300\n"
    "ground forest.ground.long x=0 y=2745 width=2000\n"
    "ground forest.ground.long x=1200 y=2300 width=400 float\n"
    "ground forest.ground.fill x=2000 y=2845 width=400 height=200 solid=0\n"
    "ground forest.platform.small x=600 y=2600\n"
    "item forest.item.exit x=1900 y=2600\n";

TEST(LevelLook, LaysTheEarthUnderTheGroundAndTheStripsWhereTheLookStands) {
    CompiledLevel level;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileLevelSource(kForest, "look.lvl", level, errors)) << Joined(errors);

    // The ground holds but is not drawn; the platform is drawn as always; the piece that does
    // not hold is only earth.
    int ground = 0;
    for (const LevelObject& o : level.objects) {
        if (o.TexId == Id("forest.ground.long")) {
            ++ground;
            EXPECT_EQ(o.solid, 1);
            EXPECT_EQ(o.visible, 0);
        }
        EXPECT_NE(o.TexId, Id("forest.ground.fill"));
        if (o.TexId == Id("forest.platform.small")) {
            EXPECT_EQ(o.visible, 1);
        }
    }
    EXPECT_EQ(ground, 5 + 1);

    // Under the ground the earth runs on to the bottom of the world, below the lowest view
    // (3,400 + 600); it starts under the grass skin the ground wears.
    for (int x = 0; x + 100 <= 2400; x += 100) {
        SCOPED_TRACE("x " + std::to_string(x));
        const double top = x < 2000 ? 2745 : 2845;
        EXPECT_GE(EarthReach(level, x, top), 4000);
    }
    // The floating ledge has its underside and no earth below it down to the ground.
    bool underside = false;
    for (const LevelObject& o : level.objects) {
        if (o.TexId == Id("forest.under") && o.x >= 1200 && o.x < 1600) underside = underside || o.y == 2380;
        if (IsEarth(o) && o.x >= 1200 && o.x < 1600) {
            EXPECT_FALSE(o.y > 2400 && o.y < 2745) << o.y;
        }
    }
    EXPECT_TRUE(underside);
    // The earth is laid where the first ground piece stands: behind all of the ground.
    EXPECT_TRUE(IsEarth(level.objects.front()));

    // Layers: what the source placed before the look, then the sky and the strips, then the rest.
    ASSERT_GT(level.parallax.size(), 10u);
    EXPECT_EQ(level.parallax[0].TexId, Id("forest.sky.light"));
    EXPECT_EQ(level.parallax[1].TexId, Id("forest.glade.sky"));
    EXPECT_EQ(level.parallax[2].TexId, Id("forest.wood.far"));
    EXPECT_EQ(level.parallax.back().TexId, Id("forest.near.tree"));
    EXPECT_TRUE(level.coverings.empty());
}

TEST(LevelLook, TheIceGetsItsSeaInFrontOfTheWorld) {
    CompiledLevel level;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileLevelSource("level 12\n"
                                   "look floes sea=2800\n"
                                   "cover ice.cover.bush x=300 y=2600\n"
                                   "ground ice.ground.long x=0 y=2745 width=1200\n"
                                   "item ice.item.exit x=1000 y=2600\n",
                                   "ice.lvl", level, errors))
        << Joined(errors);
    ASSERT_GT(level.coverings.size(), 2u);
    EXPECT_EQ(level.coverings.front().TexId, Id("ice.cover.bush"));
    EXPECT_EQ(level.coverings.back().TexId, Id("ice.water.deep"));
    const auto back = std::count_if(level.objects.begin(), level.objects.end(),
                                    [](const LevelObject& o) { return o.TexId == Id("ice.water.back"); });
    EXPECT_GT(back, 0);
}

TEST(LevelLook, RefusesWithFileLineAndReason) {
    const struct {
        const char* name;
        std::string source;
        const char* text;
    } cases[] = {
        {"a second look", "level 2\nlook wood\nlook dusk\n", "look.lvl:3: a second look"},
        {"a look of another theme", "level 2\nlook hall\n", "look.lvl:2: the forest theme has no look hall"},
        {"an unknown sky", "level 2\nlook meadow sky=noon\n", "look.lvl:2: the forest theme has no sky noon"},
        {"a sea off the ice", "level 2\nlook meadow sea=2800\n", "look.lvl:2: sea= is the waterline"},
        {"float without a look", "level 2\nground forest.ground.long x=0 y=2745 float\n",
         "look.lvl:2: float is for the ground of a level with a look"},
        {"earth without a look", "level 2\nearth\n", "look.lvl:2: earth places the earth of a look"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompiledLevel level;
        std::vector<std::string> errors;
        EXPECT_FALSE(CompileLevelSource(c.source, "look.lvl", level, errors));
        EXPECT_NE(Joined(errors).find(c.text), std::string::npos) << Joined(errors);
    }
}

}  // namespace
