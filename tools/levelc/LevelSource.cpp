/*
 * Compiles a level source text into the five record tables of a CompiledLevel, writes and reads
 * those tables as a tagged binary file, and dumps them back to source text. Run splits the text
 * into Directives and reads the level and theme lines first. It then hands each directive to
 * Handle, which dispatches on the verb to a builder that fills a zeroed record from catalog
 * defaults, named settings and raw field overrides. Each builder records the source line of every
 * record it appends in a parallel origins vector, so the whole-level checks in Validate can point
 * errors at lines.
 */
#include "LevelSource.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "TextureCatalog.h"
#include "level/Animation.h"

namespace {

// ---- record fields by name ----

enum class FieldType { I32, I16, F32, F64 };

// A named field of a record: the key a source uses for it, its byte offset within the record, and
// how its bytes are stored.
struct FieldDesc {
    const char* name;
    std::size_t offset;
    FieldType type;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// #F makes the member's own name the key a source writes.
#define SM_FIELD(S, F, T) {#F, offsetof(S, F), FieldType::T}
// A frameRect corner lies at frameRect's offset plus the corner's offset within Rect.
#define SM_RECT(S, F) {#F, offsetof(S, frameRect) + offsetof(Rect, F), FieldType::I32}
#define SM_HEAD(S)                                                                              \
    SM_FIELD(S, TexId, I32), SM_RECT(S, left), SM_RECT(S, top), SM_RECT(S, right),             \
        SM_RECT(S, bottom), SM_FIELD(S, x, F64), SM_FIELD(S, y, F64), SM_FIELD(S, animated, I32), \
        SM_FIELD(S, startFrame, I32), SM_FIELD(S, frameCount, I32), SM_FIELD(S, frame, F32),   \
        SM_FIELD(S, framesPerRow, I32), SM_FIELD(S, frameStep, F32), SM_FIELD(S, layer, I32),  \
        SM_FIELD(S, visible, I32)

// The table order is the order in which DumpRecords writes settings. TexId must stay first, since
// DumpRecords prints a texture name in place of the first field.
const std::vector<FieldDesc> kObjectFields = {
    SM_HEAD(LevelObject),
    SM_FIELD(LevelObject, solid, I32),
    SM_FIELD(LevelObject, movesVertically, I32),
    SM_FIELD(LevelObject, movesHorizontally, I32),
    SM_FIELD(LevelObject, maxY, F32),
    SM_FIELD(LevelObject, maxX, F32),
    SM_FIELD(LevelObject, minY, F32),
    SM_FIELD(LevelObject, minX, F32),
    SM_FIELD(LevelObject, moveSpeed, F32),
    SM_FIELD(LevelObject, climbable, I32),
    SM_FIELD(LevelObject, crumbles, I32),
    SM_FIELD(LevelObject, crumbling, I32),
    SM_FIELD(LevelObject, crumbleTexId, I32),
    SM_FIELD(LevelObject, crumbleStartFrame, I32),
    SM_FIELD(LevelObject, crumbleFrameCount, I32),
    SM_FIELD(LevelObject, crumbleTicks, I32),
    SM_FIELD(LevelObject, crumbleDelay, I32),
    SM_FIELD(LevelObject, springboard, I32),
    SM_FIELD(LevelObject, requiredKey, I32),
    SM_FIELD(LevelObject, containerId, I32),
    SM_FIELD(LevelObject, savePoint, I32),
    SM_FIELD(LevelObject, alpha, I16),
    SM_FIELD(LevelObject, alphaStep, I16),
};

const std::vector<FieldDesc> kEnemyFields = {
    SM_HEAD(EnemyObject),
    SM_FIELD(EnemyObject, health, F32),
    SM_FIELD(EnemyObject, moving, I32),
    SM_FIELD(EnemyObject, facing, I32),
    SM_FIELD(EnemyObject, speed, I32),
    SM_FIELD(EnemyObject, groundIndex, I32),
    SM_FIELD(EnemyObject, onGround, I32),
    SM_FIELD(EnemyObject, patrolOffset, I32),
    SM_FIELD(EnemyObject, dying, I32),
    SM_FIELD(EnemyObject, active, I32),
    SM_FIELD(EnemyObject, invulnerable, I32),
    SM_FIELD(EnemyObject, emerged, I32),
    SM_FIELD(EnemyObject, hiddenTicks, I32),
    SM_FIELD(EnemyObject, hiddenTimer, I32),
    SM_FIELD(EnemyObject, drop, I32),
    SM_FIELD(EnemyObject, damage, I32),
    SM_FIELD(EnemyObject, shotImmune, I32),
    SM_FIELD(EnemyObject, patrolRange, I32),
    SM_FIELD(EnemyObject, releasedBy, I32),
    SM_FIELD(EnemyObject, vy, F32),
    SM_FIELD(EnemyObject, vx, F32),
    SM_FIELD(EnemyObject, attacker, I32),
    SM_FIELD(EnemyObject, attackPhase, I32),
    SM_FIELD(EnemyObject, attackEnds, I32),
    SM_FIELD(EnemyObject, bobPhase, F32),
};

// Parallax and covering pieces are both built as ParallaxObject, so this one table serves
// raw-parallax and raw-cover alike.
const std::vector<FieldDesc> kLayerFields = {
    SM_HEAD(ParallaxObject),
    SM_FIELD(ParallaxObject, swayRange, I32),
    SM_FIELD(ParallaxObject, driftRange, I32),
    SM_FIELD(ParallaxObject, swayOffset, F32),
    SM_FIELD(ParallaxObject, driftOffset, F32),
    SM_FIELD(ParallaxObject, driftSpeed, F32),
};

const std::vector<FieldDesc> kItemFields = {
    SM_HEAD(CollectableObject),
    SM_FIELD(CollectableObject, lives, I32),
    SM_FIELD(CollectableObject, energy, I32),
    SM_FIELD(CollectableObject, ammo, I32),
    SM_FIELD(CollectableObject, offer, I32),
    SM_FIELD(CollectableObject, score, I32),
    SM_FIELD(CollectableObject, present, I32),
    SM_FIELD(CollectableObject, vanishing, I32),
    SM_FIELD(CollectableObject, vy, F32),
    SM_FIELD(CollectableObject, levelExit, I32),
    SM_FIELD(CollectableObject, key, I32),
    SM_FIELD(CollectableObject, speedFrames, I32),
    SM_FIELD(CollectableObject, releasedBy, I32),
    SM_FIELD(CollectableObject, vx, F32),
    SM_FIELD(CollectableObject, invincibleFrames, I32),
    SM_FIELD(CollectableObject, tallyIndex, I32),
    SM_FIELD(CollectableObject, timeBonus, I32),
    SM_FIELD(CollectableObject, teleporter, I32),
};
#undef SM_HEAD
#undef SM_RECT
#undef SM_FIELD
#pragma GCC diagnostic pop

// Exact, case-sensitive match. Null means the key names no field, and ApplyOverrides then leaves
// that key for CheckUnused.
const FieldDesc* FindField(const std::vector<FieldDesc>& fields, const std::string& name) {
    for (const FieldDesc& f : fields) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

// An integer field accepts only whole values within its range: 2.5, or 40000 for an I16 field,
// returns false and leaves the bytes unchanged. Float fields narrow, and double fields store the
// value as given.
bool SetField(void* record, const FieldDesc& f, double value) {
    char* p = static_cast<char*>(record) + f.offset;
    switch (f.type) {
        case FieldType::I32: {
            if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX) return false;
            const int32_t v = static_cast<int32_t>(value);
            std::memcpy(p, &v, sizeof v);
            return true;
        }
        case FieldType::I16: {
            if (value != std::floor(value) || value < INT16_MIN || value > INT16_MAX) return false;
            const int16_t v = static_cast<int16_t>(value);
            std::memcpy(p, &v, sizeof v);
            return true;
        }
        case FieldType::F32: {
            const float v = static_cast<float>(value);
            std::memcpy(p, &v, sizeof v);
            return true;
        }
        case FieldType::F64:
            std::memcpy(p, &value, sizeof value);
            return true;
    }
    return false;
}

// The field as text, or empty when it is zero.
std::string FieldText(const void* record, const FieldDesc& f) {
    const char* p = static_cast<const char*>(record) + f.offset;
    char buf[64];
    switch (f.type) {
        case FieldType::I32: {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            if (v == 0) return std::string();
            std::snprintf(buf, sizeof buf, "%d", v);
            break;
        }
        case FieldType::I16: {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            if (v == 0) return std::string();
            std::snprintf(buf, sizeof buf, "%d", v);
            break;
        }
        case FieldType::F32: {
            float v;
            std::memcpy(&v, p, sizeof v);
            // A float -0.0 has its sign bit set, so it is printed as -0 rather than dropped.
            if (v == 0 && !std::signbit(v)) return std::string();
            // Nine significant digits for a float and seventeen for a double are enough to read
            // back the same value.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
            break;
        }
        case FieldType::F64: {
            double v;
            std::memcpy(&v, p, sizeof v);
            if (v == 0 && !std::signbit(v)) return std::string();
            std::snprintf(buf, sizeof buf, "%.17g", v);
            break;
        }
    }
    return buf;
}

// ---- parsing ----

struct Directive {
    // One-based source line, used for every error this directive causes.
    int line = 0;
    std::string verb;
    std::string texture;                       // the positional texture name, when given
    std::vector<std::pair<std::string, std::string>> args;  // key=value, bare words as "1"
};

struct Origin {
    int line;
    std::string what;
};

// Holds the state of one compilation. out_ is set by Run, and d_, line_ and used_ describe the
// directive Handle is working on. Every builder reads its arguments through these members rather
// than through parameters.
class Compiler {
public:
    Compiler(const std::string& fileName, std::vector<std::string>& errors)
        : file_(fileName), errors_(errors) {}

