// data/textures/<theme>: the background, the enemy shot and every catalog entry of the theme.
#include <stdexcept>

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
        } else if (e.kind == TextureKind::Parallax || e.kind == TextureKind::Covering) {
            PaintLayer(c.cr(), piece, i);
        } else if (e.kind == TextureKind::Collectable) {
            PaintItem(c.cr(), piece, i);
        } else {
            PaintLevelObject(c.cr(), piece, i);
        }
    });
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
