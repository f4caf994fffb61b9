// The options page: two pictures with the labels in English and German, and one sheet of the
// parts the game lays over them (the slider's fill and knob, the highlights of a row). The
// game writes the values (volumes, on/off, key names) into the dark boxes with the bitmap
// font; the rows and boxes here are where src/shell/OptionsScreen puts them.
#include <string>

#include "Interface.h"
#include "Pages.h"

namespace {

struct Box {
    double left, top, right, bottom;
    double w() const { return right - left; }
    double h() const { return bottom - top; }
};

// The rows of the page.
const Box kSoundRows[2] = {{50, 130, 390, 174}, {50, 182, 390, 226}};
const Box kScreenRows[2] = {{50, 280, 390, 324}, {50, 332, 390, 376}};
Box KeyRow(int k) { return {410, 130.0 + 52 * k, 750, 174.0 + 52 * k}; }
const Box kBack = {325, 510, 475, 556};

// The slider's track, and the boxes the game writes into (left, width).
constexpr double kTrackLeft = 170, kTrackWidth = 140;
constexpr double kNumberLeft = 330, kNumberWidth = 58;
constexpr double kToggleLeft = 200, kToggleWidth = 180;
constexpr double kKeyLeft = 548, kKeyWidth = 194;

struct Words {
    const char* title;
    const char* sound;
    const char* screen;
    const char* keys;
    const char* volumes[2];
    const char* toggles[2];
    const char* actions[7];
    const char* back;
    const char* hint;
};

const Words kEnglish = {
    "OPTIONS",
    "SOUND",
    "SCREEN",
    "KEYS",
    {"MUSIC", "EFFECTS"},
    {"FULL SCREEN", "SCALING"},
    {"WALK LEFT", "WALK RIGHT", "JUMP", "DUCK", "THROW", "KICK", "PAUSE"},
    "BACK",
    "Click a key's row, then press the new key; Escape cancels. Return, Q, F5, F6 and "
    "Alt+Enter always keep their meaning. Changes count at once and are saved when you "
    "leave this page.",
};

const Words kGerman = {
    "OPTIONEN",
    "TON",
    "BILD",
    "TASTEN",
    {"MUSIK", "EFFEKTE"},
    {"VOLLBILD", "SKALIERUNG"},
    {"NACH LINKS", "NACH RECHTS", "SPRINGEN", "DUCKEN", "WERFEN", "TRETEN", "PAUSE"},
    "ZURÜCK",
    "Klicke auf die Zeile einer Taste und drücke dann die neue Taste; Escape bricht ab. "
    "Return, Q, F5, F6 und Alt+Enter behalten immer ihre Bedeutung. Änderungen gelten sofort "
    "und werden beim Verlassen der Seite gespeichert.",
};

const Rgba kGold = Hex(0xffd04a);

void RowPanel(cairo_t* cr, const Box& r) {
    Panel(cr, r.left + 1.5, r.top + 1.5, r.w() - 3, r.h() - 3, 12, Hex(0x2f4c92, 0.95),
          Hex(0x1c2f66, 0.95), 2.5);
}

// A sunken box the game writes a value into with the bitmap font (20 pixels high at top + 12).
void ValueBox(cairo_t* cr, double left, double width, const Box& row) {
    RoundRectPath(cr, left, row.top + 8, width, 28, 7);
    FillVertical(cr, Hex(0x070d24), Hex(0x142051), row.top + 8, row.top + 36, true);
    StrokePath(cr, kInk, 2);
}

void RowLabel(cairo_t* cr, const std::string& text, double left, double width, const Box& row) {
    TextStyle s = TitleStyle(16);
    s.outlineWidth = 2.5;
    s.align = Align::Left;
    // Left-aligned within its box, shrunk when it would not fit.
    while (LabelWidth(cr, text, s) > width && s.size > 9) s.size -= 0.5;
    DrawLabel(cr, text, left, row.top + row.h() / 2 + s.size * 0.36, s);
}

void Heading(cairo_t* cr, const std::string& text, double x, double baseline) {
    TextStyle s = TitleStyle(19);
    s.fill = Hex(0xfff1b8);
    s.fill2 = Hex(0xffc64a);
    DrawLabel(cr, text, x, baseline, s);
}

void Slider(cairo_t* cr, const Box& row) {
    const double centre = row.top + row.h() / 2;
    // The groove the game fills from the left; its knob rides on the same line.
    RoundRectPath(cr, kTrackLeft - 2, centre - 8, kTrackWidth + 4, 16, 8);
    FillVertical(cr, Hex(0x050a1c), Hex(0x1a2a5e), centre - 8, centre + 8, true);
    StrokePath(cr, kInk, 2);
    for (int tick = 0; tick <= 4; ++tick) {
        const double x = kTrackLeft + kTrackWidth * tick / 4;
        cairo_move_to(cr, x, centre + 10);
        cairo_line_to(cr, x, centre + 14);
    }
    StrokePath(cr, Hex(0x8fa6dd, 0.8), 1.5);
}

void Page(Canvas& c, const Words& w) {
    cairo_t* cr = c.cr();
    PageFrame(cr, w.title);

    Heading(cr, w.sound, 62, 120);
    for (int i = 0; i < 2; ++i) {
        const Box& r = kSoundRows[i];
        RowPanel(cr, r);
        RowLabel(cr, w.volumes[i], 64, kTrackLeft - 16 - 64, r);
        Slider(cr, r);
        ValueBox(cr, kNumberLeft, kNumberWidth, r);
    }
    Heading(cr, w.screen, 62, 270);
    for (int i = 0; i < 2; ++i) {
        const Box& r = kScreenRows[i];
        RowPanel(cr, r);
        RowLabel(cr, w.toggles[i], 64, kToggleLeft - 8 - 64, r);
        ValueBox(cr, kToggleLeft, kToggleWidth, r);
    }
    TextStyle hint = BodyStyle(14);
    hint.fill = hint.fill2 = Hex(0xb9c9ee);
    DrawParagraph(cr, w.hint, 62, 402, 320, 19, hint);

    Heading(cr, w.keys, 422, 120);
    for (int k = 0; k < 7; ++k) {
        const Box r = KeyRow(k);
        RowPanel(cr, r);
        RowLabel(cr, w.actions[k], 424, kKeyLeft - 8 - 424, r);
        ValueBox(cr, kKeyLeft, kKeyWidth, r);
    }
    Button(cr, kBack.left + 2, kBack.top + 2, kBack.w() - 4, kBack.h() - 4, w.back, Hex(0x2f7fd6), 17);
}

// A glowing rounded frame around a w x h box at (x, y), inside the box.
void Frame(cairo_t* cr, double x, double y, double w, double h, double r, double fillAlpha) {
    if (fillAlpha > 0) {
        RoundRectPath(cr, x + 2, y + 2, w - 4, h - 4, r);
        SetColour(cr, Alpha(kGold, fillAlpha));
        cairo_fill(cr);
    }
    RoundRectPath(cr, x + 2, y + 2, w - 4, h - 4, r);
    StrokePath(cr, Alpha(kInk, 0.9), 5);
    RoundRectPath(cr, x + 2, y + 2, w - 4, h - 4, r);
    StrokePath(cr, kGold, 3);
    RoundRectPath(cr, x + 5, y + 5, w - 10, h - 10, r - 3);
    StrokePath(cr, Hex(0xfff6c8, 0.55), 1.2);
}

// optionparts.vmg: the selected row (0, 0, 340, 44), the row waiting for a key
// (0, 50, 340, 94), the selected Back button (350, 0, 500, 46), the slider fill
// (0, 100, 140, 112) and its knob (150, 96, 174, 120).
void Parts(Canvas& c) {
    cairo_t* cr = c.cr();
    Frame(cr, 0, 0, 340, 44, 12, 0);
    Frame(cr, 0, 50, 340, 44, 12, 0.22);
    Frame(cr, 350, 0, 150, 46, 14, 0);
    // The fill: cut at its right end by the game, so it is a plain bar with a lit top.
    cairo_rectangle(cr, 0, 100, 140, 12);
    FillVertical(cr, Hex(0xffe27a), Hex(0xe0861a), 100, 112);
    cairo_rectangle(cr, 0, 100, 140, 4);
    SetColour(cr, Hex(0xffffff, 0.35));
    cairo_fill(cr);
    // The knob: a brass button.
    EllipsePath(cr, 162, 108, 10.5, 10.5);
    PaintPath(cr, Look{Hex(0xfff4c0), Hex(0xc98a1e), kInk, 2.2}, 97, 119);
    Gloss(cr, 159, 104, 4, 2.5, 0.6);
}

}  // namespace

void DrawOptionsPages(Output& out) {
    Emit(out, "options_eng.vmg", 800, 600, [](Canvas& c) { Page(c, kEnglish); });
    Emit(out, "options_ger.vmg", 800, 600, [](Canvas& c) { Page(c, kGerman); });
    Emit(out, "optionparts.vmg", 512, 128, Parts);
}
