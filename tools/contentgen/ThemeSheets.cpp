// data/textures/<theme>: the background, the enemy shot and every catalog entry of the theme.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Content.h"
#include "Output.h"
#include "TextureCatalog.h"
#include "ThemeArt.h"

namespace {

bool IsEnemy(TextureKind kind) {
    return kind == TextureKind::Walker || kind == TextureKind::Flyer ||
           kind == TextureKind::Hider || kind == TextureKind::Attacker ||
           kind == TextureKind::TwoSheetEnemy;
}

// A half-dark halo round every creature, so a white yeti still stands out on snow and a grey
// rat on grey stone. Its pixels stay at half opacity or less, under the game's threshold for a
// solid pixel, so what an enemy touches does not change.
void Halo(Canvas& c, const TextureEntry& e) {
    cairo_surface_t* s = c.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int cells = e.stripLength * e.strips;
    const int r = 3;
    const uint32_t ink[3] = {0x30, 0x18, 0x1b};  // kInk's blue, green and red
    for (int n = e.firstCell; n < e.firstCell + cells; ++n) {
        const int x0 = (n % e.framesPerRow) * e.cellW, y0 = (n / e.framesPerRow) * e.cellH;
        std::vector<uint8_t> alpha(static_cast<std::size_t>(e.cellW) * e.cellH);
        for (int y = 0; y < e.cellH; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + (y0 + y) * stride) + x0;
            for (int x = 0; x < e.cellW; ++x) alpha[y * e.cellW + x] = row[x] >> 24;
        }
        for (int y = 0; y < e.cellH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + (y0 + y) * stride) + x0;
            for (int x = 0; x < e.cellW; ++x) {
                int near = 0;
                for (int dy = -r; dy <= r; ++dy) {
                    for (int dx = -r; dx <= r; ++dx) {
                        if (dx * dx + dy * dy > r * r + 1) continue;
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= e.cellW || yy >= e.cellH) continue;
                        near = std::max(near, static_cast<int>(alpha[yy * e.cellW + xx]));
                    }
                }
                const uint32_t p = row[x];
                const int a = p >> 24;
                double h = near * 0.5;
                // Keep a pixel that was not solid below the solid threshold (128).
                if (a <= 128) h = std::min(h, (128.0 - a) * 255.0 / (255.0 - a));
                const double k = h * (255 - a) / 255.0;
                const int outA = std::min(255, static_cast<int>(a + k + 0.5));
                uint32_t out = static_cast<uint32_t>(outA) << 24;
                for (int ch = 0; ch < 3; ++ch) {
                    const int v = (p >> (8 * ch)) & 0xff;
                    out |= static_cast<uint32_t>(std::min(255, static_cast<int>(v + ink[ch] * k / 255.0 + 0.5)))
                           << (8 * ch);
                }
                row[x] = out;
            }
        }
    }
    cairo_surface_mark_dirty(s);
}

void DrawEntry(Canvas& c, const Piece& piece) {
    const TextureEntry& e = *piece.entry;
    if (e.kind == TextureKind::Collectable) {
        ForCells(c, kBurstCell, kBurstCell, 5, 0, kBurstCells,
                 [&](int i) { PaintItemBurst(c.cr(), piece, i); });
    }
    const int drawn = e.stripLength * e.strips;
    ForCells(c, e.cellW, e.cellH, e.framesPerRow, e.firstCell, drawn, [&](int i) {
        if (IsEnemy(e.kind)) {
            PaintEnemy(c.cr(), piece, i);
        } else if (e.kind == TextureKind::Earth || e.kind == TextureKind::EarthEdge ||
                   piece.part.compare(0, 6, "water.") == 0) {
            PaintEarth(c.cr(), piece, i);
        } else if (e.kind == TextureKind::Parallax || e.kind == TextureKind::Covering) {
            PaintLayer(c.cr(), piece, i);
        } else if (e.kind == TextureKind::Collectable) {
            PaintItem(c.cr(), piece, i);
        } else {
            PaintLevelObject(c.cr(), piece, i);
        }
    });
    if (IsEnemy(e.kind)) Halo(c, e);
    if (e.spareCell) {
        // Shown once per loop when the position passes the strip's end: the loop's first cell.
        const int lastStrip = e.firstCell + e.stripLength * (e.strips - 1);
        CopyCell(c, e.cellW, e.cellH, e.framesPerRow, lastStrip, e.firstCell + drawn);
    }
}

}  // namespace

void MakeTheme(Output& out, const std::string& theme) {
    if (out.Wants("bg.vmg")) {
        Canvas c(800, 600);
        PaintLevelBackground(c.cr(), theme);
        out.Write("bg.vmg", c);
    }
    if (out.Wants("enemyweapon.vmg")) {
        Canvas c(250, 200);
        DrawThemeShot(c, theme);
        out.Write("enemyweapon.vmg", c);
    }
    const Palette pal = ThemePalette(theme);
    for (const TextureEntry& e : ThemeTextures(theme)) {
        const std::string member = TextureSubdirectory(e.id) + "/" + TextureFileName(e.id);
        if (!out.Wants(member)) continue;
        Piece piece{theme, pal, &e, std::string(e.name).substr(theme.size() + 1)};
        Canvas c(e.ImageWidth(), e.ImageHeight());
        DrawEntry(c, piece);
        out.Write(member, c);
    }
}