    bool Run(const std::string& text, CompiledLevel& out);

private:
    // Messages take the form file:line: message and are appended to the caller's vector.
    void Error(int line, const std::string& message) {
        errors_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
    }

    bool ParseLine(const std::string& raw, int line, Directive& d);
    void Handle(const Directive& d);

    // Arguments of the directive being handled.
    bool Has(const std::string& key) const;
    bool Number(const std::string& key, double& value, bool required);
    double NumberOr(const std::string& key, double fallback);
    void MarkUsed(const std::string& key) { used_.insert(key); }
    void CheckUnused();
    // Applies every argument that names a field of the record and was not used otherwise.
    bool ApplyOverrides(void* record, const std::vector<FieldDesc>& fields);

    const TextureEntry* Texture(bool required);
    bool ExpectKind(const TextureEntry* e, std::initializer_list<TextureKind> kinds);
    void SetCell(ObjectHead& head, const TextureEntry& e, int cell);
    ObjectHead Head(const TextureEntry& e, double x, double y);

    void LevelObjects(const std::string& verb);
    void Enemy();
    void Item();
    void Layer(bool parallax);
    void Raw();

    void AddObject(const LevelObject& o) {
        out_->objects.push_back(o);
        objectOrigins_.push_back(line_);
    }

    void Validate();
    void ValidateStrips();
    void ValidateLinks();
    void ValidateStart();
    void ValidateLimits();
    void ValidateScoring();

