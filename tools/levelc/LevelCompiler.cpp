/*
 * Compiles a line-based level source into a CompiledLevel. Run splits the text into Directives,
 * then reads the level number, then the single look line, then hands every directive to Handle,
 * which picks a builder that fills objects, enemies, items, parallax, coverings or secrets. Each
 * builder reads its own keys through Number, which marks them used; ApplyOverrides then writes any
 * remaining key that names a record field, and CheckUnused reports whatever is left. Every record
 * is pushed together with its source line into a parallel origins vector. Under a look, ground
 * pieces record earth rectangles, and LayLookedWorld turns them into generated directive lines
 * that are compiled and rotated into place. Errors are collected rather than thrown, and Run
 * succeeds only when none were reported.
 */
#include "LevelCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "level/Animation.h"

// Drops everything from '#' on and takes the first word as the verb, so a blank or comment-only
// line yields false and no directive. Every other word becomes a key/value pair split at its first
// '='. A bare first word containing a dot is the texture, and any other bare word becomes the key
// with value "1". For example, "ground forest.ground.top x=0 y=500 float" gives texture
// forest.ground.top and args x=0, y=500, float=1.
bool Compiler::ParseLine(const std::string& raw, int line, Directive& d) {
    std::string text = raw;
    const std::size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string word;
    if (!(words >> d.verb)) return false;
    d.line = line;
    if (d.verb == "secret") {
        // The note is free words to the end of the line, so it is cut off before the split.
        const std::size_t note = text.find(" note=");
        if (note != std::string::npos) {
            d.note = text.substr(note + 6);
            // Trims trailing spaces, tabs and CR. A note made only of blanks ends up empty,
            // because npos + 1 wraps to 0, and Secret then reports that the note is missing.
            d.note.erase(d.note.find_last_not_of(" \t\r") + 1);
            d.args.emplace_back("note", d.note);
            text.erase(note);
            // The stream is rebuilt from the shortened text, and the verb is read again so that
            // the loop below starts on the first argument.
            words = std::istringstream(text);
            words >> d.verb;
        }
    }
    bool first = true;
    while (words >> word) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
            if (first && word.find('.') != std::string::npos) {
                d.texture = word;
            } else {
                d.args.emplace_back(word, "1");
            }
        } else {
            d.args.emplace_back(word.substr(0, eq), word.substr(eq + 1));
        }
        first = false;
    }
    return true;
}

// Only tests whether the key is present; unlike Number, it does not mark the key as used.
bool Compiler::Has(const std::string& key) const {
    for (const auto& a : d_->args) {
        if (a.first == key) return true;
    }
    return false;
}

// Reads the first arg with this key. It is marked used even when its value is bad, so a bad value
// gets one error and not also "unknown setting". The words left and right give 1 and 2, which are
// the values facing accepts. Otherwise strtod must consume the whole string to a finite value, so
// "12px", an empty value, "inf" and "nan" are all errors. An absent key is an error only when
// required.
bool Compiler::Number(const std::string& key, double& value, bool required) {
    for (const auto& a : d_->args) {
        if (a.first != key) continue;
        MarkUsed(key);
        if (a.second == "left") {
            value = 1;
            return true;
        }
        if (a.second == "right") {
            value = 2;
            return true;
        }
        char* end = nullptr;
        value = std::strtod(a.second.c_str(), &end);
        if (a.second.empty() || *end != '\0' || !std::isfinite(value)) {
            Error(line_, key + " needs a number, not \"" + a.second + "\"");
            return false;
        }
        return true;
    }
    if (required) Error(line_, d_->verb + " needs " + key + "=");
    return false;
}

// On a malformed value this returns the fallback, but Number has already recorded the error, so
// the directive still fails.
double Compiler::NumberOr(const std::string& key, double fallback) {
    double v = fallback;
    return Number(key, v, false) ? v : fallback;
}

// Must run after the builder has read or marked its own keys; otherwise those keys would also be
// written into the record. The step skips used keys and keys that match no field descriptor,
// leaving the latter for CheckUnused. Number marks each written key as used, so a duplicate key is
// written once, from its first value.
bool Compiler::ApplyOverrides(void* record, const std::vector<FieldDesc>& fields) {
    bool ok = true;
    for (const auto& a : d_->args) {
        if (used_.count(a.first)) continue;
        const FieldDesc* f = FindField(fields, a.first);
        if (!f) continue;
        double value = 0;
        if (!Number(a.first, value, true)) {
            ok = false;
            continue;
        }
        if (!SetField(record, *f, value)) {
            Error(line_, a.first + "=" + a.second + " does not fit the field");
            ok = false;
        }
    }
    return ok;
}

