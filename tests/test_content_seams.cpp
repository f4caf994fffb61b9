// The drawn world must show no seam and no edge: ground pictures repeat without a visible step,
// and every level's layers reach down past the lowest view the level allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "TestSupport.h"
#include "TextureCatalog.h"
#include "platform/ImageDecode.h"

namespace {

#ifdef SM_CONTENT_DIR
const std::string kContent = SM_CONTENT_DIR;
#else
const std::string kContent;
#endif

const Image& Picture(const std::string& theme, const TextureEntry& e) {
    static std::map<std::string, Image> cache;
    const std::string member =
        theme + "/" + TextureSubdirectory(e.id) + "/" + TextureFileName(e.id);
    auto it = cache.find(member);
    if (it == cache.end()) {
        Image image;
        if (!DecodeImageFile(kContent + "/" + member, image)) image = Image();
        it = cache.emplace(member, std::move(image)).first;
    }
    return it->second;
}

// The mean difference, per channel on a 0-255 scale, between two lines of pixels: column
// `a` and column `b` (or rows, when `rows`) within the box.
double LineDifference(const Image& image, int left, int top, int width, int height, int a, int b,
                      bool rows) {
    const int n = rows ? width : height;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const int ax = rows ? left + i : left + a, ay = rows ? top + a : top + i;
        const int bx = rows ? left + i : left + b, by = rows ? top + b : top + i;
        const uint32_t p = image.argb[static_cast<std::size_t>(ay) * image.width + ax];
        const uint32_t q = image.argb[static_cast<std::size_t>(by) * image.width + bx];
        for (int shift = 0; shift < 32; shift += 8) {
            sum += std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        }
    }
    return sum / (4.0 * n);
}

// How much a picture jumps where it wraps around (its last line followed by its first),
// against how much neighbouring lines inside it differ at most: a seam stands out from both.
struct Wrap {
    double seam;
    double inside;
};

Wrap WrapOf(const Image& image, int left, int top, int width, int height, bool rows) {
    const int lines = rows ? height : width;
    std::vector<double> steps;
    for (int i = 0; i + 1 < lines; ++i) {
        steps.push_back(LineDifference(image, left, top, width, height, i, i + 1, rows));
    }
    std::sort(steps.begin(), steps.end());
    // The 95th percentile: outlines that run along a line may make a few steps large.
    const double inside = steps.empty() ? 0 : steps[steps.size() * 95 / 100];
    return {LineDifference(image, left, top, width, height, lines - 1, 0, rows), inside};
}

bool IsGroundTile(const TextureEntry& e) {
    const std::string name = e.name;
    return (e.kind == TextureKind::Ground && name.find(".ground.") != std::string::npos) ||
           e.kind == TextureKind::Earth;
}

// Fills repeat downwards as well: the earth's fill pictures, the old fill tile, the water and
// the layers' fills.
bool TilesDownwards(const TextureEntry& e) {
    const std::string name = e.name;
    const auto endsWith = [&](const char* s) {
        const std::string tail = s;
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".ground.fill") || endsWith(".earth") || endsWith(".earth.b") ||
           endsWith(".fill") || endsWith(".water.deep");
}

}  // namespace