    std::string file_;
    std::vector<std::string>& errors_;
    // Set at the start of Run; every builder appends its records here.
    CompiledLevel* out_ = nullptr;
    // Points into Run's local directive vector, so it is valid only during the Handle call that
    // set it.
    const Directive* d_ = nullptr;
    // Keys consumed by the current directive, cleared in Handle. This set decides both which
    // arguments ApplyOverrides still applies and which ones CheckUnused reports.
    std::set<std::string> used_;
    int line_ = 0;
    // Line of the accepted level directive; whole-level errors are reported there.
    int levelLine_ = 0;
    // Entry i of each vector is the source line of record i in the matching table. Every push to a
    // table is paired with a push here, and the Validate checks index both in step.
    std::vector<int> objectOrigins_, enemyOrigins_, layerOrigins_, coverOrigins_, itemOrigins_;
};

// Strips everything from the first '#', splits on whitespace, and returns false for a line left
// blank so that it is not kept. The first word after the verb becomes the texture when it contains
// a dot. Every other bare word becomes a flag with value "1". For example, "ground forest.a x=0
// y=2740 solidtop # edge" gives verb ground, texture forest.a, and args x=0, y=2740, solidtop=1. A
// dotted bare word in any later position is a flag, not a texture.
bool Compiler::ParseLine(const std::string& raw, int line, Directive& d) {
    std::string text = raw;
    const std::size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string word;
    if (!(words >> d.verb)) return false;
    d.line = line;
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
            // Splits at the first '=', so "a=b=c" gives key a with value "b=c", and "=5" gives an
            // empty key.
            d.args.emplace_back(word.substr(0, eq), word.substr(eq + 1));
        }
        first = false;
    }
    return true;
}

// Tests presence only and marks nothing used. A key checked only through Has must also be passed
// to MarkUsed, or CheckUnused reports it.
bool Compiler::Has(const std::string& key) const {
    for (const auto& a : d_->args) {
        if (a.first == key) return true;
    }
    return false;
}

// Reads the first argument with this key and marks the key used even when its value is bad. The
// words left and right read as 1 and 2, so facing=left gives 1. Any other value must parse
// entirely as a finite number, so "3x", "" and "inf" are errors. A missing key is an error only
// when required, and in that case value is left untouched.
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

// Returns the fallback both for a missing key and for a malformed one, though a malformed one has
// already been reported by Number.
double Compiler::NumberOr(const std::string& key, double fallback) {
    double v = fallback;
    return Number(key, v, false) ? v : fallback;
}

// Runs after the builder has set its defaults, so a field key here wins over them. Keys already
// read by name are skipped: on an enemy, speed= is taken by Enemy and not applied a second time.
// solid=0 on a ground line, which LevelObjects never reads, is written straight into the record.
// Number marks each key it applies, so a key given twice is applied once, from its first
// occurrence. Keys that name no field are left for CheckUnused.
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

// Reports every argument that no step marked used, once per occurrence, so a repeated unknown key
// is reported twice.
void Compiler::CheckUnused() {
    for (const auto& a : d_->args) {
        if (!used_.count(a.first)) Error(line_, "unknown setting " + a.first + " for " + d_->verb);
    }
}

// The name must be in the catalog and also begin with the level's theme followed by a dot. In a
// forest level, a castle.* name is rejected even though the catalog holds it.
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

// A null entry returns false without a message, because Texture has already reported it.
bool Compiler::ExpectKind(const TextureEntry* e, std::initializer_list<TextureKind> kinds) {
    if (!e) return false;
    for (TextureKind k : kinds) {
        if (e->kind == k) return true;
    }
    Error(line_, std::string(e->name) + " cannot be used for " + d_->verb);
    return false;
}

// Resets frameRect to one cell at the origin and copies the catalog's framesPerRow, then hands the
// cell number to SelectFrameCell.
void Compiler::SetCell(ObjectHead& head, const TextureEntry& e, int cell) {
    head.frameRect = {0, 0, e.cellW, e.cellH};
    head.framesPerRow = e.framesPerRow;
    SelectFrameCell(head, cell);
}