// Run this last for a directive. Any key that no builder step read or marked is reported once for
// each occurrence.
void Compiler::CheckUnused() {
    for (const auto& a : d_->args) {
        if (!used_.count(a.first)) Error(line_, "unknown setting " + a.first + " for " + d_->verb);
    }
}

// The name must be in the catalog and must also start with "<theme>.", so a texture of another
// theme is rejected even though it exists.
const TextureEntry* Compiler::Texture(bool required) {
    if (d_->texture.empty()) {
        if (required) Error(line_, d_->verb + " needs a texture name");
        return nullptr;
    }
    const std::string prefix = out_->theme + ".";
    const TextureEntry* e = FindTextureByName(d_->texture);
    if (!e || d_->texture.compare(0, prefix.size(), prefix) != 0) {
        Error(line_, "unknown texture " + d_->texture + " in theme " + out_->theme);
        return nullptr;
    }
    return e;
}

bool Compiler::ExpectKind(const TextureEntry* e, std::initializer_list<TextureKind> kinds) {
    if (!e) return false;
    for (TextureKind k : kinds) {
        if (e->kind == k) return true;
    }
    Error(line_, std::string(e->name) + " cannot be used for " + d_->verb);
    return false;
}

// The frame rect is set to one cell's size at the origin before SelectFrameCell, which takes
// framesPerRow from the head to place the rect on the chosen cell.
void Compiler::SetCell(ObjectHead& head, const TextureEntry& e, int cell) {
    head.frameRect = {0, 0, e.cellW, e.cellH};
    head.framesPerRow = e.framesPerRow;
    SelectFrameCell(head, cell);
}

// Zeroes the whole head and then sets the defaults every builder starts from: one frame at the
// entry's first cell, layer 4 and visible.
ObjectHead Compiler::Head(const TextureEntry& e, double x, double y) {
    ObjectHead h;
    std::memset(&h, 0, sizeof h);
    h.TexId = e.id;
    h.x = x;
    h.y = y;
    h.startFrame = e.firstCell;
    h.frameCount = 1;
    h.frameStep = e.frameStep;
    h.layer = 4;
    h.visible = 1;
    SetCell(h, e, e.firstCell);
    return h;
}

