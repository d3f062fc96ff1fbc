/*
 * Checks what the reward tables hold and what granting a reward does to the player's prop counts.
 * The table tests call RewardInfo and FreePropProduct directly, and seed the shared random
 * generator first where the reward is drawn. The granting tests run on a fixture that puts in an
 * in-memory store and records each earning report, so a test can call RewardGrant::Grant and then
 * compare both the counts and the report lines. The player data, the store and the report callback
 * are shared by the whole process, so the fixture sets them before each test.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/RewardInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

using game::GameMode;
using game::PlayerDataModule;
using game::PropType;
using game::RewardGrant;
using game::RewardInfo;
using game::RewardSource;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

using Rewards = std::vector<RewardInfo>;

// One row of the block reward table. A null `expected` means no reward at all, which the
// comparison tells apart from an empty list.
struct BlockCase {
    int level;
    GameMode mode;
    std::optional<Rewards> expected;
};

TEST(RewardTables, BlockRewardByLevelAndMode)
{
    const RewardInfo hint2{PropType::Hint, 2}, shuffle1{PropType::Shuffle, 1}, bomb1{PropType::Bomb, 1},
        light1{PropType::Highlight, 1}, hint1{PropType::Hint, 1};
    // Take n as level / 5. In Combo, level 55 gives n = 11 and 11 % 3 = 2, so one Shuffle as at
    // level 10; level 65 gives n = 13 and remainder 1, so two Hints as at level 5. The Hero rows
    // repeat after four steps instead: level 45 gives n = 9 and 9 % 4 = 1, so two Hints, where a
    // cycle of three would be back at Bomb. Levels that are zero, negative or not a multiple of 5
    // expect nothing.
    const BlockCase cases[] = {
        {5, GameMode::Relax, Rewards{hint2}},
        {10, GameMode::Relax, Rewards{hint2}},
        {15, GameMode::Relax, Rewards{shuffle1}},
        {150, GameMode::Relax, Rewards{shuffle1}},
        {7, GameMode::Relax, std::nullopt},
        {0, GameMode::Relax, std::nullopt},
        {-5, GameMode::Relax, std::nullopt},
        {10, GameMode::Daily, std::nullopt},
        {5, GameMode::Combo, Rewards{hint2}},
        {10, GameMode::Combo, Rewards{shuffle1}},
        {15, GameMode::Combo, Rewards{bomb1}},
        // n = 10 and 20 take the three-prop bundle ahead of the n % 3 rows.
        {50, GameMode::Combo, Rewards{bomb1, hint1, shuffle1}},
        {100, GameMode::Combo, Rewards{bomb1, hint1, shuffle1}},
        {55, GameMode::Combo, Rewards{shuffle1}},
        {65, GameMode::Combo, Rewards{hint2}},
        {33, GameMode::Combo, std::nullopt},
        {5, GameMode::Hero, Rewards{hint2}},
        {10, GameMode::Hero, Rewards{shuffle1}},
        {15, GameMode::Hero, Rewards{bomb1}},
        {20, GameMode::Hero, Rewards{light1}},
        {40, GameMode::Hero, Rewards{light1}},
        {50, GameMode::Hero, Rewards{bomb1, hint1, shuffle1, light1}},
        {45, GameMode::Hero, Rewards{hint2}},
        // An unknown mode value is played as Hero.
        {20, static_cast<GameMode>(9), Rewards{light1}},
        {50, static_cast<GameMode>(9), Rewards{bomb1, hint1, shuffle1, light1}},
    };
    for (const BlockCase& c : cases) {
        // The trace names the row in a failure, since the comparison alone would not show which
        // level and mode it came from.
        SCOPED_TRACE("level " + std::to_string(c.level) + " mode " + std::to_string(static_cast<int>(c.mode)));
        EXPECT_EQ(RewardInfo::GetCompleteReward(c.level, c.mode), c.expected);
    }
}

TEST(RewardTables, OneVideoGrantsPerProp)
{
    // The last row passes a value by cast and expects the same two as Hint, not the single of the
    // other props.
    const std::pair<PropType, int> cases[] = {
        {PropType::Bomb, 1}, {PropType::Hint, 2}, {PropType::Shuffle, 1},
        {PropType::Highlight, 1}, {static_cast<PropType>(7), 2},
    };
    for (const auto& [type, count] : cases)
        EXPECT_EQ(RewardInfo::GetVideoPropRewardNum(type), count) << static_cast<int>(type);
}

TEST(RewardTables, MonthRewardIsFourEachOfBombShuffleHighlightInOrder)
{
    // ElementsAre compares the order too, so the same three rewards listed differently would fail.
    EXPECT_THAT(RewardInfo::GetDailyPuzzleReward(),
                ElementsAre(RewardInfo{PropType::Bomb, 4}, RewardInfo{PropType::Shuffle, 4},
                            RewardInfo{PropType::Highlight, 4}));
}

TEST(RewardTables, QuestRewardIsOnePropWithHintTwiceAsLikely)
{
    // A fixed seed gives the same draws on each run, so the tolerance below cannot pass once and
    // fail the next time.
    engine::Random::Seed(77);
    std::map<PropType, int> seen;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const Rewards reward = RewardInfo::GetDailyQuestReward();
        // Stops the test before reward[0] is read from an empty list.
        ASSERT_EQ(reward.size(), 1u);
        ASSERT_EQ(reward[0].m_Num, 1);
        ++seen[reward[0].m_PropType];
    }
    // The shares are fifths, with Hint taking two of them. Over 20000 draws that is about 8000
    // Hints, and the tolerance of 0.02 lets the tally move by 400 either way.
    const std::pair<PropType, double> shares[] = {
        {PropType::Hint, 0.4}, {PropType::Shuffle, 0.2}, {PropType::Bomb, 0.2}, {PropType::Highlight, 0.2}};
    // A type that was never drawn is read from the map as 0, so it fails on its share.
    for (const auto& [type, share] : shares)
        EXPECT_NEAR(seen[type] / double(draws), share, 0.02) << static_cast<int>(type);
}

TEST(RewardTables, EveryFeatDealHoldsTheThreeTypesWithExactlyOneSingle)
{
    engine::Random::Seed(5);
    // Tallies, by box position, the deals whose single prop lay in that box.
    std::map<int, int> singleAt;
    for (int deal = 0; deal < 3000; ++deal) {
        const Rewards boxes = RewardInfo::GetFeatBoxReward();
        ASSERT_EQ(boxes.size(), 3u);
        std::vector<PropType> types;
        std::vector<int> counts;
        for (size_t i = 0; i < boxes.size(); ++i) {
            types.push_back(boxes[i].m_PropType);
            counts.push_back(boxes[i].m_Num);
            if (boxes[i].m_Num == 1)
                ++singleAt[static_cast<int>(i)];
        }
        // The order of the types is free here. Together with the counts check, which demands one 1
        // and two 2s, each deal that passes adds exactly one to `singleAt`, so the three tallies
        // add up to 3000.
        ASSERT_THAT(types, UnorderedElementsAre(PropType::Bomb, PropType::Highlight, PropType::Shuffle));
        ASSERT_THAT(counts, UnorderedElementsAre(1, 2, 2));
    }
    // The single lands on the first box half the time, the second a quarter, the third a quarter.
    EXPECT_NEAR(singleAt[0] / 3000.0, 0.5, 0.05);
    // A quarter of 3000 deals is 750, and the tolerance of 0.05 accepts about 600 to 900.
    EXPECT_NEAR(singleAt[1] / 3000.0, 0.25, 0.05);
    EXPECT_NEAR(singleAt[2] / 3000.0, 0.25, 0.05);
}

// Grants on a fresh in-memory store, with the earning reports recorded.
class RewardGrantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is replaced before the counts are zeroed, so whatever the setters save goes
        // into the new one.
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        // Each report becomes one line such as "Shuffle 1 Reward RelaxGame". The callback holds a
        // pointer to this fixture object, which lives for one test only.
        RewardGrant::Report = [this](const std::string& currency, int value, const std::string& type,
                                     const std::string& cart) {
            reports.push_back(currency + " " + std::to_string(value) + " " + type + " " + cart);
        };
        PlayerDataModule& player = PlayerDataModule::Instance();
        // The player data is a singleton that outlives the fixture, so counts left by an earlier
        // test have to be cleared.
        player.SetBombPropCount(0);
        player.SetHintPropCount(0);
        player.SetShufflePropCount(0);
        player.SetHighlightPropCount(0);
    }
    void TearDown() override
    {
        // The callback must go before the fixture it points to is destroyed, or a later grant
        // would write to a dead object.
        RewardGrant::Report = nullptr;
        engine::PlayerPrefs::SetStore(nullptr);
    }

    // The order is Bomb, Hint, Shuffle, Highlight; the expected arrays in the tests are read by
    // it.
    static std::array<int, 4> Counts()
    {
        const PlayerDataModule& player = PlayerDataModule::Instance();
        return {player.BombPropCount(), player.HintPropCount(), player.ShufflePropCount(),
                player.HighlightPropCount()};
    }

    engine::LogCapture log;
    // Lines in the order of the calls, so a test can also check which prop was reported first.
    std::vector<std::string> reports;
};

struct SourceCase {
    RewardSource source;
    GameMode mode;
    const char* typeAndCart;
};

TEST_F(RewardGrantTest, EachSourceReportsItsTypeAndCart)
{
    // Block rewards take their cart from the current mode, and doubled ones add "Ad" to it except
    // in Daily. Month and Quest run with Combo set to show that the mode does not leak into their
    // carts.
    const SourceCase cases[] = {
        {RewardSource::Block, GameMode::Relax, "Reward RelaxGame"},
        {RewardSource::Block, GameMode::Combo, "Reward ComboGame"},
        {RewardSource::Block, GameMode::Hero, "Reward HeroGame"},
        {RewardSource::Block, GameMode::Daily, "Reward Daily"},
        {RewardSource::BlockDoubled, GameMode::Relax, "AdReward RelaxGameAd"},
        {RewardSource::BlockDoubled, GameMode::Combo, "AdReward ComboGameAd"},
        {RewardSource::BlockDoubled, GameMode::Hero, "AdReward HeroGameAd"},
        {RewardSource::BlockDoubled, GameMode::Daily, "AdReward Daily"},
        {RewardSource::GameVideo, GameMode::Hero, "Ad GameAd"},
        {RewardSource::Month, GameMode::Combo, "Reward Daily"},
        {RewardSource::Quest, GameMode::Combo, "Reward Quest"},
        {RewardSource::FeatFree, GameMode::Relax, "Reward Feat"},
        {RewardSource::FeatVideo, GameMode::Relax, "Ad FeatAd"},
        {RewardSource::PauseVideo, GameMode::Relax, "Ad PauseAd"},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.typeAndCart);
        reports.clear();
        // Grant is not told the mode, so it has to be set beforehand. The reports are cleared each
        // round because the matcher expects a single line.
        PlayerDataModule::Instance().SetCurrentGameMode(c.mode);
        RewardGrant::Grant(RewardInfo{PropType::Shuffle, 1}, c.source);
        const int granted = c.source == RewardSource::BlockDoubled ? 2 : 1;
        EXPECT_THAT(reports, ElementsAre("Shuffle " + std::to_string(granted) + " " + c.typeAndCart));
    }
}

TEST_F(RewardGrantTest, ABundleRaisesEachStoredCountAndReportsEachPropByItsCurrencyName)
{
    // Starting from 3 shows that a grant adds to the count: 3 + 1 gives the 4 expected below,
    // where overwriting would give 1.
    PlayerDataModule::Instance().SetHintPropCount(3);
    // Hero only selects the bundle here. The current mode is not set by this test, and the reports
    // name RelaxGame.
    RewardGrant::Grant(*RewardInfo::GetCompleteReward(50, GameMode::Hero), RewardSource::Block);
    EXPECT_EQ(Counts(), (std::array<int, 4>{1, 4, 1, 1}));
    EXPECT_THAT(reports, ElementsAre("Bomb 1 Reward RelaxGame", "Hint 1 Reward RelaxGame",
                                     "Shuffle 1 Reward RelaxGame", "Highlight 1 Reward RelaxGame"));
}

TEST_F(RewardGrantTest, ADoubledBlockRewardGrantsTwiceTheCount)
{
    PlayerDataModule::Instance().SetCurrentGameMode(GameMode::Combo);
    // Level 5 in Combo gives two Hints, doubled to 4. They are expected as one report of 4, not as
    // two reports of 2.
    RewardGrant::Grant(*RewardInfo::GetCompleteReward(5, GameMode::Combo), RewardSource::BlockDoubled);
    EXPECT_EQ(Counts(), (std::array<int, 4>{0, 4, 0, 0}));
    EXPECT_THAT(reports, ElementsAre("Hint 4 AdReward ComboGameAd"));
}

TEST_F(RewardGrantTest, UnknownPropsAndEmptyCountsAreSkippedWithoutTouchingTheRest)
{
    // The valid reward comes last, so a grant that stopped at the unknown type or at the zero
    // count would leave Highlight at 0.
    RewardGrant::Grant(Rewards{{static_cast<PropType>(9), 3}, {PropType::Bomb, 0}, {PropType::Highlight, 2}},
                       RewardSource::Quest);
    EXPECT_EQ(Counts(), (std::array<int, 4>{0, 0, 0, 2}));
    EXPECT_THAT(reports, ElementsAre("Highlight 2 Reward Quest"));
    EXPECT_TRUE(log.Contains("unknown prop type 9"));
}

TEST_F(RewardGrantTest, AGrantOnAHugeStoredCountStaysAtTheTop)
{
    // This is the largest 32-bit signed value. Adding 5 would overflow, so the count is expected
    // to stay where it is.
    PlayerDataModule::Instance().SetBombPropCount(2147483647);
    RewardGrant::Grant(RewardInfo{PropType::Bomb, 5}, RewardSource::FeatFree);
    EXPECT_EQ(PlayerDataModule::Instance().BombPropCount(), 2147483647);
}

} // namespace

namespace {

using game::FreePropProduct;

TEST(RewardTables, PauseOfferFollowsTheActiveDayWithOneHintBeside)
{
    // The second prop follows day % 3: 0 gives Shuffle, 1 Bomb and 2 Highlight, so day 300 gives
    // Shuffle. In C++ the remainder of a negative day is negative, -1 and -2 here, and both rows
    // expect Shuffle.
    const std::pair<int, PropType> cases[] = {
        {3, PropType::Shuffle}, {4, PropType::Bomb}, {5, PropType::Highlight}, {0, PropType::Shuffle},
        {1, PropType::Bomb}, {-1, PropType::Shuffle}, {-2, PropType::Shuffle}, {300, PropType::Shuffle},
    };
    for (const auto& [day, other] : cases) {
        SCOPED_TRACE("active day " + std::to_string(day));
        const FreePropProduct offer = FreePropProduct::ForActiveDay(day);
        EXPECT_THAT(offer.Rewards(), ElementsAre(RewardInfo{PropType::Hint, 1}, RewardInfo{other, 1}));
    }
}

TEST_F(RewardGrantTest, ThePauseOfferIsGrantedAndReportedHintFirst)
{
    // 5 % 3 = 2, so the offer is one Hint and one Highlight.
    FreePropProduct offer = FreePropProduct::ForActiveDay(5);
    RewardGrant::Grant(offer.Rewards(), RewardSource::PauseVideo);
    EXPECT_EQ(Counts(), (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_THAT(reports, ElementsAre("Hint 1 Ad PauseAd", "Highlight 1 Ad PauseAd"));
}

} // namespace
