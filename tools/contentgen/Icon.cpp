// The desktop icon: the sailor waving in front of a sunlit sea, in a rounded tile.
#include <cairo.h>

#include <string>

#include "Hero.h"
#include "Paint.h"

// For each of three sizes, scales the 256-unit design by size / 256 into a fresh ARGB image and
// writes saltmariner-<size>.png under dir. Returns 1 at the first failed write, leaving earlier
// sizes written, and 0 otherwise.
int MakeIcons(const std::string& dir) {
    for (int size : {48, 128, 256}) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        const double s = size / 256.0;
        cairo_scale(cr, s, s);
        RoundRectPath(cr, 8, 8, 240, 240, 44);
        cairo_save(cr);
        // Keeps the tile path for the sky fill while clipping everything until the outer restore
        // to the rounded tile. The border is stroked after that restore, so it isn't cut.
        cairo_clip_preserve(cr);
        FillVertical(cr, Hex(0x5EC8F2), Hex(0xFFE29A), 8, 170);
        // The sea and its sunlit band.
        cairo_rectangle(cr, 8, 168, 240, 80);
        FillVertical(cr, Hex(0x1F8FC9), Hex(0x0C4E86), 168, 248);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, 40 + 40 * i, 186 + 12 * i, 90 - 14 * i, 4);
            cairo_fill(cr);
        }
        // The sailor, large.
        cairo_save(cr);
        cairo_translate(cr, 38, 14);
        // At three times scale the 60 x 80 hero box becomes 180 x 240, starting at (38, 14).
        cairo_scale(cr, 3.0, 3.0);
        DrawHeroPose(cr, "wave", 4, false);
        cairo_restore(cr);
        cairo_restore(cr);
        RoundRectPath(cr, 8, 8, 240, 240, 44);
        StrokePath(cr, Hex(0x17324D), 8.0);
        cairo_destroy(cr);
        const std::string path = dir + "/saltmariner-" + std::to_string(size) + ".png";
        const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
        // The surface is released before the result is checked, so a failed write doesn't leak it.
        cairo_surface_destroy(surface);
        if (!ok) return 1;
    }
    return 0;
}