// Returns a zeroed head showing the texture's first cell as a single frame on layer 4, visible.
// Builders then widen frameCount and add their own flags.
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
    // The texture and both coordinates are all read before the early return, so one line reports
    // everything it lacks at once.
    const TextureEntry* e = Texture(true);
    double x = 0, y = 0;
    const bool hasX = Number("x", x, true);
    const bool hasY = Number("y", y, true);
    if (!e || !hasX || !hasY) return;

    LevelObject base;
    std::memset(&base, 0, sizeof base);
    static_cast<ObjectHead&>(base) = Head(*e, x, y);
    // cell defaults to the texture's first cell. Only an explicit cell= moves startFrame and the
    // frame rect away from it.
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
    // Worked example: width 100, cellW 32, overlap 0 gives stepX 32 and across = 1 + ceil(68/32) =
    // 4, with pieces at x, x+32, x+64 and the last at x+68. With overlap 2, stepX is 30 and across
    // is again 4. For the rows, height 40 and cellH 32 give down = ceil(40/32) = 2, at y and y+8.
    const int across = 1 + static_cast<int>(std::ceil((width - e->cellW) / stepX));
    const int down = static_cast<int>(std::ceil(height / e->cellH));

    if (verb == "ground") {
        if (!ExpectKind(e, {TextureKind::Ground})) return;
        base.solid = 1;
    } else if (verb == "wall") {
        if (!ExpectKind(e, {TextureKind::Wall})) return;
        base.solid = 1;
        // requiredKey equal to kWallKey marks a wall. Door keys stop below that value, and
        // ValidateLinks leaves kWallKey out of the door–key pairing.
        base.requiredKey = kWallKey;
    } else if (verb == "door") {
        if (!ExpectKind(e, {TextureKind::Door})) return;
        double key = 0;
        if (!Number("key", key, true)) return;
        // The range is 1 to kWallKey-1 in whole numbers; ValidateLinks then needs a key item
        // carrying the same number.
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
        // Container id 1 is kept for enemy drops: ValidateLinks pairs only drops above 1, and
        // ValidateLimits counts drop == 1 as five item slots.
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
        // ValidateStrips requires startFrame 0 for save points, so the texture's first cell is
        // overridden here.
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
        // The crumbling frames come from the partner sheet. Its id, first cell and strip length
        // are stored for ValidateStrips to check, and delay defaults to 30.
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
        // Ground textures may move as well. lo and hi are reused for the Y pair. Each axis needs
        // both of its bounds, with the start coordinate inside them, and at least one axis must be
        // given.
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
        // Defaults are alpha 254 and step 2. ValidateStart does not count a pulsing platform whose
        // alpha is 1 to 128 as ground under the hero.
        base.alpha = static_cast<int16_t>(NumberOr("alpha", 254));
        base.alphaStep = static_cast<int16_t>(NumberOr("step", 2));
        if (base.alphaStep == 0) Error(line_, "a pulsing platform needs a step other than 0");
    } else {  // deco
        // Decoration shows the texture's whole strip and animates only when that strip has more
        // than one cell.
        base.frameCount = e->stripLength;
        base.animated = e->stripLength > 1 ? 1 : 0;
    }
    // These keys are consumed by this function, either above or in the tiling loop, so they are
    // marked used for CheckUnused. solidtop is therefore accepted on every verb, though only
    // ladders act on it. Because x and y are marked used, ApplyOverrides cannot move the base:
    // each piece's position comes from the tiling.
    for (const char* k : {"x", "y", "width", "height", "overlap", "cell", "solidtop"}) MarkUsed(k);
    // Overrides are applied once, to base, so every tiled piece carries them.
    if (!ApplyOverrides(&base, kObjectFields)) return;
    CheckUnused();

    for (int row = 0; row < down; ++row) {
        for (int col = 0; col < across; ++col) {
            LevelObject piece = base;
            // The last column and the last row are placed flush with the far edge, so they may
            // overlap the piece before them.
            piece.x = col == across - 1 ? x + width - e->cellW : x + col * stepX;
            piece.y = row == down - 1 ? y + height - e->cellH : y + row * e->cellH;
            // A ladder that can be stood on is solid at its top piece only.
            if (verb == "ladder" && Has("solidtop")) piece.solid = row == 0 ? 1 : 0;
            // Every piece of a tiled run gets the same source line, so errors on any piece point
            // at that one directive.
            AddObject(piece);
        }
    }
}

