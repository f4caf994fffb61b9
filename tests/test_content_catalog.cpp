// The texture catalog is the contract between the pictures and the levels: its entries must be
// readable by the game's rules and every theme must offer the pieces a level needs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "TextureCatalog.h"

namespace {

// Groups the five enemy kinds. The tests use this group for the "enemy" directory, the
// five-cells-a-row rule and the looping-strip exemption.
bool IsEnemy(TextureKind k) {
    return k == TextureKind::Walker || k == TextureKind::Flyer || k == TextureKind::Hider ||
           k == TextureKind::Attacker || k == TextureKind::TwoSheetEnemy;
}

}  // namespace

// Checks that each entry's id, name, directory and grid agree with the lookups the game uses. It
// also checks the file-name format and that unknown keys return nullptr.
TEST(TextureCatalog, IdsNamesAndDirectoriesAgree) {
    std::set<std::string> names;
    for (const std::string& theme : CatalogThemes()) {
        // Ids need only be unique within a theme, so this set is rebuilt for each theme. Names are
        // unique across the whole catalog because the names set outlives the loop.
        std::set<int> ids;
        for (const TextureEntry& e : ThemeTextures(theme)) {
            SCOPED_TRACE(e.name);
            EXPECT_TRUE(ids.insert(e.id).second) << "id used twice";
            EXPECT_TRUE(names.insert(e.name).second) << "name used twice";
            // rfind with position 0 tests for a prefix: under theme "forest" the name must start
            // with "forest.".
            EXPECT_EQ(std::string(e.name).rfind(theme + ".", 0), 0u);
            // This compares addresses with &e. The lookups must therefore return the very entry
            // that ThemeTextures yields, not an equal copy.
            EXPECT_EQ(FindTexture(theme, e.id), &e);
            EXPECT_EQ(FindTextureByName(e.name), &e);
            const std::string dir = TextureSubdirectory(e.id);
            // The directory follows the kind. Covering goes with Parallax, and every kind not
            // named below lands in "levelobject".
            if (IsEnemy(e.kind)) {
                EXPECT_EQ(dir, "enemy");
            } else if (e.kind == TextureKind::Parallax || e.kind == TextureKind::Covering) {
                EXPECT_EQ(dir, "parallax");
            } else if (e.kind == TextureKind::Collectable) {
                EXPECT_EQ(dir, "collectable");
            } else {
                EXPECT_EQ(dir, "levelobject");
            }
            // A zero cell size or zero cells per row would leave nothing to cut from the sheet.
            EXPECT_GT(e.cellW, 0);
            EXPECT_GT(e.cellH, 0);
            EXPECT_GT(e.framesPerRow, 0);
            EXPECT_GE(e.stripLength, 1);
            EXPECT_GE(e.strips, 1);
            EXPECT_GE(e.frameStep, 0.0f);
        }
    }
    // Ids are zero-padded to five digits: 50 becomes "tex00050.vmg" and 3000 becomes
    // "tex03000.vmg".
    EXPECT_EQ(TextureFileName(50), "tex00050.vmg");
    EXPECT_EQ(TextureFileName(3000), "tex03000.vmg");
    EXPECT_EQ(FindTexture("nowhere", 50), nullptr);
    EXPECT_EQ(FindTextureByName("forest.no.such.piece"), nullptr);
}