void Compiler::LevelObjects(const std::string& verb) {
    const TextureEntry* e = Texture(true);
    double x = 0, y = 0;
    // Both coordinates are read before the early return, so a directive missing x and y reports
    // both.
    const bool hasX = Number("x", x, true);
    const bool hasY = Number("y", y, true);
    if (!e || !hasX || !hasY) return;

    LevelObject base;
    std::memset(&base, 0, sizeof base);
    static_cast<ObjectHead&>(base) = Head(*e, x, y);
    // The cell is applied only when given. Without it, NumberOr returns the first cell that Head
    // already selected.
    int cell = static_cast<int>(NumberOr("cell", e->firstCell));
    if (Has("cell")) {
        base.startFrame = cell;
        SetCell(base, *e, cell);
    }
    // Tiling: `width` repeats the piece sideways, `height` downwards; the last piece is moved
    // back so that the run ends exactly at the size asked for.
    const double width = NumberOr("width", e->cellW);
    const double height = NumberOr("height", e->cellH);
    if (width < e->cellW || height < e->cellH) {
        Error(line_, "width and height must be at least one piece (" + std::to_string(e->cellW) + " x " +
                         std::to_string(e->cellH) + ")");
        return;
    }
    // `overlap` lets neighbouring pieces of a sideways run overlap: the hero stands only where
    // its centre lies strictly inside a piece, so on an edge that two pieces merely share it
    // would stand on neither and drop through the floor.
    const double overlap = NumberOr("overlap", 0);
    if (overlap < 0 || overlap >= e->cellW || overlap != std::floor(overlap)) {
        Error(line_, "overlap must be a whole number below the piece's width (" +
                         std::to_string(e->cellW) + ")");
        return;
    }
    const double stepX = e->cellW - overlap;
    // Worked example: cellW 64, width 200, overlap 4 gives stepX 60 and ceil(136 / 60) = 3, so
    // across = 4, with pieces at x, x+60, x+120 and the last moved back to x+136. Rows use no
    // overlap: height 100 with cellH 32 gives ceil(3.125) = 4 rows, the last at y+68.
    const int across = 1 + static_cast<int>(std::ceil((width - e->cellW) / stepX));
    const int down = static_cast<int>(std::ceil(height / e->cellH));

    if (verb == "ground") {
        if (!ExpectKind(e, {TextureKind::Ground})) return;
        base.solid = 1;
        const std::string name = e->name;
        const std::string earthy = out_->theme + ".ground.";
        // Only ground whose name starts with "<theme>.ground." is earthy. The first such piece
        // fixes earthAt_, the index where generated earth objects are inserted, unless an earth
        // directive already fixed it.
        if (looked_ && name.compare(0, earthy.size(), earthy) == 0) {
            // Under a look the earth is drawn on the grid, and the ground piece only holds.
            base.visible = 0;
            if (!earthPlaced_) {
                earthAt_ = out_->objects.size();
                earthPlaced_ = true;
            }
            // A piece that does not hold only says where earth lies (under a wall, in a pit).
            double solid = 1;
            Number("solid", solid, false);
            EarthOfGround(*e, x, y, width, height, solid != 0);
            // A non-holding piece adds no object at all. Its geometry keys are marked so that
            // CheckUnused passes; field overrides are never applied, so any other key is reported
            // as unknown.
            if (solid == 0) {
                for (const char* k : {"x", "y", "width", "height", "float", "visible"}) MarkUsed(k);
                CheckUnused();
                return;
            }
        } else if (Has("float")) {
            Error(line_, "float is for the ground of a level with a look");
        }
        // Marked for every ground piece so that float, already handled or reported above, is not
        // reported again as unknown.
        MarkUsed("float");
    } else if (verb == "wall") {
        if (!ExpectKind(e, {TextureKind::Wall})) return;
        base.solid = 1;
        base.requiredKey = kWallKey;
    } else if (verb == "door") {
        if (!ExpectKind(e, {TextureKind::Door})) return;
        double key = 0;
        if (!Number("key", key, true)) return;
        // Door keys run from 1 to kWallKey - 1, because kWallKey is the requiredKey given to every
        // wall.
        if (key < 1 || key >= kWallKey || key != std::floor(key)) {
            Error(line_, "a door key must be a whole number from 1 to " + std::to_string(kWallKey - 1));
            return;
        }
        base.solid = 1;
        base.requiredKey = static_cast<int32_t>(key);
        base.frameCount = e->stripLength;
    } else if (verb == "ladder") {
        if (!ExpectKind(e, {TextureKind::Ladder})) return;
        base.climbable = 1;
    } else if (verb == "container") {
        if (!ExpectKind(e, {TextureKind::Container})) return;
        double id = 0;
        if (!Number("id", id, true)) return;
        // The upper bound keeps the int32 cast in range; 1 is kept for enemy drops, per the
        // message.
        if (id < 2 || id != std::floor(id) || id > INT32_MAX) {
            Error(line_, "a container id must be a whole number from 2 (1 marks enemy drops)");
            return;
        }
        base.solid = 1;
        base.containerId = static_cast<int32_t>(id);
        base.frameCount = e->stripLength;
    } else if (verb == "savepoint") {
        if (!ExpectKind(e, {TextureKind::SavePoint})) return;
        base.savePoint = 1;
        base.startFrame = 0;
        base.frameCount = e->stripLength;
    } else if (verb == "springboard") {
        if (!ExpectKind(e, {TextureKind::Springboard})) return;
        base.solid = 1;
        base.springboard = 1;
        base.animated = 1;
        base.frameCount = e->stripLength;
    } else if (verb == "crumble") {
        if (!ExpectKind(e, {TextureKind::CrumblyLedge})) return;
        // The ledge's partnerId names a separate sheet, whose strip becomes the crumble animation.
        // The delay defaults to 30.
        const TextureEntry* sheet = FindTexture(out_->theme, e->partnerId);
        if (!sheet) {
            Error(line_, std::string(e->name) + " has no crumble sheet");
            return;
        }
        base.solid = 1;
        base.crumbles = 1;
        base.crumbleTexId = sheet->id;
        base.crumbleStartFrame = sheet->firstCell;
        base.crumbleFrameCount = sheet->stripLength;
        base.crumbleDelay = static_cast<int32_t>(NumberOr("delay", 30));
    } else if (verb == "mover") {
        if (!ExpectKind(e, {TextureKind::MovingPlatform, TextureKind::Ground})) return;
        double speed = 0;
        if (!Number("speed", speed, true)) return;
        if (speed == 0) {
            Error(line_, "a mover needs a speed other than 0");
            return;
        }
        base.solid = 1;
        base.moveSpeed = static_cast<float>(speed);
        double lo = 0, hi = 0;
        // Mover bounds come in pairs per axis, and the start position must lie inside them. These
        // errors do not return, so every problem is reported; the object is still built, but Run
        // then fails.
        const bool minX = Number("minX", lo, false);
        const bool maxX = Number("maxX", hi, false);
        if (minX != maxX) Error(line_, "a mover needs both minX and maxX, or neither");
        if (minX && maxX) {
            base.movesHorizontally = 1;
            base.minX = static_cast<float>(lo);
            base.maxX = static_cast<float>(hi);
            if (!(lo <= x && x <= hi)) Error(line_, "x must lie between minX and maxX");
        }
        const bool minY = Number("minY", lo, false);
        const bool maxY = Number("maxY", hi, false);
        if (minY != maxY) Error(line_, "a mover needs both minY and maxY, or neither");
        if (minY && maxY) {
            base.movesVertically = 1;
            base.minY = static_cast<float>(lo);
            base.maxY = static_cast<float>(hi);
            if (!(lo <= y && y <= hi)) Error(line_, "y must lie between minY and maxY");
        }
        if (!base.movesHorizontally && !base.movesVertically) {
            Error(line_, "a mover needs minX/maxX, minY/maxY or both");
        }
    } else if (verb == "pulse") {
        if (!ExpectKind(e, {TextureKind::Pulsing})) return;
        base.solid = 1;
        // Alpha defaults to 254 and step to 2. Both are cast to int16 with no range check, and
        // only a zero step is rejected.
        base.alpha = static_cast<int16_t>(NumberOr("alpha", 254));
        base.alphaStep = static_cast<int16_t>(NumberOr("step", 2));
        if (base.alphaStep == 0) Error(line_, "a pulsing platform needs a step other than 0");
    } else {  // deco
        base.frameCount = e->stripLength;
        base.animated = e->stripLength > 1 ? 1 : 0;
    }
    // These keys are consumed by the tiling loop or the ladder check, so they must not reach
    // ApplyOverrides. solidtop is marked for every verb, but only ladders read it.
    for (const char* k : {"x", "y", "width", "height", "overlap", "cell", "solidtop"}) MarkUsed(k);
    if (!ApplyOverrides(&base, kObjectFields)) return;
    CheckUnused();

    // Every tile is a copy of base and differs only in position, plus solidity for a ladder's top
    // row. Row 0 is the topmost piece because rows go downwards.
    for (int row = 0; row < down; ++row) {
        for (int col = 0; col < across; ++col) {
            LevelObject piece = base;
            piece.x = col == across - 1 ? x + width - e->cellW : x + col * stepX;
            piece.y = row == down - 1 ? y + height - e->cellH : y + row * e->cellH;
            // A ladder that can be stood on is solid at its top piece only.
            if (verb == "ladder" && Has("solidtop")) piece.solid = row == 0 ? 1 : 0;
            AddObject(piece);
        }
    }
}