// Accepts the five enemy kinds. The record starts active, emerged and facing 1, with health 60 and
// damage 10, before the kind-specific defaults below.
void Compiler::Enemy() {
    const TextureEntry* e = Texture(true);
    double x = 0, y = 0;
    const bool hasX = Number("x", x, true);
    const bool hasY = Number("y", y, true);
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
    o.health = 60;
    o.damage = 10;
    o.groundIndex = -1;
    o.bobPhase = -1;
    // Per-kind defaults. For example, a flyer gets a patrol range of 150 and bobPhase 0, while
    // every other kind keeps bobPhase at -1.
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
    // Named settings override the kind's defaults. The integer casts truncate toward zero, so
    // speed=2.7 gives 2.
    if (Number("speed", v, false)) o.speed = static_cast<int32_t>(v);
    if (Number("facing", v, false)) o.facing = static_cast<int32_t>(v);
    if (Number("patrol", v, false)) o.patrolRange = static_cast<int32_t>(v);
    if (Number("bob", v, false)) o.bobPhase = static_cast<float>(v);
    if (Number("hidden", v, false)) o.hiddenTicks = static_cast<int32_t>(v);
    // A released enemy starts inactive and invisible. ValidateLinks requires a container with the
    // same number.
    if (Number("releasedBy", v, false)) {
        o.releasedBy = static_cast<int32_t>(v);
        o.active = 0;
        o.visible = 0;
    }
    MarkUsed("x");
    MarkUsed("y");
    // facing must end as 1 or 2, which the words left and right produce.
    if (o.facing != 1 && o.facing != 2) Error(line_, "facing must be left or right");
    if (!ApplyOverrides(&o, kEnemyFields)) return;
    CheckUnused();
    out_->enemies.push_back(o);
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
    // Gives the fallback when the key is missing or malformed. The required keys (key, offer,
    // teleporter) also report a missing key as an error.
    auto field = [&](const char* key, double fallback, bool required) -> int32_t {
        double value = fallback;
        if (!Number(key, value, required)) return static_cast<int32_t>(fallback);
        return static_cast<int32_t>(value);
    };
    // The role picks the item's main effect and its default. A score item with no score= scores
    // 10, and an energy item gives 25.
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
    // A released item is absent until freed. ValidateLinks requires a container or an enemy drop
    // with the same number.
    if (Number("releasedBy", v, false)) {
        o.releasedBy = static_cast<int32_t>(v);
        o.present = 0;
    }
    MarkUsed("x");
    MarkUsed("y");
    // Senders take 1 to 49 and exits 51 to 99. ValidateLinks pairs each number n with 100 - n, so
    // sender 3 pairs with exit 97.
    if (e->role == ItemRole::Teleporter && (o.teleporter < 1 || o.teleporter > 49)) {
        Error(line_, "a teleporter number runs from 1 to 49");
    }
    if (e->role == ItemRole::TeleporterExit && (o.teleporter < 51 || o.teleporter > 99)) {
        Error(line_, "a teleporter exit number runs from 51 to 99");
    }
    // Zero means none. Any nonzero offer must be 1 to 10, and any nonzero key must be 1 to
    // kWallKey-1.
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
        // Defaults to the catalog's suggested layer. Layer 4 is the one Head gives every other
        // record, and it is refused here. A cover keeps layer 4 unless a raw layer= override
        // changes it.
        o.layer = static_cast<int32_t>(NumberOr("layer", e->suggestedLayer));
        if (o.layer < 0 || o.layer > 6 || o.layer == 4) {
            Error(line_, "a parallax layer is 0 to 3 (behind) or 5 to 6 (in front)");
        }
        o.swayRange = static_cast<int32_t>(NumberOr("sway", 0));
        o.driftRange = static_cast<int32_t>(NumberOr("drift", 0));
        // Drift speed defaults to 1 when either sway or drift is set, and to 0 otherwise.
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

// Builds a record purely from field=value settings on top of zeroed bytes, so any field not given
// is 0. This mirrors DumpRecords, which omits zero fields. fields is set for every verb, because
// Handle calls Raw only for the five raw verbs. A texture name is optional and sets TexId, but
// Texture marks nothing used, so an explicit TexId= still overrides it.
void Compiler::Raw() {
    const std::string& verb = d_->verb;
    const std::vector<FieldDesc>* fields = nullptr;
    if (verb == "raw-object") fields = &kObjectFields;
    if (verb == "raw-enemy") fields = &kEnemyFields;
    if (verb == "raw-parallax" || verb == "raw-cover") fields = &kLayerFields;
    if (verb == "raw-item") fields = &kItemFields;
    // One zeroed buffer large enough for any of the record kinds serves every raw verb.
    union {
        LevelObject object;
        EnemyObject enemy;
        ParallaxObject layer;
        CollectableObject item;
    } record;
    std::memset(&record, 0, sizeof record);
    if (!d_->texture.empty()) {
        const TextureEntry* e = Texture(true);
        if (!e) return;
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

void Compiler::Handle(const Directive& d) {
    d_ = &d;
    line_ = d.line;
    // used_ is cleared so that each directive's CheckUnused sees only its own keys.
    used_.clear();
    const std::string& v = d.verb;
    if (v == "level" || v == "theme") return;  // read before the rest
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
    } else if (v.compare(0, 4, "raw-") == 0 &&
               (v == "raw-object" || v == "raw-enemy" || v == "raw-parallax" || v == "raw-cover" ||
                v == "raw-item")) {
        Raw();
    } else {
        Error(line_, "unknown directive " + v);
    }
}

// Works in two passes over the parsed lines. The level and theme lines are read first, so they may
// appear anywhere in the file. Then every directive, including those two, goes through Handle in
// source order.
bool Compiler::Run(const std::string& text, CompiledLevel& out) {
    out_ = &out;
    // Resets out, so a reused CompiledLevel starts with empty tables.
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
            // The number is the first bare word. "level 7" gives args[0] = ("7", "1"). "level 7.5"
            // contains a dot, so it lands in texture, and strtol stops at the '.', making it an
            // error.
            const std::string word = d.args.empty() ? d.texture : d.args[0].first;
            const long n = std::strtol(word.c_str(), &end, 10);
            if (word.empty() || *end != '\0' || n < 1 || n > 15 || d.args.size() > 1) {
                Error(d.line, "level needs a number from 1 to 15");
                continue;
            }
            // A second level line is reported, but the later number still replaces the earlier
            // one.
            if (out.number != 0) Error(d.line, "a second level line");
            out.number = static_cast<int>(n);
            out.theme = ThemeOfLevel(out.number);
            levelLine_ = d.line;
        } else if (d.verb == "theme") {
            // The last theme line wins. It never sets the theme; it is only compared with the
            // theme the level number gives.
            theme = d.args.empty() ? std::string() : d.args[0].first;
            themeLine = d.line;
        }
    }
    if (out.number == 0) {
        Error(1, "no level line (level N)");
        return false;
    }
    if (themeLine && theme != out.theme) {
        Error(themeLine, "level " + std::to_string(out.number) + " belongs to the " + out.theme +
                             " theme, not " + theme);
    }
    for (const Directive& d : directives) Handle(d);
    // Validate runs only when the error vector is empty, including any entries the caller's vector
    // already held.
    if (errors_.empty()) Validate();
    return errors_.empty();
}

// ---- whole-level checks ----

bool IsEnemyKind(TextureKind k) {
    return k == TextureKind::Walker || k == TextureKind::Flyer || k == TextureKind::Hider ||
           k == TextureKind::Attacker || k == TextureKind::TwoSheetEnemy;
}

