// The hand-made title list "Levels/title": titles in ascending order of stars, ids climbing with them (the
// promotion banner compares ids), reaching about the stars of every Relax level won with three.
#include "engine/assets/Resources.h"
#include "engine/json/Json.h"
#include "game/data/Title.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(TitleList, ClimbsInOrderToAboutSixThousandStars)
{
    const std::optional<std::string> text = engine::Resources::LoadText("Levels/title");
    ASSERT_TRUE(text.has_value());
    std::string error;
    const std::optional<std::vector<game::Title>> titles = engine::JsonTo<std::vector<game::Title>>(*text, &error);
    ASSERT_TRUE(titles.has_value()) << error;
    ASSERT_GE(titles->size(), 15u);
    ASSERT_LE(titles->size(), 30u);

    // The starting title needs no stars; it is the one shown before the first win.
    EXPECT_EQ(titles->front().star, 0);
    EXPECT_GE(titles->back().star, 5000);
    EXPECT_LE(titles->back().star, 6000);
    std::set<std::string> names;
    for (size_t i = 0; i < titles->size(); ++i) {
        const game::Title& t = (*titles)[i];
        SCOPED_TRACE(t.title);
        EXPECT_EQ(t.id, static_cast<int>(i));
        EXPECT_FALSE(t.title.empty());
        EXPECT_TRUE(names.insert(t.title).second) << "title used twice";
        if (i > 0) {
            EXPECT_GT(t.star, (*titles)[i - 1].star);
        }
    }
}

} // namespace