// These are per-kind layout rules that the game's reading of the sheets depends on. One entry may
// fall under several of the checks.
TEST(TextureCatalog, EntriesFollowTheRulesTheGameReadsThemBy) {
    for (const std::string& theme : CatalogThemes()) {
        for (const TextureEntry& e : ThemeTextures(theme)) {
            SCOPED_TRACE(e.name);
            if (IsEnemy(e.kind)) {
                // A killed enemy keeps its cells a row for the burst sheet of five a row.
                EXPECT_EQ(e.framesPerRow, 5);
                EXPECT_FALSE(e.spareCell) << "enemies wrap before the strip's end";
            }
            if (e.kind == TextureKind::Attacker) {
                EXPECT_EQ(e.strips, 6);
                EXPECT_GE(e.stripLength, 9) << "the shot leaves at cell 7 of the wind-up";
                EXPECT_LE(e.frameStep, 1.0f);
            }
            if (e.kind == TextureKind::TwoSheetEnemy) {
                // The ids are unique within a theme, and each theme must hold exactly two of this
                // kind. Together these mean every theme has both 400 and 401.
                EXPECT_TRUE(e.id == 400 || e.id == 401);
                EXPECT_EQ(e.strips, 3);
            }
            // Walker, Flyer and Hider share the three-strip layout that TwoSheetEnemy also uses.
            // Attacker instead needs six strips.
            if (e.kind == TextureKind::Walker || e.kind == TextureKind::Flyer ||
                e.kind == TextureKind::Hider) {
                EXPECT_EQ(e.strips, 3);
            }
            if (e.kind == TextureKind::CrumbleSheet) {
                EXPECT_EQ(e.framesPerRow, 5);
            }
            if (e.kind == TextureKind::SavePoint) {
                EXPECT_EQ(e.strips, 2);
                EXPECT_TRUE(e.spareCell);
            }
            if (e.kind == TextureKind::Springboard) {
                EXPECT_TRUE(e.spareCell);
            }
            if (e.kind == TextureKind::Container) {
                EXPECT_GE(e.stripLength, 2);
            }
            if (e.kind == TextureKind::Door) {
                EXPECT_GE(e.stripLength, 2);
            }
            if (e.kind == TextureKind::Parallax && e.strips == 2) {
                EXPECT_TRUE(e.spareCell);
            }
            if (e.kind == TextureKind::Collectable) {
                // A collectable's grid is fixed by shared constants rather than by its own
                // picture. This lets one strip layout serve every item.
                EXPECT_EQ(e.cellW, kItemCell);
                EXPECT_EQ(e.cellH, kItemCell);
                EXPECT_EQ(e.framesPerRow, 10);
                EXPECT_EQ(e.firstCell, kItemFirstCell);
                // The tally shows ten cells from the strip's start whatever its length.
                EXPECT_GE(e.stripLength, 10);
                // With ten cells a row, cell 99 is the last cell of a ten-by-ten sheet.
                EXPECT_LE(e.LastCell(), 99) << "the strip runs past the 500 x 500 sheet";
                EXPECT_EQ(e.ImageWidth(), kCollectableSize);
                EXPECT_EQ(e.ImageHeight(), kCollectableSize);
            } else if (e.stripLength * e.strips > 1 && !IsEnemy(e.kind) &&
                       e.kind != TextureKind::Door && e.kind != TextureKind::Container &&
                       e.kind != TextureKind::CrumbleSheet && e.kind != TextureKind::Earth &&
                       e.kind != TextureKind::EarthEdge) {
                // (The earth's cells are slices of one picture, never played as a strip.)
                EXPECT_TRUE(e.spareCell) << "a looping strip shows one cell past its end";
            }
            // The partner link must run both ways and point within the same theme. ASSERT_NE ends
            // this test at the first partner that cannot be found, rather than dereferencing null.
            if (e.partnerId != 0) {
                const TextureEntry* partner = FindTexture(theme, e.partnerId);
                ASSERT_NE(partner, nullptr);
                EXPECT_EQ(partner->partnerId, e.id);
                // A crumbling ledge keeps its cell size when it takes its crumble sheet.
                EXPECT_EQ(partner->cellW, e.cellW);
                EXPECT_EQ(partner->cellH, e.cellH);
            }
        }
    }
}