// Checks each record's cell rectangle against its image, then whether its animation strip fits the
// texture.
void Compiler::ValidateStrips() {
    auto check = [&](const ObjectHead& h, int line, const char* what) {
        if (h.TexId < 50) return;  // the shared textures are not a level's own
        const TextureEntry* e = FindTexture(out_->theme, h.TexId);
        if (!e) {
            Error(line, std::string(what) + " names texture id " + std::to_string(h.TexId) +
                            ", which the " + out_->theme + " theme does not have");
            return;
        }
        const int w = h.frameRect.right - h.frameRect.left;
        const int ht = h.frameRect.bottom - h.frameRect.top;
        if (h.frameRect.left < 0 || h.frameRect.top < 0 || h.frameRect.right > e->ImageWidth() ||
            h.frameRect.bottom > e->ImageHeight()) {
            Error(line, std::string(what) + ": its cell lies outside " + e->name);
            return;
        }
        // Records that neither animate nor have more than one frame need only the rectangle check.
        if (!h.animated && h.frameCount <= 1) return;
        bool fits;
        // For example, frameCount 4 needs at least 9 cells: four for the first run, four for the
        // loop and one spare.
        if (e->kind == TextureKind::SavePoint) {
            // A first run of frameCount cells, then a loop over the next frameCount and a spare.
            fits = w == e->cellW && ht == e->cellH && h.startFrame == 0 &&
                   2 * h.frameCount + 1 <= e->CellCount();
        } else {
            // Passed as the last argument of StripFits: false for enemies, doors and containers,
            // true for every other kind.
            const bool wraps = !IsEnemyKind(e->kind) && e->kind != TextureKind::Door &&
                               e->kind != TextureKind::Container;
            fits = StripFits(*e, w, ht, h.framesPerRow, h.startFrame, h.frameCount, wraps);
        }
        if (!fits) {
            Error(line, std::string(what) + ": cells " + std::to_string(h.startFrame) + " to " +
                            std::to_string(h.startFrame + h.frameCount - 1) + " do not fit " + e->name);
        }
    };
    for (std::size_t i = 0; i < out_->objects.size(); ++i) {
        const LevelObject& o = out_->objects[i];
        check(o, objectOrigins_[i], "this object");
        if (o.crumbles) {
            const TextureEntry* sheet = FindTexture(out_->theme, o.crumbleTexId);
            const int w = o.frameRect.right - o.frameRect.left;
            const int h = o.frameRect.bottom - o.frameRect.top;
            // The crumble sheet is checked with the object's own cell size and 5 frames per row.
            if (!sheet || !StripFits(*sheet, w, h, 5, o.crumbleStartFrame, o.crumbleFrameCount, false)) {
                Error(objectOrigins_[i], "the crumble cells do not fit the crumble sheet");
            }
        }
    }
    for (std::size_t i = 0; i < out_->enemies.size(); ++i) check(out_->enemies[i], enemyOrigins_[i], "this enemy");
    for (std::size_t i = 0; i < out_->parallax.size(); ++i) {
        ParallaxObject piece = out_->parallax[i];
        check(piece, layerOrigins_[i], "this piece");
        // A swaying piece switches to its second strip, right after the first.
        if (piece.swayRange > 0 && piece.animated) {
            // A copy is shifted, so the table is not changed. With startFrame 0 and frameCount 3,
            // the second strip checked is cells 3 to 5.
            piece.startFrame += piece.frameCount;
            check(piece, layerOrigins_[i], "this piece's rightward strip");
        }
    }
    for (std::size_t i = 0; i < out_->coverings.size(); ++i) check(out_->coverings[i], coverOrigins_[i], "this piece");
    for (std::size_t i = 0; i < out_->items.size(); ++i) check(out_->items[i], itemOrigins_[i], "this item");
}

void Compiler::ValidateLinks() {
    // Each map holds number → source line. emplace keeps the first record of a number, so errors
    // point at the earliest line.
    std::map<int, int> doors, keys, containers, drops, releasedItems, releasedEnemies, senders, exits;
    for (std::size_t i = 0; i < out_->objects.size(); ++i) {
        const LevelObject& o = out_->objects[i];
        if (o.requiredKey != 0 && o.requiredKey != kWallKey) doors.emplace(o.requiredKey, objectOrigins_[i]);
        if (o.containerId != 0) containers.emplace(o.containerId, objectOrigins_[i]);
    }
    for (std::size_t i = 0; i < out_->enemies.size(); ++i) {
        const EnemyObject& e = out_->enemies[i];
        // Only drops above 1 are paired; drop 1 is counted in ValidateLimits instead.
        if (e.drop > 1) drops.emplace(e.drop, enemyOrigins_[i]);
        if (e.releasedBy != 0) releasedEnemies.emplace(e.releasedBy, enemyOrigins_[i]);
    }
    int exitItems = 0;
    for (std::size_t i = 0; i < out_->items.size(); ++i) {
        const CollectableObject& c = out_->items[i];
        if (c.key != 0) keys.emplace(c.key, itemOrigins_[i]);
        if (c.releasedBy != 0) releasedItems.emplace(c.releasedBy, itemOrigins_[i]);
        if (c.teleporter > 0 && c.teleporter < 50) senders.emplace(c.teleporter, itemOrigins_[i]);
        if (c.teleporter >= 50) exits.emplace(c.teleporter, itemOrigins_[i]);
        if (c.levelExit) ++exitItems;
    }
    // Doors and keys are checked in both directions, so an unmatched key is reported just as an
    // unmatched door is.
    for (const auto& [key, line] : doors) {
        if (!keys.count(key)) Error(line, "door with key " + std::to_string(key) + " but no key item carries it");
    }
    for (const auto& [key, line] : keys) {
        if (!doors.count(key)) Error(line, "key " + std::to_string(key) + " opens no door");
    }
    for (const auto& [id, line] : containers) {
        if (!releasedItems.count(id) && !releasedEnemies.count(id)) {
            Error(line, "container " + std::to_string(id) + " releases nothing");
        }
    }
    for (const auto& [id, line] : drops) {
        if (!releasedItems.count(id)) Error(line, "drop " + std::to_string(id) + " releases nothing");
    }
    for (const auto& [id, line] : releasedItems) {
        if (!containers.count(id) && !drops.count(id)) {
            Error(line, "nothing releases items of number " + std::to_string(id));
        }
    }
    for (const auto& [id, line] : releasedEnemies) {
        if (!containers.count(id)) Error(line, "no container " + std::to_string(id) + " releases this enemy");
    }
    for (const auto& [n, line] : senders) {
        // Senders are 1 to 49 and exits 50 and above, and a pair sums to 100: sender 3 needs exit
        // 97.
        if (!exits.count(100 - n)) {
            Error(line, "teleporter " + std::to_string(n) + " has no partner " + std::to_string(100 - n));
        }
    }
    for (const auto& [n, line] : exits) {
        if (!senders.count(100 - n)) {
            Error(line, "teleporter " + std::to_string(n) + " has no partner " + std::to_string(100 - n));
        }
    }
    if (exitItems == 0) Error(levelLine_, "the level has no exit item");
}

