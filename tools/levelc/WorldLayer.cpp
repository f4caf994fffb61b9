/*
 * Turns a list of earth rectangles into level source lines: decoration lines for the earth, cover
 * lines in front, and parallax lines for the sky and the background strips. It first builds, for
 * each world x, the merged vertical stretches of earth. Narrow slivers then take the shape of a
 * neighbour, and runs of equal columns become blocks. From these it lays fill cells, surfaces,
 * sides, caps, feet and undersides on a 100 x 50 grid, using whole 400-pixel pictures where the
 * grid allows. An optional sea and the strips follow, and every result is a string in LaidWorld's
 * earth, front or layers lists.
 */
#include "WorldLayer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

constexpr int kPeriod = 400;   // the earth pictures repeat on this grid
constexpr int kCol = 100;      // the narrowest piece of earth
constexpr int kRow = 50;       // the lowest piece of earth
constexpr int kEdge = 12;      // the earth's outline inside a cap or side, from its open end
constexpr int kFadeOut = 160;  // the width of a cap or side
constexpr int kWorldBottom = 4000;
// The height of the view the strips are placed for: the level start's.
constexpr double kUsualViewY = 2390;

// The value is rounded up to a multiple of step, so CeilTo(2731, 50) is 2750 and CeilTo(100, 50)
// stays 100.
int CeilTo(double v, int step) { return static_cast<int>(std::ceil(v / step) * step); }

// One stretch of earth in a column of the world: [top, bottom), and whether it reaches down
// past the lowest view (the lowest stretch of a column, thicker than a floating ledge).
struct Span {
    int top, bottom;
    bool skin, deep;
    bool operator==(const Span& o) const {
        return top == o.top && bottom == o.bottom && skin == o.skin && deep == o.deep;
    }
    bool operator!=(const Span& o) const { return !(*this == o); }
};
using Column = std::vector<Span>;

std::string Num(int v) { return std::to_string(v); }

}  // namespace

