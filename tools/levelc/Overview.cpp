/*
 * Renders a whole compiled level into one PNG. It compiles the source, makes a temporary game
 * directory whose data/stockdata links to the built archives, and points the engine's globals
 * (BaseDirectory, Sys and the working directory) at it. It then unpacks the pictures and loads the
 * level through the game's own loader. Next it steps CameraX and CameraY over the level's extent
 * one 800 x 600 view at a time, draws each view with the game's drawing calls on the headless
 * raster, saves it as a PNG and pastes it, shrunk by the scale, into a cairo surface. The marks
 * for the path, save points, exits, start and secrets go on top last.
 */
#include "Overview.h"

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "LevelSource.h"
#include "assets/Archive.h"
#include "assets/ArchiveKey.h"
#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "core/GamePaths.h"
#include "core/Sprites.h"
#include "level/Collectables.h"
#include "level/Enemies.h"
#include "level/Layers.h"
#include "level/LevelFile.h"
#include "platform/HeadlessPlatform.h"
#include "state/Hero.h"
#include "state/Records.h"
#include "state/Shell.h"
#include "world/HeroDraw.h"
#include "world/LevelObjects.h"

namespace {

constexpr int kViewW = 800;
constexpr int kViewH = 600;
// The lowest a view goes: the camera stops there, and so does the overview.
constexpr int kLowestViewBottom = 3400 + kViewH;

// The colours of the marks (0xRRGGBB).
constexpr uint32_t kStartColour = 0x20E020;
constexpr uint32_t kExitColour = 0xFF2020;
constexpr uint32_t kSaveColour = 0xFFD800;
constexpr uint32_t kSecretColour = 0xFF30FF;
constexpr uint32_t kPathColour = 0x00E0FF;

void SetColour(cairo_t* cr, uint32_t rgb) {
    // The colour is split into three channels, so 0xFFD800 becomes 1.0, about 0.847, and 0.
    cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// All four sides start at 0. DrawOverview sets them to the start view before adding anything, so
// the extent always contains that view.
struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
    void Add(double x, double y, double w, double h) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + w);
        bottom = std::max(bottom, y + h);
    }
};

double Width(const ObjectHead& h) { return h.frameRect.right - h.frameRect.left; }
double Height(const ObjectHead& h) { return h.frameRect.bottom - h.frameRect.top; }

// A game directory of our own that reads the built archives, so that unpacking the pictures
// never touches the build's own directory.
struct ScratchGameDir {
    // The scratch directory's path is empty when it could not be made, and the caller tests for
    // that.
    std::string path;
    explicit ScratchGameDir(const std::string& gameDir) {
        // mkdtemp replaces the XXXXXX in place and returns null on failure, which leaves path
        // empty.
        char name[] = "/tmp/overview-XXXXXX";
        if (!mkdtemp(name)) return;
        path = name;
        const std::string data = path + "/data";
        // Only data/stockdata is linked. The unpacked pictures are written inside the scratch
        // directory, under data/images and data/textures.
        if (mkdir(data.c_str(), 0700) != 0 ||
            symlink((gameDir + "/data/stockdata").c_str(), (data + "/stockdata").c_str()) != 0) {
            path.clear();
        }
    }
    ~ScratchGameDir() {
        std::error_code ignored;
        // remove_all removes the symlink itself and not the archives it points to.
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// The hero's path from a --trace file: its centre in every frame of play.
std::vector<std::pair<double, double>> ReadPath(const std::string& file) {
    // A trace that cannot be opened or has no usable lines gives an empty path.
    std::vector<std::pair<double, double>> path;
    std::ifstream in(file);
    // The lambda finds the first "key": in the line and reads the number after it with strtod, so
    // "heroWorldX":120.5 gives 120.5. A line without the key is skipped.
    auto number = [](const std::string& line, const char* key, double& out) {
        const std::string quoted = std::string("\"") + key + "\":";
        const std::size_t at = line.find(quoted);
        if (at == std::string::npos) return false;
        out = std::strtod(line.c_str() + at + quoted.size(), nullptr);
        return true;
    };
    for (std::string line; std::getline(in, line);) {
        double state = 0, x = 0, y = 0;
        if (!number(line, "GameState", state) || state != Playing) continue;
        if (!number(line, "heroWorldX", x) || !number(line, "heroWorldY", y)) continue;
        // Half the hero's size is added to the stored position to give the hero's centre.
        path.emplace_back(x + HeroWidth / 2, y + HeroHeight / 2);
    }
    return path;
}

// A ring with a label beside it, white-edged so that it reads on any ground.
void Mark(cairo_t* cr, double x, double y, double radius, uint32_t rgb, const std::string& label) {
    // The ring is stroked twice, once 5 wide in white and then 3 wide in the colour over the same
    // path, which leaves a white border on each side. The label is drawn the same way: a black
    // outline first, then a colour fill.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetColour(cr, rgb);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (label.empty()) return;
    // The label starts 3 pixels right of the ring, with its baseline 5 pixels below the centre.
    cairo_move_to(cr, x + radius + 3, y + 5);
    cairo_text_path(cr, label.c_str());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    SetColour(cr, rgb);
    cairo_fill(cr);
}

}  // namespace

bool DrawOverview(const OverviewRequest& request, std::string& error) {
    CompiledLevel level;
    std::vector<std::string> errors;
    if (!CompileLevelFile(request.source, level, errors)) {
        for (const std::string& e : errors) error += e + "\n";
        return false;
    }
    ScratchGameDir dir(request.gameDir);
    if (dir.path.empty()) {
        error = "cannot make a game directory in /tmp";
        return false;
    }
    // BaseDirectory ends in '/' because the paths below append "data/..." directly to it.
    BaseDirectory = dir.path + "/";
    // Some pictures are read from the working directory, as the game reads them from its own.
    const std::string output = std::filesystem::absolute(request.output).string();
    const std::string trace =
        request.trace.empty() ? std::string() : std::filesystem::absolute(request.trace).string();
    const std::filesystem::path previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);