void Compiler::Enemy() {
    const TextureEntry* e = Texture(true);
    double x = 0, y = 0;
    const bool hasX = Number("x", x, true);
    const bool hasY = Number("y", y, true);
    // x and y are read before the kind check, so missing coordinates are reported even when the
    // texture is wrong. ExpectKind also returns false on a null texture, which Texture has already
    // reported.
    if (!ExpectKind(e, {TextureKind::Walker, TextureKind::Flyer, TextureKind::Hider,
                        TextureKind::Attacker, TextureKind::TwoSheetEnemy}) ||
        !hasX || !hasY) {
        return;
    }
    EnemyObject o;
    std::memset(&o, 0, sizeof o);
    static_cast<ObjectHead&>(o) = Head(*e, x, y);
    o.frameCount = e->stripLength;
    o.animated = 1;
    o.active = 1;
    o.emerged = 1;
    o.facing = 1;
    // Base values shared by all kinds before the switch below adjusts them per kind: health 60,
    // damage 10, facing 1 (left), no ground index and bobPhase -1.
    o.health = 60;
    o.damage = 10;
    o.groundIndex = -1;
    o.bobPhase = -1;
    switch (e->kind) {
        case TextureKind::Walker:
            o.moving = 1;
            o.speed = 2;
            break;
        case TextureKind::Flyer:
            o.moving = 1;
            o.speed = 2;
            o.patrolRange = 150;
            o.bobPhase = 0;
            break;
        case TextureKind::Hider:
            o.hiddenTicks = 90;
            break;
        case TextureKind::Attacker:
            o.moving = 1;
            o.speed = 1;
            o.attacker = 1;
            o.attackEnds = 1;
            break;
        default:  // the brute: always the left-facing sheet in the file
            o.TexId = 400;
            o.moving = 1;
            o.speed = 2;
            o.health = 100;
            o.damage = 20;
            break;
    }
    double v = 0;
    // Explicit settings override the kind defaults. The names differ from field names (patrol,
    // bob, hidden), and this read marks them so that ApplyOverrides does not see them.
    if (Number("speed", v, false)) o.speed = static_cast<int32_t>(v);
    if (Number("facing", v, false)) o.facing = static_cast<int32_t>(v);
    if (Number("patrol", v, false)) o.patrolRange = static_cast<int32_t>(v);
    if (Number("bob", v, false)) o.bobPhase = static_cast<float>(v);
    if (Number("hidden", v, false)) o.hiddenTicks = static_cast<int32_t>(v);
    // An enemy released by something starts inactive and invisible.
    if (Number("releasedBy", v, false)) {
        o.releasedBy = static_cast<int32_t>(v);
        o.active = 0;
        o.visible = 0;
    }
    MarkUsed("x");
    MarkUsed("y");
    // Checked after the override, so facing=left or facing=right (read as 1 and 2) passes and any
    // other number fails.
    if (o.facing != 1 && o.facing != 2) Error(line_, "facing must be left or right");
    if (!ApplyOverrides(&o, kEnemyFields)) return;
    CheckUnused();
    out_->enemies.push_back(o);
    // enemyOrigins_ stays index-parallel to out_->enemies, and both are rotated together when
    // generated records are inserted.
    enemyOrigins_.push_back(line_);
}

