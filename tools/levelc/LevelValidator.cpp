// The checks of a whole compiled level: every cell it shows exists, keys and doors, containers
// and teleporters pair up, the start holds the hero, the tables are not overrun, the scoring
// kinds are consistent.
#include "LevelCompiler.h"

#include <map>

namespace {

bool IsEnemyKind(TextureKind k) {
    return k == TextureKind::Walker || k == TextureKind::Flyer || k == TextureKind::Hider ||
           k == TextureKind::Attacker || k == TextureKind::TwoSheetEnemy;
}

}  // namespace

// Each check that fails reports through Error at the source line stored in the origins vector that
// matches the table, and that vector is indexed in step with it (objectOrigins_[i] belongs to
// out_->objects[i]). A head whose texture is found must first lie wholly inside that texture's
// picture, and only animated heads or heads with more than one frame go on to have their run of
// cells checked.
void Compiler::ValidateStrips() {
    auto check = [&](const ObjectHead& h, int line, const char* what) {
        if (h.TexId < 50) return;  // the shared textures are not a level's own
        // When the theme has no entry for the id there is no picture size to compare against, so
        // the check stops after reporting it.
        const TextureEntry* e = FindTexture(out_->theme, h.TexId);
        if (!e) {
            Error(line, std::string(what) + " names texture id " + std::to_string(h.TexId) +
                            ", which the " + out_->theme + " theme does not have");
            return;
        }
        // The right and bottom edges are exclusive, so a rect from left 100 to right 164 gives a
        // width of 64.
        const int w = h.frameRect.right - h.frameRect.left;
        const int ht = h.frameRect.bottom - h.frameRect.top;
        // An edge may equal the picture's width or height, because that is still inside the
        // picture.
        if (h.frameRect.left < 0 || h.frameRect.top < 0 || h.frameRect.right > e->ImageWidth() ||
            h.frameRect.bottom > e->ImageHeight()) {
            Error(line, std::string(what) + ": its cell lies outside " + e->name);
            return;
        }
        if (!h.animated && h.frameCount <= 1) return;
        bool fits;
        // A save point's cell must be exactly the sheet's cell size and must start at cell 0. With
        // frameCount 4, for example, the sheet needs 2 * 4 + 1 = 9 cells.
        if (e->kind == TextureKind::SavePoint) {
            // A first run of frameCount cells, then a loop over the next frameCount and a spare.
            fits = w == e->cellW && ht == e->cellH && h.startFrame == 0 &&
                   2 * h.frameCount + 1 <= e->CellCount();
        } else {
            // Enemy, door and container sheets are passed to StripFits with wraps set to false,
            // and every other kind with wraps set to true.
            const bool wraps = !IsEnemyKind(e->kind) && e->kind != TextureKind::Door &&
                               e->kind != TextureKind::Container;
            fits = StripFits(*e, w, ht, h.framesPerRow, h.startFrame, h.frameCount, wraps);
        }
        if (!fits) {
            // The last cell is start + count - 1, so a start of 3 with a count of 4 reads "cells 3
            // to 6".
            Error(line, std::string(what) + ": cells " + std::to_string(h.startFrame) + " to " +
                            std::to_string(h.startFrame + h.frameCount - 1) + " do not fit " + e->name);
        }
    };
    for (std::size_t i = 0; i < out_->objects.size(); ++i) {
        const LevelObject& o = out_->objects[i];
        check(o, objectOrigins_[i], "this object");
        // A crumbling object is checked a second time, against its crumble sheet with five cells
        // to a row and wraps set to false, using the size of its own frame. A missing crumble
        // sheet counts as not fitting, and this check has no cutoff at ids below 50.
        if (o.crumbles) {
            const TextureEntry* sheet = FindTexture(out_->theme, o.crumbleTexId);
            const int w = o.frameRect.right - o.frameRect.left;
            const int h = o.frameRect.bottom - o.frameRect.top;
            if (!sheet || !StripFits(*sheet, w, h, 5, o.crumbleStartFrame, o.crumbleFrameCount, false)) {
                Error(objectOrigins_[i], "the crumble cells do not fit the crumble sheet");
            }
        }
    }
    for (std::size_t i = 0; i < out_->enemies.size(); ++i) check(out_->enemies[i], enemyOrigins_[i], "this enemy");
    for (std::size_t i = 0; i < out_->parallax.size(); ++i) {
        // The piece is a copy, so moving its startFrame forward for the second strip leaves
        // out_->parallax unchanged.
        ParallaxObject piece = out_->parallax[i];
        check(piece, layerOrigins_[i], "this piece");
        // A swaying piece switches to its second strip, right after the first.
        if (piece.swayRange > 0 && piece.animated) {
            // With startFrame 0 and frameCount 6, for example, the second check covers cells 6 to
            // 11.
            piece.startFrame += piece.frameCount;
            check(piece, layerOrigins_[i], "this piece's rightward strip");
        }
    }
    for (std::size_t i = 0; i < out_->coverings.size(); ++i) check(out_->coverings[i], coverOrigins_[i], "this piece");
    for (std::size_t i = 0; i < out_->items.size(); ++i) check(out_->items[i], itemOrigins_[i], "this item");
}

