#pragma once
// Painters of the level textures of a theme. Each draws one cell of a catalog entry with the
// origin at the cell's top-left corner; the sheet code places the cells and the spare cells.
#include <cairo.h>

#include <string>

#include "Paint.h"
#include "TextureCatalog.h"
#include "Theme.h"

struct Piece {
    std::string theme;
    Palette pal;
    const TextureEntry* entry;
    std::string part;  // the name without the theme, e.g. "ground.long"
    bool Is(const char* name) const { return part == name; }
    bool forest() const { return theme == "forest"; }
    bool castle() const { return theme == "castle"; }
    bool ice() const { return theme == "ice"; }
};

// `cell` counts from the entry's first cell; strips follow one another.
void PaintLevelObject(cairo_t* cr, const Piece& piece, int cell);
void PaintEnemy(cairo_t* cr, const Piece& piece, int cell);
void PaintLayer(cairo_t* cr, const Piece& piece, int cell);
// The skies, strips and fills of a theme's looks (ThemeLooks.cpp); false for other pieces.
bool PaintLook(cairo_t* cr, const Piece& piece);
// The drawn earth and its edges, and the sea of the ice levels (ThemeEarth.cpp).
void PaintEarth(cairo_t* cr, const Piece& piece, int cell);
// The plain ground pieces (ground.long, ground.short) and the plain fill tile, repeating with
// their own width.
void PaintGroundPiece(cairo_t* cr, const Piece& piece, double width);
void PaintGroundFillTile(cairo_t* cr, const Piece& piece);
// The item's own strip cell (50 x 50) and its burst cell (100 x 100, of 20).
void PaintItem(cairo_t* cr, const Piece& piece, int cell);
void PaintItemBurst(cairo_t* cr, const Piece& piece, int cell);

// The level background of a theme (texture id 1).
void PaintLevelBackground(cairo_t* cr, const std::string& theme);