TEST(ContentSeams, GroundAndFillsRepeatWithoutAStep) {
    if (kContent.empty()) GTEST_SKIP() << "the build makes no content";
    int checked = 0;
    for (const std::string& theme : CatalogThemes()) {
        for (const TextureEntry& e : ThemeTextures(theme)) {
            const std::string name = e.name;
            const bool layer = e.kind == TextureKind::Parallax &&
                               (name.find(".far") != std::string::npos ||
                                name.find(".middle") != std::string::npos ||
                                name.find(".near.row") != std::string::npos ||
                                name.rfind(".near") == name.size() - 5 ||
                                name.find(".near.fill") != std::string::npos);
            const bool water = name.find(".water.") != std::string::npos;
            if (!IsGroundTile(e) && !layer && !water) continue;
            SCOPED_TRACE(name);
            const Image& image = Picture(theme, e);
            ASSERT_EQ(image.width, e.ImageWidth());
            // A sliced entry is one picture cut into cells: it repeats as a whole.
            const bool sliced = e.strips > 1 || e.framesPerRow > 1;
            const int w = sliced ? image.width : e.cellW, h = sliced ? image.height : e.cellH;
            const Wrap across = WrapOf(image, 0, 0, w, h, false);
            EXPECT_LE(across.seam, across.inside * 1.5 + 3) << "a step where it repeats sideways";
            if (TilesDownwards(e)) {
                const Wrap down = WrapOf(image, 0, 0, w, h, true);
                EXPECT_LE(down.seam, down.inside * 1.5 + 3) << "a step where it repeats downwards";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

// Variants stand in for each other, and slices are their picture cut up: at every border they
// meet their neighbours exactly as the first variant would.
TEST(ContentSeams, EarthVariantsAndSlicesAgreeWithTheirPicture) {
    if (kContent.empty()) GTEST_SKIP() << "the build makes no content";
    for (const std::string& theme : CatalogThemes()) {
        const auto find = [&](const std::string& piece) -> const Image& {
            const TextureEntry* e = FindTextureByName(theme + "." + piece);
            EXPECT_NE(e, nullptr) << piece;
            return Picture(theme, *e);
        };
        struct Family {
            const char* first;
            const char* variant;  // or nullptr
            const char* slices;
        };
        for (const Family& f : {Family{"skin", "skin.b", "skin.bit"}, Family{"top", nullptr, "top.bit"},
                                Family{"earth", "earth.b", "earth.bit"},
                                Family{"earth", nullptr, "earth.column"},
                                Family{"earth", nullptr, "earth.row"}}) {
            SCOPED_TRACE(theme + "." + f.slices);
            const Image& a = find(f.first);
            const Image& s = find(f.slices);
            ASSERT_EQ(a.width, s.width);
            ASSERT_EQ(a.height, s.height);
            EXPECT_EQ(a.argb, s.argb) << "the slices are not their picture";
            if (!f.variant) continue;
            const Image& b = find(f.variant);
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            int differ = 0, differInside = 0;
            for (int y = 0; y < a.height; ++y) {
                for (int x = 0; x < a.width; ++x) {
                    const bool border = x < 8 || x >= a.width - 8 ||
                                        (a.height == a.width && (y < 8 || y >= a.height - 8));
                    const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
                    (border ? differ : differInside) += a.argb[i] != b.argb[i];
                }
            }
            EXPECT_EQ(differ, 0) << "the variant's border differs from the first's";
            EXPECT_GT(differInside, a.width * a.height / 50) << "the variant looks the same";
        }
    }
}

// A layer strip's body runs on into its fill, and the strip's first row is clear.
TEST(ContentSeams, StripsRunOnIntoTheirBodiesAndFills) {
    if (kContent.empty()) GTEST_SKIP() << "the build makes no content";
    for (const std::string& theme : CatalogThemes()) {
        for (const TextureEntry& e : ThemeTextures(theme)) {
            const std::string name = e.name;
            if (e.kind != TextureKind::Parallax || name.size() < 5 ||
                name.compare(name.size() - 5, 5, ".fill") != 0) {
                continue;
            }
            const std::string base = name.substr(0, name.size() - 5);
            const TextureEntry* strip = FindTextureByName(base);
            if (!strip) strip = FindTextureByName(base + ".row");  // the first look's near strip
            const TextureEntry* body = FindTextureByName(base + ".body");
            ASSERT_TRUE(strip && body) << name;
            SCOPED_TRACE(name);
            const Image& fill = Picture(theme, e);
            const Wrap inside = WrapOf(fill, 0, 0, fill.width, fill.height, true);
            const Image* chain[3] = {&Picture(theme, *strip), &Picture(theme, *body), &fill};
            // The strip and its body are one picture cut in two; the body must run on into the
            // fill, which is drawn on its own.
            for (int i = 1; i < 2; ++i) {
                const Image& upper = *chain[i];
                const Image& lower = *chain[i + 1];
                ASSERT_EQ(upper.width, lower.width);
                // The two rows put one over the other in a picture of two lines.
                Image pair;
                pair.width = upper.width;
                pair.height = 2;
                pair.argb.assign(upper.argb.end() - upper.width, upper.argb.end());
                pair.argb.insert(pair.argb.end(), lower.argb.begin(), lower.argb.begin() + lower.width);
                EXPECT_LE(LineDifference(pair, 0, 0, pair.width, 2, 0, 1, true), inside.inside * 1.5 + 3)
                    << "a step from the body into the fill";
            }
            // At its other end a strip fades out or meets the sky with its skyline: its first
            // row is clear, or a camera above it would see a straight top edge.
            const Image& top = *chain[0];
            int solid = 0;
            for (int x = 0; x < top.width; ++x) solid += (top.argb[x] >> 24) != 0;
            EXPECT_EQ(solid, 0) << strip->name << " has a straight top edge";
        }
    }
}

namespace {

struct Span {
    double top, bottom;
};

}  // namespace

// Wherever the camera can go, no layer behind the world ends in a straight bottom edge: under
// every strip, across the width the view travels over it, its pieces reach down without a gap
// to below the bottom of the lowest view (the view stops 3,300 pixels down, where a fall ends).
TEST(ContentSeams, EveryLevelsLayersReachBelowTheLowestView) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string path = std::string(SM_SOURCE_DIR) + "/levels/level" + std::to_string(level) + ".lvl";
        CompiledLevel compiled;
        std::vector<std::string> errors;
        ASSERT_TRUE(CompileLevelSource(ReadFile(path), path, compiled, errors));
        // The farthest the view goes to the right: the level's last solid thing.
        double rightmost = 0;
        for (const LevelObject& o : compiled.objects) {
            if (o.solid) rightmost = std::max(rightmost, o.x + (o.frameRect.right - o.frameRect.left));
        }
        const double cameraMaxX = std::min(20000.0, rightmost);
        for (int layer = 1; layer <= 3; ++layer) {
            const double share = 1 + (layer - 4) * 0.2;  // of the camera's movement
            const double lowest = 600 + 3300 * share;    // layer y at the screen's bottom
            const double width = 800 + share * cameraMaxX;
            std::map<int, std::vector<Span>> columns;   // 100-pixel columns of the layer
            for (const ParallaxObject& p : compiled.parallax) {
                if (p.layer != layer || p.frameRect.right - p.frameRect.left < 800) continue;
                const double w = p.frameRect.right - p.frameRect.left;
                const double h = p.frameRect.bottom - p.frameRect.top;
                for (int c = static_cast<int>(std::ceil(p.x / 100)); (c + 1) * 100 <= p.x + w; ++c) {
                    columns[c].push_back({p.y, p.y + h});
                }
            }
            for (int c = 0; c * 100 < width; ++c) {
                std::vector<Span>& spans = columns[c];
                ASSERT_FALSE(spans.empty()) << "layer " << layer << " has nothing at x " << c * 100;
                std::sort(spans.begin(), spans.end(),
                          [](const Span& a, const Span& b) { return a.top < b.top; });
                double reach = spans.front().bottom;
                for (const Span& s : spans) {
                    if (s.top > reach) break;
                    reach = std::max(reach, s.bottom);
                }
                EXPECT_GE(reach, lowest) << "layer " << layer << " ends at y " << reach << " at x "
                                         << c * 100;
                if (reach < lowest) break;
            }
        }
    }
}