void Compiler::Item() {
    const TextureEntry* e = Texture(true);
    double x = 0, y = 0;
    const bool hasX = Number("x", x, true);
    const bool hasY = Number("y", y, true);
    if (!ExpectKind(e, {TextureKind::Collectable}) || !hasX || !hasY) return;
    CollectableObject o;
    std::memset(&o, 0, sizeof o);
    static_cast<ObjectHead&>(o) = Head(*e, x, y);
    o.frameCount = e->stripLength;
    o.animated = e->stripLength > 1 ? 1 : 0;
    o.present = 1;
    double v = 0;
    // Returns the fallback both when the key is absent and when its value was bad. The three
    // required roles (key, offer, teleporter) report an error when their key is missing.
    auto field = [&](const char* key, double fallback, bool required) -> int32_t {
        double value = fallback;
        if (!Number(key, value, required)) return static_cast<int32_t>(fallback);
        return static_cast<int32_t>(value);
    };
    switch (e->role) {
        case ItemRole::Score: o.score = field("score", 10, false); break;
        case ItemRole::Energy: o.energy = field("energy", 25, false); break;
        case ItemRole::Ammo: o.ammo = field("ammo", 10, false); break;
        case ItemRole::Life: o.lives = field("lives", 1, false); break;
        case ItemRole::Key: o.key = field("key", 0, true); break;
        case ItemRole::Speed: o.speedFrames = field("speed", 640, false); break;
        case ItemRole::Invincibility: o.invincibleFrames = field("invincible", 640, false); break;
        case ItemRole::Time: o.timeBonus = field("time", 30, false); break;
        case ItemRole::Offer: o.offer = field("offer", 0, true); break;
        case ItemRole::Teleporter:
        case ItemRole::TeleporterExit: o.teleporter = field("teleporter", 0, true); break;
        case ItemRole::Exit: o.levelExit = 1; break;
        case ItemRole::None: break;
    }
    // Any item may add effects of the others.
    if (Number("score", v, false)) o.score = static_cast<int32_t>(v);
    if (Number("energy", v, false)) o.energy = static_cast<int32_t>(v);
    if (Number("ammo", v, false)) o.ammo = static_cast<int32_t>(v);
    if (Number("lives", v, false)) o.lives = static_cast<int32_t>(v);
    if (Number("key", v, false)) o.key = static_cast<int32_t>(v);
    if (Number("speed", v, false)) o.speedFrames = static_cast<int32_t>(v);
    if (Number("invincible", v, false)) o.invincibleFrames = static_cast<int32_t>(v);
    if (Number("time", v, false)) o.timeBonus = static_cast<int32_t>(v);
    if (Number("offer", v, false)) o.offer = static_cast<int32_t>(v);
    if (Number("releasedBy", v, false)) {
        o.releasedBy = static_cast<int32_t>(v);
        o.present = 0;
    }
    MarkUsed("x");
    MarkUsed("y");
    // Teleporter entrances use 1 to 49 and exits 51 to 99. For offers and keys, 0 means none and
    // passes the checks.
    if (e->role == ItemRole::Teleporter && (o.teleporter < 1 || o.teleporter > 49)) {
        Error(line_, "a teleporter number runs from 1 to 49");
    }
    if (e->role == ItemRole::TeleporterExit && (o.teleporter < 51 || o.teleporter > 99)) {
        Error(line_, "a teleporter exit number runs from 51 to 99");
    }
    if (o.offer != 0 && (o.offer < 1 || o.offer > 10)) Error(line_, "an offer runs from 1 to 10");
    if (o.key != 0 && (o.key < 1 || o.key >= kWallKey)) {
        Error(line_, "a key number runs from 1 to " + std::to_string(kWallKey - 1));
    }
    if (!ApplyOverrides(&o, kItemFields)) return;
    CheckUnused();
    out_->items.push_back(o);
    itemOrigins_.push_back(line_);
}