// Tallies each theme's kinds, collectable roles and parallax layers, then checks the minimum set a
// level draws on. std::map's operator[] yields 0 for a kind never seen, so a missing kind fails
// its check instead of being skipped.
TEST(TextureCatalog, EveryThemeOffersWhatALevelNeeds) {
    for (const std::string& theme : CatalogThemes()) {
        SCOPED_TRACE(theme);
        std::map<TextureKind, int> kinds;
        std::map<ItemRole, int> roles;
        std::set<int> layers;
        for (const TextureEntry& e : ThemeTextures(theme)) {
            ++kinds[e.kind];
            if (e.kind == TextureKind::Collectable) ++roles[e.role];
            // Only Parallax entries add a layer here, and layer 4 is not in the required list
            // below.
            if (e.kind == TextureKind::Parallax) layers.insert(e.suggestedLayer);
        }
        EXPECT_GE(kinds[TextureKind::Ground], 3) << "ground and platforms of several lengths";
        for (TextureKind k :
             {TextureKind::Wall, TextureKind::Door, TextureKind::Container, TextureKind::SavePoint,
              TextureKind::Springboard, TextureKind::Ladder, TextureKind::CrumblyLedge,
              TextureKind::CrumbleSheet, TextureKind::Pulsing, TextureKind::MovingPlatform,
              TextureKind::Walker, TextureKind::Flyer, TextureKind::Hider, TextureKind::Attacker,
              TextureKind::Covering}) {
            EXPECT_GE(kinds[k], 1) << "kind " << static_cast<int>(k);
        }
        // Exactly two, never more, which matches the two ids allowed earlier.
        EXPECT_EQ(kinds[TextureKind::TwoSheetEnemy], 2);
        // Score is the one role that needs at least three collectables; every other role needs
        // only one.
        EXPECT_GE(roles[ItemRole::Score], 3);
        for (ItemRole r :
             {ItemRole::Energy, ItemRole::Ammo, ItemRole::Life, ItemRole::Key, ItemRole::Speed,
              ItemRole::Invincibility, ItemRole::Time, ItemRole::Offer, ItemRole::Teleporter,
              ItemRole::TeleporterExit, ItemRole::Exit}) {
            EXPECT_GE(roles[r], 1) << "role " << static_cast<int>(r);
        }
        for (int layer : {0, 1, 2, 3, 5, 6}) EXPECT_TRUE(layers.count(layer)) << "layer " << layer;
    }
}

// Each case asks StripFits whether a run of cells can be read from the entry's own grid. The run
// starts at a cell index, has a given count and may wrap.
TEST(TextureCatalog, StripFitsOnlyCellsTheArtHolds) {
    const TextureEntry* walker = FindTextureByName("forest.enemy.walker");
    const TextureEntry* attacker = FindTextureByName("forest.enemy.attacker");
    const TextureEntry* save = FindTextureByName("forest.savepoint");
    const TextureEntry* door = FindTextureByName("forest.door.gold");
    const TextureEntry* coin = FindTextureByName("forest.item.coin");
    const TextureEntry* tree = FindTextureByName("ice.near.tree");
    // If any named entry is missing, ASSERT_TRUE stops the test before the table dereferences it.
    ASSERT_TRUE(walker && attacker && save && door && coin && tree);
    struct Case {
        const char* what;
        const TextureEntry* entry;
        int start, count;
        bool wraps;
        bool fits;
    };
    // Wrapping needs one cell past the run's end. That is why the save point fits from 6 with a
    // count of 6, while the door, which has no spare, fails once wraps is set.
    const Case cases[] = {
        {"walker strips", walker, 0, 10, false, true},
        {"walker past its strips", walker, 10, 10, false, false},
        {"attacker six strips", attacker, 0, 10, false, true},
        {"attacker shifted", attacker, 1, 10, false, false},
        {"save point first strip and loop", save, 0, 6, true, true},
        {"save point loop uses the spare", save, 6, 6, true, true},
        // The game moves a save point's strip on by its length after the first run.
        {"save point strip too long for the loop", save, 0, 7, true, false},
        {"door opening strip", door, 0, 8, false, true},
        {"door strip wrapping past its end", door, 0, 8, true, false},
        {"coin strip with its spare", coin, 80, 10, true, true},
        {"coin strip in the burst cells", coin, 0, 10, true, false},
        {"empty strip", coin, 80, 0, true, false},
        {"swaying pair", tree, 0, 5, true, true},
        {"swaying pair turned right past the art", tree, 0, 6, true, false},
    };
    // The entry's own cell size and row length are passed back in, so in these cases only start,
    // count and wraps vary.
    for (const Case& c : cases) {
        EXPECT_EQ(StripFits(*c.entry, c.entry->cellW, c.entry->cellH, c.entry->framesPerRow,
                            c.start, c.count, c.wraps),
                  c.fits)
            << c.what;
    }
    // A record with another grid reads other pixels than the art was drawn for.
    EXPECT_FALSE(StripFits(*coin, 100, 100, 5, 80, 10, true));
    // A walker has five cells a row. Reading it as ten a row puts cells on pixels it was not drawn
    // with, so the strip must be refused.
    EXPECT_FALSE(StripFits(*walker, walker->cellW, walker->cellH, 10, 0, 10, false));
}