// Each link number is gathered into a map from the number to a source line. Because emplace keeps
// the first entry, a duplicated number reports the first holder's line. Every map is then checked
// against its partner maps, so a broken link is reported at whichever end exists. Finally the
// level must have at least one exit item.
void Compiler::ValidateLinks() {
    std::map<int, int> doors, keys, containers, drops, releasedItems, releasedEnemies, senders, exits;
    for (std::size_t i = 0; i < out_->objects.size(); ++i) {
        const LevelObject& o = out_->objects[i];
        // A zero means no key, and kWallKey is left out of the pairing of doors with keys.
        if (o.requiredKey != 0 && o.requiredKey != kWallKey) doors.emplace(o.requiredKey, objectOrigins_[i]);
        if (o.containerId != 0) containers.emplace(o.containerId, objectOrigins_[i]);
    }
    for (std::size_t i = 0; i < out_->enemies.size(); ++i) {
        const EnemyObject& e = out_->enemies[i];
        // Only drop numbers above 1 are links to released items. ValidateLimits counts drop 1
        // separately, as an enemy that drops random items.
        if (e.drop > 1) drops.emplace(e.drop, enemyOrigins_[i]);
        if (e.releasedBy != 0) releasedEnemies.emplace(e.releasedBy, enemyOrigins_[i]);
    }
    int exitItems = 0;
    for (std::size_t i = 0; i < out_->items.size(); ++i) {
        const CollectableObject& c = out_->items[i];
        if (c.key != 0) keys.emplace(c.key, itemOrigins_[i]);
        if (c.releasedBy != 0) releasedItems.emplace(c.releasedBy, itemOrigins_[i]);
        // Numbers 1 to 49 are senders and numbers from 50 up are exits. A pair sums to 100, so
        // sender 30 pairs with exit 70, and a zero or negative number takes part in neither.
        if (c.teleporter > 0 && c.teleporter < 50) senders.emplace(c.teleporter, itemOrigins_[i]);
        if (c.teleporter >= 50) exits.emplace(c.teleporter, itemOrigins_[i]);
        if (c.levelExit) ++exitItems;
    }
    for (const auto& [key, line] : doors) {
        if (!keys.count(key)) Error(line, "door with key " + std::to_string(key) + " but no key item carries it");
    }
    for (const auto& [key, line] : keys) {
        if (!doors.count(key)) Error(line, "key " + std::to_string(key) + " opens no door");
    }
    for (const auto& [id, line] : containers) {
        // A container passes when it releases at least one item or one enemy.
        if (!releasedItems.count(id) && !releasedEnemies.count(id)) {
            Error(line, "container " + std::to_string(id) + " releases nothing");
        }
    }
    for (const auto& [id, line] : drops) {
        if (!releasedItems.count(id)) Error(line, "drop " + std::to_string(id) + " releases nothing");
    }
    for (const auto& [id, line] : releasedItems) {
        // An item released by number may come from a container or from an enemy drop.
        if (!containers.count(id) && !drops.count(id)) {
            Error(line, "nothing releases items of number " + std::to_string(id));
        }
    }
    for (const auto& [id, line] : releasedEnemies) {
        // An enemy can be released only by a container, never by a drop.
        if (!containers.count(id)) Error(line, "no container " + std::to_string(id) + " releases this enemy");
    }
    for (const auto& [n, line] : senders) {
        // Sender n needs exit 100 - n. Because senders are 1 to 49, the partners that can be found
        // are exits 51 to 99.
        if (!exits.count(100 - n)) {
            Error(line, "teleporter " + std::to_string(n) + " has no partner " + std::to_string(100 - n));
        }
    }
    for (const auto& [n, line] : exits) {
        if (!senders.count(100 - n)) {
            Error(line, "teleporter " + std::to_string(n) + " has no partner " + std::to_string(100 - n));
        }
    }
    // The error belongs to the level as a whole, so it is reported at levelLine_.
    if (exitItems == 0) Error(levelLine_, "the level has no exit item");
}