void Compiler::Layer(bool parallax) {
    const TextureEntry* e = Texture(true);
    double x = 0, y = 0;
    const bool hasX = Number("x", x, true);
    const bool hasY = Number("y", y, true);
    if (!ExpectKind(e, {parallax ? TextureKind::Parallax : TextureKind::Covering}) || !hasX || !hasY) {
        return;
    }
    ParallaxObject o;
    std::memset(&o, 0, sizeof o);
    static_cast<ObjectHead&>(o) = Head(*e, x, y);
    o.frameCount = e->stripLength;
    o.animated = e->stripLength > 1 ? 1 : 0;
    if (parallax) {
        // The layer defaults to the texture's suggested layer. Layer 4, the layer Head gives level
        // objects, is rejected here.
        o.layer = static_cast<int32_t>(NumberOr("layer", e->suggestedLayer));
        if (o.layer < 0 || o.layer > 6 || o.layer == 4) {
            Error(line_, "a parallax layer is 0 to 3 (behind) or 5 to 6 (in front)");
        }
        o.swayRange = static_cast<int32_t>(NumberOr("sway", 0));
        o.driftRange = static_cast<int32_t>(NumberOr("drift", 0));
        // If sway or drift is set, the speed defaults to 1; otherwise it defaults to 0, so a plain
        // layer stays still.
        o.driftSpeed = static_cast<float>(NumberOr("speed", (o.swayRange || o.driftRange) ? 1.0 : 0.0));
        if (o.swayRange > 0 && e->strips < 2) o.animated = e->stripLength > 1 ? 1 : 0;
    }
    MarkUsed("x");
    MarkUsed("y");
    if (!ApplyOverrides(&o, kLayerFields)) return;
    CheckUnused();
    if (parallax) {
        out_->parallax.push_back(o);
        layerOrigins_.push_back(line_);
    } else {
        out_->coverings.push_back(o);
        coverOrigins_.push_back(line_);
    }
}

// Builds a record entirely from field descriptors, with no defaults beyond zero. Handle calls this
// only for the five raw verbs, so fields is always set, and any verb not matched below is
// raw-item.
void Compiler::Raw() {
    const std::string& verb = d_->verb;
    const std::vector<FieldDesc>* fields = nullptr;
    if (verb == "raw-object") fields = &kObjectFields;
    if (verb == "raw-enemy") fields = &kEnemyFields;
    if (verb == "raw-parallax" || verb == "raw-cover") fields = &kLayerFields;
    if (verb == "raw-item") fields = &kItemFields;
    union {
        LevelObject object;
        EnemyObject enemy;
        ParallaxObject layer;
        CollectableObject item;
    } record;
    // The union is zeroed as a whole, so fields the args do not set read as 0 in whichever record
    // type is pushed.
    std::memset(&record, 0, sizeof record);
    if (!d_->texture.empty()) {
        const TextureEntry* e = Texture(true);
        if (!e) return;
        // The texture is optional here, but a name that is given must belong to the theme.
        record.object.TexId = e->id;
    }
    if (!ApplyOverrides(&record, *fields)) return;
    CheckUnused();
    if (verb == "raw-object") {
        AddObject(record.object);
    } else if (verb == "raw-enemy") {
        out_->enemies.push_back(record.enemy);
        enemyOrigins_.push_back(line_);
    } else if (verb == "raw-parallax") {
        out_->parallax.push_back(record.layer);
        layerOrigins_.push_back(line_);
    } else if (verb == "raw-cover") {
        out_->coverings.push_back(record.layer);
        coverOrigins_.push_back(line_);
    } else {
        out_->items.push_back(record.item);
        itemOrigins_.push_back(line_);
    }
}

// A secret is a note for the designer's tools: it places nothing in the level.
void Compiler::Secret() {
    // x and y are required and must be whole numbers. The note comes from ParseLine, which also
    // stored it as an arg, so it is marked used here.
    if (!d_->texture.empty()) Error(line_, "secret takes x=, y= and note=, not " + d_->texture);
    LevelSecret s;
    s.line = line_;
    double x = 0, y = 0;
    const bool hasX = Number("x", x, true);
    const bool hasY = Number("y", y, true);
    MarkUsed("note");
    if ((hasX && x != std::floor(x)) || (hasY && y != std::floor(y))) {
        Error(line_, "a secret's x and y are whole numbers");
    }
    if (d_->note.empty()) Error(line_, "secret needs note= with words saying what it is");
    CheckUnused();
    s.x = static_cast<int>(x);
    s.y = static_cast<int>(y);
    s.note = d_->note;
    out_->secrets.push_back(s);
}