void Compiler::ValidateStart() {
    // The hero starts with its feet at world y 2760 and its centre at x 410; feet rest on a
    // landing line 15 pixels below a platform's top, found within 15 pixels.
    for (const LevelObject& o : out_->objects) {
        // Non-solid objects are skipped, as are pulsing ones with alpha 1 to 128. Most objects
        // keep alpha 0 and count.
        if (!o.solid || (o.alpha >= 1 && o.alpha <= 128)) continue;
        const double width = o.frameRect.right - o.frameRect.left;
        // All bounds are strict. A top at exactly y 2730 or 2760 fails, as does a piece whose edge
        // is exactly at x 410. A piece at x 400 with width 32 passes.
        if (o.y > 2730 && o.y < 2760 && o.x < 410 && 410 < o.x + width) return;
    }
    Error(levelLine_, "no platform under the hero's start (a solid top between y 2731 and 2759 "
                      "spanning x 410)");
}

// Checks positions for every table except parallax, then mover ranges, then the table sizes
// against the game's capacities.
void Compiler::ValidateLimits() {
    constexpr double kMaxX = 20800, kMaxY = 4000;
    auto check = [&](const ObjectHead& h, int line) {
        const double w = h.frameRect.right - h.frameRect.left;
        const double ht = h.frameRect.bottom - h.frameRect.top;
        if (h.x < 0 || h.y < 0 || h.x + w > kMaxX || h.y + ht > kMaxY) {
            Error(line, "outside the world (x 0 to 20800, y 0 to 4000)");
        }
    };
    for (std::size_t i = 0; i < out_->objects.size(); ++i) {
        const LevelObject& o = out_->objects[i];
        check(o, objectOrigins_[i]);
        if ((o.movesHorizontally && (o.minX < 0 || o.maxX > kMaxX)) ||
            (o.movesVertically && (o.minY < 0 || o.maxY > kMaxY))) {
            Error(objectOrigins_[i], "the movement leaves the world");
        }
    }
    for (std::size_t i = 0; i < out_->enemies.size(); ++i) check(out_->enemies[i], enemyOrigins_[i]);
    for (std::size_t i = 0; i < out_->coverings.size(); ++i) check(out_->coverings[i], coverOrigins_[i]);
    for (std::size_t i = 0; i < out_->items.size(); ++i) check(out_->items[i], itemOrigins_[i]);

    int dropping = 0;
    for (const EnemyObject& e : out_->enemies) {
        if (e.drop == 1) ++dropping;
    }
    struct Capacity {
        std::size_t count;
        int capacity;
        const char* what;
    } capacities[] = {
        {out_->objects.size(), kMaxLevelObjects, "level objects"},
        {out_->enemies.size(), kMaxEnemyObjects, "enemies"},
        {out_->parallax.size(), kMaxParallaxObjects, "parallax pieces"},
        {out_->coverings.size(), kMaxCoveringObjects, "covering pieces"},
        {out_->items.size() + 5 * static_cast<std::size_t>(dropping), kMaxCollectableObjects,
         "items (with five for each enemy that drops random items)"},
    };
    for (const Capacity& c : capacities) {
        if (c.count > static_cast<std::size_t>(c.capacity)) {
            Error(levelLine_, std::to_string(c.count) + " " + c.what + ", more than the " +
                                  std::to_string(c.capacity) + " the game holds");
        }
    }
}