void Compiler::ValidateStart() {
    // The hero starts with its feet at world y 2760 and its centre at x 410; feet rest on a
    // landing line 15 pixels below a platform's top, found within 15 pixels.
    for (const LevelObject& o : out_->objects) {
        // Objects that are not solid are skipped, and so are those with alpha from 1 to 128. An
        // alpha of 0, or of 129 and up, passes.
        if (!o.solid || (o.alpha >= 1 && o.alpha <= 128)) continue;
        const double width = o.frameRect.right - o.frameRect.left;
        // The first platform that fits ends the check. The bounds are strict: an object at x 300
        // with width 200 spans 410 and passes, but an edge lying exactly at 410 does not.
        if (o.y > 2730 && o.y < 2760 && o.x < 410 && 410 < o.x + width) return;
    }
    Error(levelLine_, "no platform under the hero's start (a solid top between y 2731 and 2759 "
                      "spanning x 410)");
}

// Every object, enemy, covering and item rect must lie inside the world box, and an edge may touch
// 20800 or 4000. Moving objects must also keep their range ends inside, and each table must stay
// within what the game holds.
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
        // Only the range ends are tested here: minX and minY against 0, and maxX and maxY against
        // the maxima, without adding the object's size.
        if ((o.movesHorizontally && (o.minX < 0 || o.maxX > kMaxX)) ||
            (o.movesVertically && (o.minY < 0 || o.maxY > kMaxY))) {
            Error(objectOrigins_[i], "the movement leaves the world");
        }
    }
    for (std::size_t i = 0; i < out_->enemies.size(); ++i) check(out_->enemies[i], enemyOrigins_[i]);
    for (std::size_t i = 0; i < out_->coverings.size(); ++i) check(out_->coverings[i], coverOrigins_[i]);
    for (std::size_t i = 0; i < out_->items.size(); ++i) check(out_->items[i], itemOrigins_[i]);

    // Each enemy with drop 1 reserves five item slots, so 40 items with 3 such enemies count as
    // 55.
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
        // A count equal to the capacity is allowed.
        if (c.count > static_cast<std::size_t>(c.capacity)) {
            Error(levelLine_, std::to_string(c.count) + " " + c.what + ", more than the " +
                                  std::to_string(c.capacity) + " the game holds");
        }
    }
}

// Plain items, those with no effect field set, are grouped by their picture, that is by texture
// id, start frame and frame count. The first item of a group fixes its score, and each later item
// that scores differently is reported with a pointer back to that first line. The number of groups
// is limited by kMaxScoringEntries.
void Compiler::ValidateScoring() {
    struct Kind {
        int score;
        int line;
    };
    std::map<std::tuple<int, int, int>, Kind> kinds;
    for (std::size_t i = 0; i < out_->items.size(); ++i) {
        const CollectableObject& c = out_->items[i];
        // Any non-zero effect keeps an item out of the groups, so a key or teleporter item may
        // carry any score.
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

// The five checks run in a fixed order and none of them uses another's result.
void Compiler::Validate() {
    ValidateStrips();
    ValidateLinks();
    ValidateStart();
    ValidateLimits();
    ValidateScoring();
}