// Records the piece's own rectangle, flagged true for every ground texture except
// <theme>.ground.fill. A holding piece that does not float gets a second rectangle 200 pixels tall
// under it. For example, y=500 with height 32 adds 532 to 732.
void Compiler::EarthOfGround(const TextureEntry& e, double x, double y, double width, double height,
                             bool holds) {
    const bool fill = std::string(e.name) == out_->theme + ".ground.fill";
    earth_.push_back({x, x + width, y, y + height, !fill});
    // Ground rests on earth down to the lowest view, unless it floats (a ledge, an island in
    // the air): then its underside shows.
    if (holds && !Has("float")) earth_.push_back({x, x + width, y + height, y + height + 200, false});
}

// Sets d_, line_ and used_ itself, because this runs before Handle, and Number, MarkUsed and
// CheckUnused all work on them.
bool Compiler::ReadLook(const Directive& d) {
    d_ = &d;
    line_ = d.line;
    used_.clear();
    const std::string& theme = out_->theme;
    // The map gives each theme's own look name. Choosing it leaves look_.look and look_.sky
    // unchanged.
    static const std::map<std::string, std::string> own = {
        {"forest", "meadow"}, {"castle", "gate"}, {"ice", "floes"}};
    std::string name = d.texture;
    // A look name has no dot, so ParseLine stores it as a bare word with value "1" rather than as
    // the texture.
    if (name.empty() && !d.args.empty() && d.args[0].second == "1") {
        name = d.args[0].first;
        MarkUsed(name);
    }
    if (name.empty()) {
        Error(line_, "look needs the name of a look of the " + theme + " theme");
        return false;
    }
    look_.theme = theme;
    // Any other look must have a "<theme>.<name>.far" texture, and its sky defaults to the same
    // name unless sky= is given.
    if (name != own.at(theme)) {
        if (!FindTextureByName(theme + "." + name + ".far")) {
            Error(line_, "the " + theme + " theme has no look " + name + " (its own is " + own.at(theme) + ")");
            return false;
        }
        look_.look = name;
        look_.sky = name;
    }
    for (const auto& a : d.args) {
        if (a.first == "sky") {
            MarkUsed("sky");
            if (!FindTextureByName(theme + "." + a.second + ".sky")) {
                Error(line_, "the " + theme + " theme has no sky " + a.second);
                return false;
            }
            look_.sky = a.second;
        }
    }
    double sea = 0;
    // The sea line is accepted only for the ice theme, and only as a positive whole number.
    if (Number("sea", sea, false)) {
        if (theme != "ice" || sea <= 0 || sea != std::floor(sea)) {
            Error(line_, "sea= is the waterline of an ice level, in whole pixels");
            return false;
        }
        look_.sea = static_cast<int>(sea);
    }
    CheckUnused();
    looked_ = true;
    lookLine_ = d.line;
    return true;
}

// Compiles generated lines through Handle and then moves the records they appended to index at.
// For example, with 10 records, at = 3 and 4 new records, the new ones land at 3 to 6 and the old
// 3 to 9 move to 7 to 13. Origins are rotated the same way to stay parallel. Every generated line
// carries lookLine_, so its errors point at the look line.
template <class Record>
void Compiler::Generated(const std::vector<std::string>& lines, std::vector<Record>& table,
                         std::vector<int>& origins, std::size_t at) {
    const std::size_t before = table.size();
    for (const std::string& text : lines) {
        Directive d;
        if (ParseLine(text, lookLine_, d)) Handle(d);
    }
    std::rotate(table.begin() + static_cast<std::ptrdiff_t>(at), table.begin() + static_cast<std::ptrdiff_t>(before),
                table.end());
    std::rotate(origins.begin() + static_cast<std::ptrdiff_t>(at),
                origins.begin() + static_cast<std::ptrdiff_t>(before), origins.end());
}

// Called only when no error was reported. The view's right edge is the furthest right edge of any
// solid object, capped at 20000.
void Compiler::LayLookedWorld() {
    // No view goes right of the last solid thing.
    double right = 0;
    for (const LevelObject& o : out_->objects) {
        if (o.solid) right = std::max(right, o.x + (o.frameRect.right - o.frameRect.left));
    }
    look_.viewRight = std::min(20000.0, right);
    const LaidWorld world = LayWorld(earth_, look_);
    // Generated parallax strips go where the look line stood among the parallax directives, and
    // earth goes at earthAt_. Front coverings are appended after all others.
    Generated(world.layers, out_->parallax, layerOrigins_, stripsAt_);
    // With neither an earth line nor earthy ground, the earth goes after every object.
    if (!earthPlaced_) earthAt_ = out_->objects.size();
    Generated(world.earth, out_->objects, objectOrigins_, earthAt_);
    Generated(world.front, out_->coverings, coverOrigins_, out_->coverings.size());
}