    HeadlessConfig config;
    config.raster = true;
    HeadlessPlatform backend(config);
    Sys = &backend;
    // From here on, every return runs Unset's destructor, which releases the textures, clears Sys
    // and goes back to the previous working directory.
    struct Unset {
        const std::filesystem::path& dir;
        ~Unset() {
            ReleaseAllTextures();
            Sys = nullptr;
            std::error_code ignored;
            std::filesystem::current_path(dir, ignored);
        }
    } unset{previousDir};
    Sys->CreateDevice(false);
    EmptyTextureTable();
    ResetShellState();
    ResetHeroState();
    ResetHeroForNewGame();
    ResetHeroForLevel();
    SetLayerFactors();
    // The images archive unpacks into data/images, and the other two unpack into
    // data/textures/<name>.
    for (const char* archive : {"texessentials", "loadtex", "images"}) {
        const std::string from = BaseDirectory + "data/stockdata/" + archive + ".pbx";
        const std::string to = BaseDirectory + (std::string(archive) == "images" ? "data/images"
                                                                                : "data/textures/" + std::string(archive));
        ExtractArchive(from.c_str(), to.c_str(), kArchiveKey);
    }
    LoadScreenImages();
    UseLevelBytes(level.number, level.FileBytes());
    LoadLevel(level.number);
    UseLevelBytes(level.number, "");
    LoadLevelTextures(level.number);
    // Texture 1 is drawn as each view's full-screen backdrop, and when it is missing the pictures
    // are taken not to have unpacked.
    if (!TextureById(1)) {
        error = "the level's pictures are missing: is " + request.gameDir + " a built game directory?";
        return false;
    }
    CurrentLevel = LastLoadedLevel = level.number;
    GameState = Playing;