LaidWorld LayWorld(const std::vector<EarthRect>& rects, const WorldLook& look) {
    LaidWorld out;
    const std::string T = look.theme;
    int xsMax = 0;
    // The column table reaches two columns past the furthest right end, so a rect ending at x1 600
    // gives 602 columns, numbered 0 to 601.
    for (const EarthRect& r : rects) xsMax = std::max(xsMax, static_cast<int>(r.x1) + 2);

    // ---- the earth of every column: merged stretches ----
    std::vector<Column> result(static_cast<std::size_t>(xsMax));
    // With a sea, deep earth ends 50 pixels below the sea line, and without one it ends at the
    // world's bottom.
    const int bottom = look.sea ? look.sea + 50 : kWorldBottom;
    for (int x = 0; x < xsMax; ++x) {
        std::vector<std::tuple<double, double, bool>> spans;
        for (const EarthRect& r : rects) {
            // A rect covers the columns from x0 up to, but not including, x1.
            if (r.x0 <= x && x < r.x1) spans.emplace_back(r.y0, r.y1, r.skin);
        }
        if (spans.empty()) continue;
        // Sorting puts the stretches in order of their top, so the merge walks down the column.
        std::sort(spans.begin(), spans.end());
        std::vector<std::tuple<double, double, bool>> merged;
        for (const auto& [y0, y1, skin] : spans) {
            // Stretches that overlap or touch are merged, so [100, 200) and [200, 300) become
            // [100, 300). A stretch that merges with the same top adds its skin; one with a lower
            // top adds nothing to the skin.
            if (!merged.empty() && y0 <= std::get<1>(merged.back())) {
                auto& last = merged.back();
                std::get<1>(last) = std::max(std::get<1>(last), y1);
                if (y0 == std::get<0>(last)) std::get<2>(last) = std::get<2>(last) || skin;
            } else {
                merged.emplace_back(y0, y1, skin);
            }
        }
        Column& column = result[static_cast<std::size_t>(x)];
        for (std::size_t k = 0; k < merged.size(); ++k) {
            const auto [t, b, skin] = merged[k];
            // Only the lowest stretch, and only if it is at least 100 tall, is deep. A deep
            // stretch runs to the bottom, or without a sea to the lower of the bottom and its own
            // end. Any other stretch has its bottom rounded up to the row grid, so 2873 becomes
            // 2900.
            const bool deep = k + 1 == merged.size() && b - t >= 100;
            const int end = deep ? (look.sea ? bottom : std::max(bottom, static_cast<int>(b))) : CeilTo(b, kRow);
            column.push_back({static_cast<int>(t), end, skin, deep});
        }
    }
    // Outside the table, at() returns an empty column, so x -1 or xsMax reads as having no earth.
    auto at = [&](int x) -> const Column& {
        static const Column none;
        return x >= 0 && x < xsMax ? result[static_cast<std::size_t>(x)] : none;
    };
    auto tops = [](const Column& c) {
        std::vector<int> t;
        for (const Span& s : c) t.push_back(s.top);
        return t;
    };

    // Slivers a few pixels wide (a ground piece reaching just past its neighbour) take the
    // shape of the ground beside them, or they would sprout edges of their own.
    for (int x = 0; x < xsMax;) {
        // e runs to the end of the run of columns that are equal to column x.
        int e = x;
        while (e < xsMax && result[e] == result[x]) ++e;
        // A run shorter than 20 columns copies the column on its left if that column's tops match,
        // or else the one on its right.
        if (!result[x].empty() && e - x < 20) {
            for (const Column& other : {at(x - 1), at(e)}) {
                if (!other.empty() && tops(other) == tops(result[x])) {
                    const Column copy = other;
                    for (int k = x; k < e; ++k) result[k] = copy;
                    break;
                }
            }
        }
        x = e;
    }

    // ---- blocks: runs of columns alike ----
    struct Block {
        int a, b;
        Column spans;
    };
    std::vector<Block> blocks;
    for (int start = 0, x = 1; x <= xsMax; ++x) {
        // Blocks are half-open, from a up to but not including b, and empty runs make no block.
        if (x == xsMax || result[x] != result[start]) {
            if (!result[start].empty()) blocks.push_back({start, x, result[start]});
            start = x;
        }
    }

    std::vector<std::string> fill, side, skinLines, under, cap, foot;

    // ---- the fill: 100 x 50 cells wholly inside the earth, under its surface ----
    std::set<std::pair<int, int>> need, used;
    // A 100-wide grid column gets fill only if every x in it has earth. Then, from each stretch of
    // its first column, a chain of overlapping stretches across all hundred columns narrows [top,
    // bot) to the part they share.
    for (int c = 0; c + kCol <= xsMax; c += kCol) {
        bool all = true;
        for (int x = c; x < c + kCol && all; ++x) all = !at(x).empty();
        if (!all) continue;
        for (const Span& first : at(c)) {
            int top = first.top, bot = first.bottom;
            bool ok = true;
            for (int x = c; x < c + kCol && ok; ++x) {
                const Span* match = nullptr;
                for (const Span& s : at(x)) {
                    if (s.top < bot && s.bottom > top) {
                        match = &s;
                        break;
                    }
                }
                if (!match) {
                    ok = false;
                    break;
                }
                top = std::max(top, match->top);
                bot = std::min(bot, match->bottom);
            }
            if (!ok) continue;
            // Rows start at the first grid row at least 4 below the shared top and must end by
            // bot. With a top of 2750 and a bot of 3000 the rows are 2800, 2850, 2900 and 2950.
            for (int y = CeilTo(top + 4, kRow); y <= bot - kRow; y += kRow) need.insert({c, y});
        }
    }
    auto freeCell = [&](int c, int y) { return need.count({c, y}) && !used.count({c, y}); };
    // Whole pictures where the grid allows, then columns, rows and single cells.
    for (const auto& [c, y] : need) {
        // Whole pictures, each 4 x 8 cells or 400 x 400, are placed only where a cell lies at a
        // multiple of 400 both ways.
        if (used.count({c, y}) || c % kPeriod || y % kPeriod) continue;
        bool whole = true;
        for (int i = 0; i < 4 && whole; ++i) {
            for (int j = 0; j < 8 && whole; ++j) whole = freeCell(c + i * kCol, y + j * kRow);
        }
        if (!whole) continue;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 8; ++j) used.insert({c + i * kCol, y + j * kRow});
        }
        // The variant is picked from the picture's place. At c 400 and y 2800 the sum is 7 + 21 =
        // 28, and 28 % 3 is 1, which gives ".b".
        const bool b = (c / kPeriod * 7 + y / kPeriod * 3) % 3 == 1;
        fill.push_back("deco " + T + ".earth" + (b ? ".b" : "") + " x=" + Num(c) + " y=" + Num(y));
    }
    for (const auto& [c, y] : need) {
        // A column is 100 x 400 and starts on a 400 row, and its cell gives its place among the
        // four: c 1300 gives cell 3.
        if (used.count({c, y}) || y % kPeriod) continue;
        bool whole = true;
        for (int j = 0; j < 8 && whole; ++j) whole = freeCell(c, y + j * kRow);
        if (!whole) continue;
        for (int j = 0; j < 8; ++j) used.insert({c, y + j * kRow});
        fill.push_back("deco " + T + ".earth.column x=" + Num(c) + " y=" + Num(y) +
                       " cell=" + Num((c % kPeriod) / kCol));
    }
    for (const auto& [c, y] : need) {
        // A row is 400 x 50 and starts on a 400 column, and its cell is its row 0 to 7 within the
        // picture.
        if (used.count({c, y}) || c % kPeriod) continue;
        bool whole = true;
        for (int i = 0; i < 4 && whole; ++i) whole = freeCell(c + i * kCol, y);
        if (!whole) continue;
        for (int i = 0; i < 4; ++i) used.insert({c + i * kCol, y});
        fill.push_back("deco " + T + ".earth.row x=" + Num(c) + " y=" + Num(y) +
                       " cell=" + Num((y % kPeriod) / kRow));
    }
    for (const auto& [c, y] : need) {
        if (used.count({c, y})) continue;
        used.insert({c, y});
        // A single cell is indexed row * 4 + column within the picture, so c 500 at y 2850 gives 1
        // * 4 + 1 = 5.
        fill.push_back("deco " + T + ".earth.bit x=" + Num(c) + " y=" + Num(y) +
                       " cell=" + Num(((y % kPeriod) / kRow) * 4 + (c % kPeriod) / kCol));
    }

    // ---- surfaces on the grid columns inside each block ----
    for (const Block& bl : blocks) {
        // Every stretch of the block gets a skin or top line at its top across each full grid
        // column inside the block, with a whole 400-wide piece where one starts on a 400 multiple
        // and fits.
        for (const Span& s : bl.spans) {
            const std::string name = s.skin ? "skin" : "top";
            for (int c = CeilTo(bl.a, kCol); c + kCol <= bl.b;) {
                if (c % kPeriod == 0 && c + kPeriod <= bl.b) {
                    // Only skin has a ".b" variant, and it falls on every third 400 column,
                    // starting at 400.
                    const bool b = s.skin && (c / kPeriod) % 3 == 1;
                    skinLines.push_back("deco " + T + "." + name + (b ? ".b" : "") + " x=" + Num(c) +
                                        " y=" + Num(s.top));
                    c += kPeriod;
                    continue;
                }
                skinLines.push_back("deco " + T + "." + name + ".bit x=" + Num(c) + " y=" + Num(s.top) +
                                    " cell=" + Num((c % kPeriod) / kCol));
                c += kCol;
            }
        }
    }

    // ---- edges ----
    auto sideRun = [&](int x, int y0, int y1, bool right) {
        // The picture is placed so that its outline lies kEdge inside the open end. A left edge at
        // x sits at x - 12 and a right edge at x - 148, so a right edge at 2000 gives 1852.
        const std::string name = right ? "side.right" : "side.left";
        const int px = right ? x - (kFadeOut - kEdge) : x - kEdge;
        for (int y = y0; y < y1;) {
            if (y % kPeriod == 0 && y + kPeriod <= y1) {
                side.push_back("deco " + T + "." + name + " x=" + Num(px) + " y=" + Num(y));
                y += kPeriod;
            } else {
                side.push_back("deco " + T + "." + name + ".bit x=" + Num(px) + " y=" + Num(y) +
                               " cell=" + Num((y % kPeriod) / kRow));
                y += kRow;
            }
        }
    };
    // The parts of [t, b) with nothing beside them in the neighbouring column.
    auto exposed = [](int t, int b, const Column& neighbour) {
        // Each neighbouring stretch is cut out of [t, b). For [2800, 4000) beside [3000, 3200),
        // what is left is [2800, 3000) and [3200, 4000).
        std::vector<std::pair<int, int>> parts = {{t, b}};
        for (const Span& n : neighbour) {
            std::vector<std::pair<int, int>> next;
            for (const auto& [p0, p1] : parts) {
                if (n.bottom <= p0 || n.top >= p1) {
                    next.emplace_back(p0, p1);
                    continue;
                }
                if (p0 < n.top) next.emplace_back(p0, n.top);
                if (n.bottom < p1) next.emplace_back(n.bottom, p1);
            }
            parts = next;
        }
        parts.erase(std::remove_if(parts.begin(), parts.end(), [](const auto& p) { return p.second <= p.first; }),
                    parts.end());
        return parts;
    };
    for (const Block& bl : blocks) {
        for (const bool right : {false, true}) {
            const int edgeX = right ? bl.b : bl.a;
            // Edges at 0 and at 20800 or beyond get no sides.
            if (edgeX <= 0 || edgeX >= 20800) continue;  // the world's ends: no view reaches past
            const Column neighbour = at(right ? bl.b : bl.a - 1);
            const std::string hand = right ? "right" : "left";
            const int px = right ? edgeX - (kFadeOut - kEdge) : edgeX - kEdge;
            for (const Span& s : bl.spans) {
                for (const auto& [e0, e1] : exposed(s.top, s.bottom, neighbour)) {
                    const bool topOpen = e0 == s.top;
                    int y0, y1;
                    // A part that is exposed up to the top of a skinned stretch gets a cap, and
                    // its side starts on the first row at least 4 below that top.
                    if (topOpen && s.skin) {
                        cap.push_back("deco " + T + ".cap." + hand + " x=" + Num(px) + " y=" + Num(s.top));
                        y0 = CeilTo(s.top + 4, kRow);
                    } else {
                        y0 = topOpen ? CeilTo(s.top, kRow) : CeilTo(e0, kRow);
                    }
                    const bool bottomOpen = e1 == s.bottom;
                    // A floating stretch has its side end at its rounded bottom, with a corner
                    // underside 20 pixels above that. A deep stretch runs its side to its end.
                    // Where the neighbour's earth begins below, the side reaches 20 pixels further
                    // and rounds up, so 3000 becomes 3050.
                    if (bottomOpen && !s.deep) {
                        y1 = CeilTo(s.bottom, kRow);
                        under.push_back("deco " + T + ".under." + hand + " x=" + Num(px) + " y=" + Num(y1 - 20));
                    } else if (bottomOpen) {
                        y1 = s.bottom;
                    } else {
                        y1 = CeilTo(e1 + 20, kRow);  // a cliff: a lower surface starts beside
                    }
                    sideRun(edgeX, y0, y1, right);
                }
            }
            // The foot of a cliff: this surface starts below the neighbour's earth top.
            for (const Span& s : bl.spans) {
                if (!s.skin) continue;
                for (const Span& n : neighbour) {
                    // A foot is placed where the neighbour's stretch rises more than 10 pixels
                    // above this skin's top and reaches below it, for example a neighbour top of
                    // 2700 beside a top of 2800.
                    if (n.top < s.top - 10 && n.bottom > s.top) {
                        foot.push_back("deco " + T + ".foot." + hand + " x=" + Num(right ? edgeX - 130 : edgeX - 30) +
                                       " y=" + Num(s.top));
                    }
                }
            }
        }
    }

    // ---- undersides of what floats ----
    for (const Block& bl : blocks) {
        for (const Span& s : bl.spans) {
            // Every stretch that is not deep gets undersides on each full grid column of its
            // block, on the row 20 pixels above its rounded bottom.
            if (s.deep) continue;
            const int y = CeilTo(s.bottom, kRow) - 20;
            for (int c = CeilTo(bl.a, kCol); c + kCol <= bl.b; c += kCol) {
                under.push_back("deco " + T + ".under x=" + Num(c) + " y=" + Num(y) +
                                " cell=" + Num((c % kPeriod) / kCol));
            }
        }
    }

    // ---- the sea ----
    if (look.sea) {
        // The sea spans at least the view's right edge plus 800, rounded up to a multiple of 400.
        const int width = CeilTo(std::max<double>(xsMax, look.viewRight + 800), kPeriod);
        for (int x = 0; x < width; x += kPeriod) {
            out.earth.push_back("deco ice.water.back x=" + Num(x) + " y=" + Num(look.sea - 10));
            out.front.push_back("cover ice.water.surface x=" + Num(x) + " y=" + Num(look.sea - 8));
        }
        for (int x = 0; x < width; x += 800) {
            // Deep water is laid every 400 pixels from 40 below the sea line, and its last piece
            // is held at 3600 so that it ends at the world's bottom.
            for (int y = look.sea + 40; y < kWorldBottom; y += 400) {
                out.front.push_back("cover ice.water.deep x=" + Num(x) + " y=" +
                                    Num(std::min(y, kWorldBottom - 400)));
            }
        }
    }
    // The earth parts are appended in this order, after any back water from the sea.
    for (auto* part : {&fill, &side, &skinLines, &under, &cap, &foot}) {
        out.earth.insert(out.earth.end(), part->begin(), part->end());
    }

    // ---- the sky and the look's strips with their fills ----
    if (!look.sky.empty()) out.layers.push_back("parallax " + T + "." + look.sky + ".sky x=0 y=0 layer=0");
    // Without a look the strip names are "<theme>.", and with a look they are "<theme>.<look>.".
    const std::string prefix = look.look.empty() ? T + "." : T + "." + look.look + ".";
    // Which row of each strip (its skyline) stands at which row of the screen when the view is
    // at the usual ground height.
    std::map<int, std::pair<int, int>> anchors = {{1, {150, 230}}, {2, {170, 270}}, {3, {150, 325}}};
    // Each anchor maps a layer to a pair: the strip's skyline row, then the screen row it should
    // stand on. The hall and cave looks are tested last, so they override the theme's anchors.
    if (T == "castle") anchors = {{1, {150, 220}}, {2, {116, 230}}, {3, {56, 285}}};
    if (T == "ice" && look.look.empty()) anchors = {{1, {170, 250}}, {2, {150, 290}}, {3, {120, 345}}};
    if (look.look == "hall" || look.look == "cave") anchors = {{1, {60, 90}}, {2, {80, 170}}, {3, {130, 330}}};
    const char* names[] = {"", "far", "middle", "near"};
    const double shares[] = {0, 0.4, 0.6, 0.8};
    const int cuts[] = {0, 210, 240, 190};
    for (int layer = 1; layer <= 3; ++layer) {
        const double s = shares[layer];
        // The layer's y is its share times 2390, plus the screen row, minus the strip row. For the
        // default layer 1 that is 956 + 230 - 150 = 1036.
        const int y = static_cast<int>(std::lround(s * kUsualViewY + anchors[layer].second - anchors[layer].first));
        // Strips repeat every 800 pixels up to 800 plus the share of the view's right edge, plus
        // 40.
        const double xEnd = 800 + s * look.viewRight + 40;
        // The fill reaches down to 600 + 3300 * share, which is 2580 for layer 2.
        const double needBottom = 600 + 3300 * s;
        // A near layer with no look uses "near.row" for its skyline piece.
        const std::string strip = layer == 3 && look.look.empty() ? "near.row" : names[layer];
        const std::string l = " layer=" + Num(layer);
        for (int x = 0; x < xEnd; x += 800) {
            out.layers.push_back("parallax " + prefix + strip + " x=" + Num(x) + " y=" + Num(y) + l);
            out.layers.push_back("parallax " + prefix + names[layer] + ".body x=" + Num(x) +
                                 " y=" + Num(y + cuts[layer]) + l);
            // The fill starts 600 pixels below the skyline for the near layer and 300 for the
            // others, then repeats every 400.
            for (int fy = y + (layer == 3 ? 600 : 300); fy < needBottom; fy += 400) {
                out.layers.push_back("parallax " + prefix + names[layer] + ".fill x=" + Num(x) +
                                     " y=" + Num(fy) + l);
            }
        }
    }
    return out;
}