void Compiler::Handle(const Directive& d) {
    d_ = &d;
    line_ = d.line;
    used_.clear();
    const std::string& v = d.verb;
    // The look itself was read by ReadLook. Here it only records how many parallax records precede
    // it, which is where LayLookedWorld inserts the generated strips.
    if (v == "level" || v == "theme") return;  // read before the rest
    if (v == "look") {
        stripsAt_ = out_->parallax.size();
        return;
    }
    if (v == "earth") {
        // These errors do not stop the step, so earthAt_ is still set and later checks run against
        // it.
        if (!d.texture.empty() || !d.args.empty()) Error(line_, "earth takes nothing more");
        if (!looked_) Error(line_, "earth places the earth of a look: the source has no look line");
        if (earthPlaced_) Error(line_, "earth comes before the first ground piece, once");
        earthAt_ = out_->objects.size();
        earthPlaced_ = true;
        return;
    }
    // Guards the builders, which need the level's theme. Run stops before Handle when no level
    // line was found.
    if (out_->number == 0) {
        Error(line_, "the level number (level N) must come first");
        return;
    }
    if (v == "ground" || v == "wall" || v == "door" || v == "ladder" || v == "container" ||
        v == "savepoint" || v == "springboard" || v == "crumble" || v == "mover" || v == "pulse" ||
        v == "deco") {
        LevelObjects(v);
    } else if (v == "enemy") {
        Enemy();
    } else if (v == "item") {
        Item();
    } else if (v == "parallax") {
        Layer(true);
    } else if (v == "cover") {
        Layer(false);
    } else if (v == "secret") {
        Secret();
    } else if (v.compare(0, 4, "raw-") == 0 &&
               (v == "raw-object" || v == "raw-enemy" || v == "raw-parallax" || v == "raw-cover" ||
                v == "raw-item")) {
        Raw();
    } else {
        Error(line_, "unknown directive " + v);
    }
}

bool Compiler::Run(const std::string& text, CompiledLevel& out) {
    out_ = &out;
    // The output is reset first, so nothing from an earlier compile remains.
    out = CompiledLevel();
    std::vector<Directive> directives;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw)) {
        ++line;
        Directive d;
        if (ParseLine(raw, line, d)) directives.push_back(d);
    }
    std::string theme;
    int themeLine = 0;
    for (const Directive& d : directives) {
        if (d.verb == "level") {
            char* end = nullptr;
            // "level 3" stores 3 as a bare-word arg, while a dotted word such as 3.5 lands in
            // texture and then fails strtol's full-string check. Extra words, a number outside 1
            // to 15, or a second level line are errors.
            const std::string word = d.args.empty() ? d.texture : d.args[0].first;
            const long n = std::strtol(word.c_str(), &end, 10);
            if (word.empty() || *end != '\0' || n < 1 || n > 15 || d.args.size() > 1) {
                Error(d.line, "level needs a number from 1 to 15");
                continue;
            }
            if (out.number != 0) Error(d.line, "a second level line");
            out.number = static_cast<int>(n);
            out.theme = ThemeOfLevel(out.number);
            levelLine_ = d.line;
        } else if (d.verb == "theme") {
            theme = d.args.empty() ? std::string() : d.args[0].first;
            themeLine = d.line;
        }
    }
    if (out.number == 0) {
        Error(1, "no level line (level N)");
        return false;
    }
    // The theme always comes from the level number, and a theme line is only checked against it.
    if (themeLine && theme != out.theme) {
        Error(themeLine, "level " + std::to_string(out.number) + " belongs to the " + out.theme +
                             " theme, not " + theme);
    }
    // The look is read before any other directive is handled, so looked_ is already known when
    // ground pieces are built. Only the first look line is read.
    int looks = 0;
    for (const Directive& d : directives) {
        if (d.verb != "look") continue;
        if (++looks > 1) {
            Error(d.line, "a second look line");
        } else {
            ReadLook(d);
        }
    }
    for (const Directive& d : directives) Handle(d);
    // The world is laid only if everything so far compiled, and Validate runs only if that also
    // produced no errors.
    if (looked_ && errors_.empty()) LayLookedWorld();
    if (errors_.empty()) Validate();
    return errors_.empty();
}

bool CompileLevelSource(const std::string& text, const std::string& fileName, CompiledLevel& out,
                        std::vector<std::string>& errors) {
    Compiler compiler(fileName, errors);
    return compiler.Run(text, out);
}

bool CompileLevelFile(const std::string& path, CompiledLevel& out, std::vector<std::string>& errors) {
    // Binary mode keeps any CR. The word split treats it as whitespace, and the note trim removes
    // it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ":1: cannot read the file");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return CompileLevelSource(text.str(), path, out, errors);
}