    // Where the hero starts: the level start's view and the hero's place in it.
    const double startX = CameraX + HeroScreenX, startY = CameraY + HeroScreenY;
    Extent ext;
    // The left edge ends up at 0 whatever the objects are, because it starts there, only shrinks
    // and is then clamped to 0. The top starts at the start view's top and may move up to 0.
    ext.left = 0;
    ext.top = CameraY;
    ext.right = CameraX + kViewW;
    ext.bottom = CameraY + kViewH;
    for (const LevelObject& o : level.objects) ext.Add(o.x, o.y, Width(o), Height(o));
    for (const EnemyObject& o : level.enemies) ext.Add(o.x, o.y, Width(o), Height(o));
    for (const CollectableObject& o : level.items) ext.Add(o.x, o.y, Width(o), Height(o));
    for (const CoveringObject& o : level.coverings) ext.Add(o.x, o.y, Width(o), Height(o));
    ext.left = std::max(ext.left, 0.0);
    ext.top = std::max(ext.top, 0.0);
    // The bottom never passes 4000, however low the objects reach.
    ext.bottom = std::min(ext.bottom, static_cast<double>(kLowestViewBottom));
    const int scale = request.scale;
    const int x0 = static_cast<int>(ext.left), y0 = static_cast<int>(ext.top);
    // A right edge of 12345 at scale 4, for example, gives ceil(12345 / 4) = 3087 pixels.
    const int outW = static_cast<int>(std::ceil((ext.right - x0) / scale));
    const int outH = static_cast<int>(std::ceil((ext.bottom - y0) / scale));

    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, outW, outH);
    cairo_t* cr = cairo_create(out);
    const std::string tileFile = dir.path + "/view.png";
    const double hx = startX, hy = startY;
    // The views advance by the view size in world pixels until they cover outW * scale, which may
    // run up to scale - 1 pixels past the extent.
    for (int top = y0; top < y0 + outH * scale; top += kViewH) {
        for (int left = x0; left < x0 + outW * scale; left += kViewW) {
            CameraX = left;
            CameraY = top;
            // A failed BeginScene ends only this row of views, and the outer loop goes on with the
            // next row.
            if (!Sys->BeginScene()) break;
            // The drawing order is the backdrop, back parallax, objects, enemies, items, hero,
            // coverings, then front parallax, each over the one before.
            SpriteDraw(TextureById(1), &kFullScreen, 0, 0, kOpaque);
            DrawParallax(1);
            DrawLevelObjects();
            DrawEnemies();
            DrawCollectables();
            // The hero is drawn at its start place in view coordinates, with y given at its feet.
            DrawHero(static_cast<int>(hx - left), static_cast<int>(hy - top + HeroHeight), 0);
            DrawCoverings();
            DrawParallax(2);
            Sys->EndScene();
            // Each view reaches cairo through view.png in the scratch directory, which every view
            // overwrites.
            if (!backend.SaveScreenshot(tileFile.c_str())) {
                error = "cannot draw a view";
                break;
            }
            cairo_surface_t* view = cairo_image_surface_create_from_png(tileFile.c_str());
            cairo_save(cr);
            // The scale is set before placing the view, so the view is positioned in world pixels
            // relative to x0 and y0, and the clip keeps the filtering inside the view's own box.
            cairo_scale(cr, 1.0 / scale, 1.0 / scale);
            cairo_rectangle(cr, left - x0, top - y0, kViewW, kViewH);
            cairo_clip(cr);
            cairo_set_source_surface(cr, view, left - x0, top - y0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(view);
        }
    }

    // The marks, in overview pixels.
    auto px = [&](double wx) { return (wx - x0) / scale; };
    // With x0 at 0 and scale 4, for example, world x 800 maps to overview x 200.
    auto py = [&](double wy) { return (wy - y0) / scale; };
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    if (!trace.empty()) {
        const auto path = ReadPath(trace);
        if (path.empty()) std::fprintf(stderr, "levelc: no frames of play in %s\n", trace.c_str());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_new_path(cr);
        // The first line_to, made with no current point, starts the path where the hero first
        // stands.
        for (const auto& p : path) cairo_line_to(cr, px(p.first), py(p.second));
        SetColour(cr, kPathColour);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (const LevelObject& o : level.objects) {
        if (o.savePoint) Mark(cr, px(o.x + Width(o) / 2), py(o.y + Height(o) / 2), 10, kSaveColour, "save");
    }
    for (const CollectableObject& o : level.items) {
        if (o.levelExit) Mark(cr, px(o.x + Width(o) / 2), py(o.y + Height(o) / 2), 12, kExitColour, "exit");
    }
    Mark(cr, px(startX + HeroWidth / 2), py(startY + HeroHeight / 2), 12, kStartColour, "start");
    for (std::size_t i = 0; i < level.secrets.size(); ++i) {
        const LevelSecret& s = level.secrets[i];
        // Secrets are numbered from 1 in source order.
        Mark(cr, px(s.x), py(s.y), 9, kSecretColour, std::to_string(i + 1) + " " + s.note);
    }
    cairo_destroy(cr);
    // The PNG is written even after a view has failed, and that error is still returned.
    const cairo_status_t written = cairo_surface_write_to_png(out, output.c_str());
    cairo_surface_destroy(out);
    if (!error.empty()) return false;
    if (written != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + request.output;
        return false;
    }
    // The level loader's own messages end without a line break.
    std::printf("\n%s: %d x %d pixels, world (%d, %d) to (%d, %d) at 1:%d, %zu secrets\n",
                request.output.c_str(), outW, outH, x0, y0, x0 + outW * scale, y0 + outH * scale,
                scale, level.secrets.size());
    return true;
}
