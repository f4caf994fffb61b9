// The postcards: every offer item of the fifteen levels shows a card of its own land, drawn for
// that level, and the voyage offers all ten cards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "Postcards.h"
#include "TestSupport.h"

TEST(Postcards, EveryLevelsOfferBelongsToItsThemeAndAllTenAreOffered) {
    std::map<int, std::vector<int>> offeredBy;  // card (1-based) -> levels offering it
    for (int number = 1; number <= 15; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const std::string path =
            std::string(SM_SOURCE_DIR) + "/levels/level" + std::to_string(number) + ".lvl";
        CompiledLevel level;
        std::vector<std::string> errors;
        ASSERT_TRUE(CompileLevelSource(ReadFile(path), path, level, errors))
            << (errors.empty() ? "" : errors.front());
        for (const CollectableObject& item : level.items) {
            if (item.offer == 0) continue;
            ASSERT_GE(item.offer, 1);
            ASSERT_LE(item.offer, kPostcardCount);
            const PostcardPlace& card = kPostcardPlaces[item.offer - 1];
            EXPECT_EQ(card.theme, level.theme) << "card " << item.offer << " is a " << card.theme
                                               << " card";
            EXPECT_EQ(card.level, number) << "card " << item.offer << " was drawn for level "
                                          << card.level;
            offeredBy[item.offer].push_back(number);
        }
    }
    for (int card = 1; card <= kPostcardCount; ++card) {
        EXPECT_EQ(offeredBy[card].size(), 1u) << "card " << card << " is offered "
                                              << offeredBy[card].size() << " times";
    }
}