// Plain items, those with no effect but score, are grouped by texture, start frame and frame
// count. Every item in a group must share the score of the first one seen, and the number of
// groups must fit kMaxScoringEntries.
void Compiler::ValidateScoring() {
    struct Kind {
        int score;
        int line;
    };
    std::map<std::tuple<int, int, int>, Kind> kinds;
    for (std::size_t i = 0; i < out_->items.size(); ++i) {
        const CollectableObject& c = out_->items[i];
        const bool plain = !c.lives && !c.energy && !c.ammo && !c.offer && !c.invincibleFrames &&
                           !c.speedFrames && !c.key && !c.teleporter && !c.timeBonus && !c.levelExit;
        if (!plain) continue;
        const auto kind = std::make_tuple(c.TexId, c.startFrame, c.frameCount);
        auto found = kinds.find(kind);
        if (found == kinds.end()) {
            kinds.emplace(kind, Kind{c.score, itemOrigins_[i]});
        } else if (found->second.score != c.score) {
            Error(itemOrigins_[i], "this item scores " + std::to_string(c.score) +
                                       " but its kind scores " + std::to_string(found->second.score) +
                                       " (line " + std::to_string(found->second.line) + ")");
        }
    }
    if (kinds.size() > static_cast<std::size_t>(kMaxScoringEntries)) {
        Error(levelLine_, std::to_string(kinds.size()) + " kinds of scoring items, more than the " +
                              std::to_string(kMaxScoringEntries) + " the game counts");
    }
}

// All five checks run even after an error, so a single run reports every whole-level problem.
void Compiler::Validate() {
    ValidateStrips();
    ValidateLinks();
    ValidateStart();
    ValidateLimits();
    ValidateScoring();
}

// Writes each record as a 4-byte tag followed by its raw bytes, in host byte order and layout.
template <typename T>
void AppendRecords(std::string& bytes, int32_t tag, const std::vector<T>& records) {
    for (const T& r : records) {
        bytes.append(reinterpret_cast<const char*>(&tag), sizeof tag);
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
}

// Writes one line per record. The first field, TexId, is printed as the texture's name when the
// theme's catalog knows it, and every other nonzero field as key=value.
template <typename T>
void DumpRecords(std::ostringstream& out, const char* verb, const std::vector<T>& records,
                 const std::vector<FieldDesc>& fields, const std::string& theme) {
    for (const T& r : records) {
        out << verb;
        const TextureEntry* e = FindTexture(theme, r.TexId);
        bool first = true;
        for (const FieldDesc& f : fields) {
            if (first && e) {
                out << ' ' << e->name;
                first = false;
                continue;
            }
            first = false;
            const std::string text = FieldText(&r, f);
            if (!text.empty()) out << ' ' << f.name << '=' << text;
        }
        out << '\n';
    }
}

}  // namespace

std::string ThemeOfLevel(int number) {
    if (number >= 1 && number <= 5) return "forest";
    if (number >= 6 && number <= 10) return "castle";
    if (number >= 11 && number <= 15) return "ice";
    return std::string();
}

// Tables are written in a fixed order, but each record carries its own tag, so a reader does not
// depend on that order.
std::string CompiledLevel::FileBytes() const {
    std::string bytes;
    AppendRecords(bytes, TagLevelObject, objects);
    AppendRecords(bytes, TagEnemyObject, enemies);
    AppendRecords(bytes, TagParallaxObject, parallax);
    AppendRecords(bytes, TagCoveringObject, coverings);
    AppendRecords(bytes, TagCollectableObject, items);
    return bytes;
}

bool CompileLevelSource(const std::string& text, const std::string& fileName, CompiledLevel& out,
                        std::vector<std::string>& errors) {
    // A fresh Compiler per call, so no state carries over from one source to the next.
    Compiler compiler(fileName, errors);
    return compiler.Run(text, out);
}

// Appends records to out in tag order without clearing it. A tag or record cut short, or an
// unknown tag, stops the read with a message.
bool ReadLevelFile(const std::string& bytes, CompiledLevel& out, std::string& error) {
    std::size_t at = 0;
    auto take = [&](void* into, std::size_t size) {
        if (bytes.size() - at < size) return false;
        std::memcpy(into, bytes.data() + at, size);
        at += size;
        return true;
    };
    while (at < bytes.size()) {
        int32_t tag = 0;
        if (!take(&tag, sizeof tag)) return error = "a tag cut short at byte " + std::to_string(at), false;
        bool ok = true;
        switch (tag) {
            case TagLevelObject: out.objects.emplace_back(); ok = take(&out.objects.back(), sizeof(LevelObject)); break;
            case TagEnemyObject: out.enemies.emplace_back(); ok = take(&out.enemies.back(), sizeof(EnemyObject)); break;
            case TagParallaxObject: out.parallax.emplace_back(); ok = take(&out.parallax.back(), sizeof(ParallaxObject)); break;
            case TagCoveringObject: out.coverings.emplace_back(); ok = take(&out.coverings.back(), sizeof(CoveringObject)); break;
            case TagCollectableObject: out.items.emplace_back(); ok = take(&out.items.back(), sizeof(CollectableObject)); break;
            default:
                // The tag has already been consumed, so at - 4 is the byte where it began.
                error = "unknown tag " + std::to_string(tag) + " at byte " + std::to_string(at - 4);
                return false;
        }
        if (!ok) {
            error = "a record cut short at the end of the file";
            return false;
        }
    }
    return true;
}

std::string DumpLevel(const CompiledLevel& level) {
    std::ostringstream out;
    out << "# dumped by levelc\n";
    // The level and theme lines appear only when number is set, and Run rejects a source without a
    // level line.
    if (level.number) out << "level " << level.number << "\ntheme " << level.theme << "\n";
    DumpRecords(out, "raw-object", level.objects, kObjectFields, level.theme);
    DumpRecords(out, "raw-enemy", level.enemies, kEnemyFields, level.theme);
    DumpRecords(out, "raw-parallax", level.parallax, kLayerFields, level.theme);
    DumpRecords(out, "raw-cover", level.coverings, kLayerFields, level.theme);
    DumpRecords(out, "raw-item", level.items, kItemFields, level.theme);
    return out.str();
}
