/*
 * Checks the feats of the data store: how their map is created or read back from preferences, how
 * wins and matched pairs raise the counters, how tiers are claimed, and how a claimable feat shows
 * on the home badge. The store tests put saved values into the in-memory preferences first and
 * then call MakeStore, whose first frame loads the feats, so values the load depends on must be in
 * place before it. After that they drive the store or set a counter directly, and read the result
 * from the map entries, the saved text or the raised messages. The plain TEST cases work on a
 * MahFeat record alone, with no store.
 */
#include "DataFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using datatest::DataFixture;
using engine::DateTime;
using game::DataManager;
using game::FeatType;
using game::MahFeat;
using game::PlayBtnState;

// The fixture listens for both of these messages and records each by name, which is what lets
// Raised() count them.
constexpr const char* kNotice = game::EventName::EVENTS_NOTICE_COMPLETE;
constexpr const char* kRed = game::EventName::UI_UPDATE_EVENTS_RED_POINT;

// Marks every day from `first` to `last` (both included) as passed with `stars` stars.
void PassDays(DateTime first, DateTime last, int stars = 3)
{
    // Each day takes two keys, the pass flag as text and the stars as an integer. Tests call this
    // before MakeStore, because the daily feat takes its progress from these days when the feats
    // load.
    for (DateTime day = first; day <= last; day = day.AddDays(1)) {
        const std::string date = game::DailyPuzzleDayData::KeyDate(day);
        engine::PlayerPrefs::SetString("DailyPuzzleDayPass_" + date, "1");
        engine::PlayerPrefs::SetInt("DailyPuzzleDayStar_" + date, stars);
    }
}

class Feats : public DataFixture {
protected:
    // Needs a store from MakeStore and a type that is in the map, since the pointer is
    // dereferenced unchecked. It returns the map's own entry, so a test can write progress through
    // it and see later changes.
    MahFeat& Feat(FeatType type) { return *m_Data->GetFeat(type); }
};

TEST_F(Feats, AFreshInstallCreatesEveryCurrentFeatWithItsTiers)
{
    // Three logged levels, 0, 1 and 2, are what give RelaxLevel its starting progress of 3 below.
    // The other level feats have no such log here and start at 0.
    engine::PlayerPrefs::SetString("BestTimeLog", "0-900|1-800|2-950");
    MakeStore();
    ASSERT_EQ(m_Data->FeatDict.Size(), 24u);
    // Counts along with the iteration, so the loop proves that the map is in enum order and that
    // the types run from 0 to 23 without a gap.
    int expectedType = 0;
    for (const auto& [type, feat] : m_Data->FeatDict) {
        SCOPED_TRACE(game::EnumName(type));
        EXPECT_EQ(static_cast<int>(type), expectedType++) << "enum order";
        EXPECT_EQ(feat.type, type);
        EXPECT_EQ(feat.rewardedIndex, -1);
        EXPECT_FALSE(feat.rewardTime);
    }
    EXPECT_FALSE(m_Data->GetFeat(FeatType::Combox5));
    EXPECT_EQ(Feat(FeatType::Theme025).limitList, (std::vector<int>{10, 50, 100, 500, 1000}));
    EXPECT_EQ(Feat(FeatType::HeroLevel).limitList, (std::vector<int>{10, 50, 100, 200, 500, 1000}));
    EXPECT_EQ(Feat(FeatType::LuckyTile).limitList, (std::vector<int>{10, 50, 100, 200, 500, 1000}));
    EXPECT_EQ(Feat(FeatType::ComboX10).limitList, (std::vector<int>{20, 100, 200, 500, 1000, 1500}));
    // The daily tiers differ from the others: the first limit is 0 and stands for the one-week
    // tier, and the limits after it count months up to 12, which makes 13.
    EXPECT_EQ(Feat(FeatType::DailyLevel).limitList.size(), 13u);
    EXPECT_EQ(Feat(FeatType::DailyLevel).limitList.back(), 12);
    EXPECT_EQ(Feat(FeatType::RelaxLevel).progress, 3) << "counts the Relax levels won before feats existed";
    EXPECT_EQ(Feat(FeatType::ComboLevel).progress, 0);
    EXPECT_EQ(Feat(FeatType::DailyLevel).progress, 0);
}

TEST_F(Feats, TheDailyFeatStartsAtThePassedMonths)
{
    PassDays(DateTime(2025, 6, 1), DateTime(2025, 7, 31));
    // June and July 2025 are passed in full and lie inside the twelve months up to the fixture's
    // March 2026, which gives 2. The stored 3 is added on top, so progress starts at 5.
    engine::PlayerPrefs::SetInt("DailyPuzzleOutPassMonth", 3);
    MakeStore();
    EXPECT_EQ(Feat(FeatType::DailyLevel).progress, 5);
}

TEST_F(Feats, PairsCountForTheTileFeatOfTheCurrentTheme)
{
    MakeStore();
    struct Case {
        int style;
        int face;
        FeatType feat; // Combox5: no feat for that face
    };
    // A tile feat is chosen by theme and face together: theme 1 with face 28 counts for Theme128,
    // while face 27 in theme 1 and face 28 in theme 3 have no feat and must change nothing.
    const Case cases[] = {
        {1, 28, FeatType::Theme128}, {2, 11, FeatType::Theme211}, {0, 25, FeatType::Theme025},
        {4, 38, FeatType::Theme438}, {1, 27, FeatType::Combox5},  {3, 28, FeatType::Combox5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.style << " face " << c.face);
        game::PlayerDataModule::Instance().SetCurrentStyle(c.style);
        // The store is shared by all cases and counters carry over, so each case compares against
        // a snapshot taken in map order rather than against fixed numbers.
        std::vector<int> before;
        for (const auto& [type, feat] : m_Data->FeatDict)
            before.push_back(feat.progress);
        m_Data->UpdateMahjongFeat(c.face, false);
        int changed = 0;
        size_t i = 0;
        for (const auto& [type, feat] : m_Data->FeatDict) {
            // The index moves on inside the condition, so the body has to use i - 1 to reach the
            // old value of the same feat.
            if (feat.progress != before[i++]) {
                ++changed;
                EXPECT_EQ(type, c.feat);
                EXPECT_EQ(feat.progress, before[i - 1] + 1);
            }
        }
        EXPECT_EQ(changed, c.feat == FeatType::Combox5 ? 0 : 1);
    }
    game::PlayerDataModule::Instance().SetCurrentStyle(1);
    // The first case left Theme128 at 1, so a single undo under theme 1 brings it back to 0.
    m_Data->UpdateMahjongFeat(28, true);
    EXPECT_EQ(Feat(FeatType::Theme128).progress, 0) << "an undo takes the pair back";
}

TEST_F(Feats, TiersAreClaimedOneAtATimeFromTheSameCounter)
{
    MakeStore();
    MahFeat& feat = Feat(FeatType::HeroLevel);
    EXPECT_EQ(feat.CurrentLimit(), 10);
    EXPECT_EQ(feat.CurrentDesc(), "Win 10 Hero levels");
    // Nine wins stay one short of the first limit of 10, so the claim below has to be refused and
    // leave nothing stored.
    for (int i = 0; i < 9; ++i)
        m_Data->UpdateFeat(FeatType::HeroLevel);
    EXPECT_FALSE(feat.CanReward());
    EXPECT_FALSE(m_Data->RewardFeat(FeatType::HeroLevel));
    EXPECT_EQ(Stored("FeatHistory"), "<absent>") << "a refused claim saves nothing";
    ClearRecords();
    // The tenth win reaches the limit and raises the red-point message. The eleventh finds the
    // feat already claimable and stays silent, so the message marks the change of state and not
    // each win.
    m_Data->UpdateFeat(FeatType::HeroLevel);
    EXPECT_EQ(Raised(kRed), 1u);
    EXPECT_EQ(Raised(kNotice), 0u) << "level feats raise no notice";
    m_Data->UpdateFeat(FeatType::HeroLevel);
    EXPECT_EQ(Raised(kRed), 1u) << "only the step that makes it claimable";

    EXPECT_TRUE(m_Data->RewardFeat(FeatType::HeroLevel));
    EXPECT_EQ(feat.rewardedIndex, 0);
    EXPECT_EQ(feat.rewardTime, "2026/03/10");
    EXPECT_EQ(feat.progress, 11) << "claiming keeps the counter";
    // The next limit is compared with the same running counter: 11 is below 50, which is why the
    // second claim further down is refused.
    EXPECT_EQ(feat.CurrentLimit(), 50);
    EXPECT_EQ(feat.CurrentDesc(), "Win 50 Hero levels");
    // Searching for one entry keeps the check independent of the other feats in the saved map,
    // while still fixing the field names, their order and the numeric form of the type.
    EXPECT_NE(Stored("FeatHistory").find(
                  R"("HeroLevel":{"type":20,"limitList":[10,50,100,200,500,1000],"progress":11,"rewardedIndex":0,)"
                  R"("rewardTime":"2026/03/10"})"),
        std::string::npos);
    EXPECT_NE(Stored("TaskHistory"), "<absent>");
    EXPECT_FALSE(m_Data->RewardFeat(FeatType::HeroLevel));

    // 5000 is above the last limit of 1000, so the five remaining tiers (50, 100, 200, 500, 1000)
    // can be claimed in a row. Each call still moves on by one tier only.
    feat.progress = 5000;
    for (int tier = 1; tier < 6; ++tier)
        EXPECT_TRUE(m_Data->RewardFeat(FeatType::HeroLevel)) << tier;
    EXPECT_FALSE(feat.CanReward());
    EXPECT_EQ(feat.CurrentLimit(), -1);
    EXPECT_EQ(feat.CurrentDesc(), "Win 1000 Hero levels") << "the last tier's text";
    // The fields are name, progress, claimed index, claim date, description and the number of
    // tiers. Index 5 with 6 tiers means everything is claimed.
    EXPECT_EQ(feat.ToString(), "HeroLevel,5000,5, 2026/03/10, Win 1000 Hero levels, 6");
}

TEST(FeatTiers, AStoredClaimIndexOutsideTheTiersReadsSafely)
{
    struct Case {
        const char* name;
        int rewardedIndex;
        bool claimable;
        int limit;
        const char* desc;
    };
    // Theme128 has five tiers, so valid claimed indexes run from -1 to 4. Anything lower counts as
    // nothing claimed and anything higher as all claimed. The largest int is included because
    // adding one to it to find the next tier would overflow.
    const Case cases[] = {
        {"below none", -7, true, 10, "Match 10 pairs"},
        {"every tier claimed", 4, false, -1, "Match 1000 pairs"},
        {"past the last tier", 9, false, -1, "Match 1000 pairs"},
        {"the largest index", std::numeric_limits<int>::max(), false, -1, "Match 1000 pairs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress of 5000 passes every limit, so the stored index alone decides whether a claim
        // is possible.
        MahFeat feat(FeatType::Theme128, MahFeat::LimitsOf(FeatType::Theme128), 5000);
        feat.rewardedIndex = c.rewardedIndex;
        EXPECT_EQ(feat.CanReward(), c.claimable);
        EXPECT_EQ(feat.CurrentLimit(), c.limit);
        EXPECT_EQ(feat.CurrentDesc(), c.desc);
        EXPECT_EQ(feat.RewardFeat(), c.claimable);
        // A claim from -7 lands on 0, the first tier, and not on -6. A refused claim leaves the
        // odd index as it was.
        EXPECT_EQ(feat.rewardedIndex, c.claimable ? 0 : c.rewardedIndex);
    }
}

TEST(FeatProgress, StopsAtTheIntegerLimits)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        FeatType type;
        int progress;
        int step; // +1 UpdateFeat, 0 UpdateMahjongFeat(false), -1 UpdateMahjongFeat(true)
        int expected;
    };
    // Signed overflow is undefined in C++, so the counter has to stop at both ends. The last row
    // shows that the lowest value can still be reached: one step down from kMin + 1 gives kMin.
    const Case cases[] = {
        {"a level feat at the top", FeatType::RelaxLevel, kMax, 1, kMax},
        {"a tile feat at the top", FeatType::Theme128, kMax, 0, kMax},
        {"an undo at the bottom", FeatType::Theme128, kMin, -1, kMin},
        {"an undo above the bottom", FeatType::Theme128, kMin + 1, -1, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MahFeat feat(c.type, MahFeat::LimitsOf(c.type), c.progress);
        if (c.step > 0)
            feat.UpdateFeat();
        else
            feat.UpdateMahjongFeat(c.step < 0);
        EXPECT_EQ(feat.progress, c.expected);
    }
}

TEST_F(Feats, DescriptionsOfEachKind)
{
    MakeStore();
    // Nothing is claimed in a fresh store, so each text describes the first tier. For DailyLevel
    // the limit of 0 reads as one week instead of a count.
    const std::pair<FeatType, const char*> cases[] = {
        {FeatType::RelaxLevel, "Win 10 Relax levels"}, {FeatType::ComboLevel, "Win 10 Combo levels"},
        {FeatType::LuckyTile, "Match 10 lucky tiles"}, {FeatType::ComboX10, "Combo x10 20 times"},
        {FeatType::Theme528, "Match 10 pairs"},        {FeatType::DailyLevel, "Win Daily Puzzle 1 week"},
    };
    for (const auto& [type, text] : cases) {
        EXPECT_EQ(Feat(type).CurrentDesc(), text);
        EXPECT_EQ(Feat(type).Description(), text);
    }
    // With no claim yet, the date field is empty and leaves a blank between its commas.
    EXPECT_EQ(Feat(FeatType::Theme528).ToString(), "Theme528,0,-1, , Match 10 pairs, 5");
}

TEST_F(Feats, NoticesForCountedFeats)
{
    MakeStore();
    struct Case {
        FeatType type;
        bool notice;
    };
    const Case cases[] = {{FeatType::LuckyTile, true}, {FeatType::ComboX10, true}, {FeatType::RelaxLevel, false},
        {FeatType::Theme129, true}};
    std::vector<FeatType> noticed;
    // This listener joins the fixture's own, which keeps only message names. It reads the feat
    // carried by the message to show which one the notice is about.
    game::EventManager::Instance().RegisterEvent(kNotice, game::EventCallback([&](const game::EventInfo& info) {
        if (const MahFeat* feat = info.ValueAs<MahFeat>())
            noticed.push_back(feat->type);
    }));
    game::PlayerDataModule::Instance().SetCurrentStyle(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnumName(c.type));
        noticed.clear();
        // One below the first limit, so that a single count crosses it: 9 to 10 for LuckyTile, 19
        // to 20 for ComboX10.
        Feat(c.type).progress = Feat(c.type).limitList[0] - 1;
        // A tile feat is reached through a face and the current theme. Theme 1 was set above, so
        // face 29 counts for Theme129.
        if (c.type == FeatType::Theme129)
            m_Data->UpdateMahjongFeat(29, false);
        else
            m_Data->UpdateFeat(c.type);
        EXPECT_EQ(noticed, c.notice ? std::vector<FeatType>{c.type} : std::vector<FeatType>{});
    }
}

TEST_F(Feats, TheRetiredComboFeatMigratesInItsPlace)
{
    // The saved map holds three feats, with the retired one in the middle, so that the position of
    // its replacement can be checked.
    engine::PlayerPrefs::SetString("FeatHistory",
        R"({"Theme128":{"type":0,"limitList":[10,50,100,500,1000],"progress":12,"rewardedIndex":0,"rewardTime":"2025/01/02"},)"
        R"("Combox5":{"type":24,"limitList":[5,10],"progress":7,"rewardedIndex":1,"rewardTime":null},)"
        R"("DailyLevel":{"type":23,"limitList":[0,1,2],"progress":0,"rewardedIndex":-1,"rewardTime":null}})");
    // The capture has to start before MakeStore, because the loaded map is logged while the store
    // starts.
    engine::LogCapture log;
    MakeStore();
    std::vector<FeatType> order;
    for (const auto& [type, feat] : m_Data->FeatDict)
        order.push_back(type);
    // ComboX10 takes the slot of Combox5, and a saved map that reads well is not filled up with
    // the feats it lacks. The old progress of 7 and claimed index of 1 are not carried over
    // either.
    EXPECT_EQ(order, (std::vector<FeatType>{FeatType::Theme128, FeatType::ComboX10, FeatType::DailyLevel}));
    EXPECT_EQ(Feat(FeatType::ComboX10).progress, 0);
    EXPECT_EQ(Feat(FeatType::ComboX10).rewardedIndex, -1);
    EXPECT_EQ(Feat(FeatType::ComboX10).limitList, (std::vector<int>{20, 100, 200, 500, 1000, 1500}));
    EXPECT_EQ(Feat(FeatType::Theme128).progress, 12);
    EXPECT_EQ(Feat(FeatType::Theme128).rewardTime, "2025/01/02");
    EXPECT_TRUE(log.Contains("feat : {\"Theme128\""));

    // The migration is checked in memory first; this save then shows that the retired key is gone
    // from the stored text too.
    m_Data->SaveEvent();
    EXPECT_TRUE(log.Contains("save Feat : {\"Theme128\""));
    EXPECT_EQ(Stored("FeatHistory").find("Combox5"), std::string::npos);
}

TEST_F(Feats, AHeldComboX10IsKeptWhenTheRetiredOneGoes)
{
    engine::PlayerPrefs::SetString("FeatHistory",
        R"({"Combox5":{"type":24,"limitList":[5],"progress":7,"rewardedIndex":-1,"rewardTime":null},)"
        R"("ComboX10":{"type":22,"limitList":[20,100],"progress":33,"rewardedIndex":0,"rewardTime":"2025/05/05"}})");
    MakeStore();
    ASSERT_EQ(m_Data->FeatDict.Size(), 1u);
    EXPECT_EQ(Feat(FeatType::ComboX10).progress, 33);
    // The saved limits stay as they were read, two tiers here, and are not swapped for the six a
    // new ComboX10 gets.
    EXPECT_EQ(Feat(FeatType::ComboX10).limitList, (std::vector<int>{20, 100}));
}

TEST_F(Feats, AStoredFeatMapThatReadsAsNothingIsReplaced)
{
    // An empty object, an array, an object with an unknown feat name and plain text all end the
    // same way, with the full set of 24 new feats.
    const char* texts[] = {"{}", "[1,2]", "{\"Nope\":{}}", "not json"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::SetString("FeatHistory", text);
        engine::LogCapture log;
        MakeStore();
        EXPECT_EQ(m_Data->FeatDict.Size(), 24u);
    }
    // An empty map is never stored over the player's feats.
    m_Data->FeatDict.Clear();
    // The text is a marker put in after loading: if the save wrote the empty map, it would be
    // gone.
    engine::PlayerPrefs::SetString("FeatHistory", "kept");
    m_Data->SaveEvent();
    EXPECT_EQ(Stored("FeatHistory"), "kept");
}

TEST_F(Feats, TheDailyFeatNeedsAWeekThenCountsPassedMonths)
{
    // January and February 2026 fully passed; the window runs from April 2025 to March 2026.
    PassDays(DateTime(2026, 1, 1), DateTime(2026, 2, 28));
    MakeStore();
    MahFeat& feat = Feat(FeatType::DailyLevel);
    EXPECT_EQ(feat.progress, 2);
    // Two passed months cover the limits 0, 1 and 2, the first being the week tier, which the long
    // run of days opens. Limit 3 is above the progress of 2, so the fourth claim fails.
    for (int tier = 0; tier <= 2; ++tier) {
        SCOPED_TRACE(tier);
        EXPECT_EQ(feat.CurrentLimit(), tier);
        EXPECT_TRUE(m_Data->RewardFeat(FeatType::DailyLevel));
    }
    EXPECT_FALSE(m_Data->RewardFeat(FeatType::DailyLevel));
    EXPECT_EQ(feat.CurrentLimit(), 3);
    EXPECT_EQ(feat.CurrentDesc(), "Win Daily Puzzle 3 month");
    m_Data->UpdateFeat(FeatType::DailyLevel);
    EXPECT_EQ(feat.progress, 2) << "wins do not count";
}

TEST_F(Feats, WithoutAWeekTheDailyFeatIsClosed)
{
    // Six passed days and a gap, then six more: no run of seven.
    PassDays(DateTime(2026, 1, 1), DateTime(2026, 1, 6));
    PassDays(DateTime(2026, 1, 8), DateTime(2026, 1, 13));
    // Two months would be enough for the first tiers by count, which leaves the missing run of
    // seven days as the reason the feat is closed.
    engine::PlayerPrefs::SetInt("DailyPuzzleOutPassMonth", 2);
    MakeStore();
    MahFeat& feat = Feat(FeatType::DailyLevel);
    EXPECT_FALSE(feat.CanReward());
    // While closed, the feat reports a limit of 1, where the same first tier gives 0 once a week
    // has been passed.
    EXPECT_EQ(feat.CurrentLimit(), 1);
    EXPECT_EQ(feat.CurrentDesc(), "Win Daily Puzzle 1 week");
    EXPECT_FALSE(m_Data->IsFeatReady());
    EXPECT_FALSE(m_Data->FirstFeat());
    EXPECT_TRUE(m_Data->GetUnClaimedFeated().empty());
}

TEST_F(Feats, ClaimableFeatsInMapOrder)
{
    MakeStore();
    // The later feat is made claimable first, so the result shows map order and not the order of
    // change. Progress equal to the first limit of 10 is already enough.
    Feat(FeatType::LuckyTile).progress = 10;
    Feat(FeatType::Theme130).progress = 10;
    EXPECT_EQ(m_Data->FirstFeat()->type, FeatType::Theme130);
    const std::vector<MahFeat*> ready = m_Data->GetUnClaimedFeated();
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[1]->type, FeatType::LuckyTile);
    EXPECT_TRUE(m_Data->IsFeatReady());
}

TEST_F(Feats, TheHomeBadgeInOrderOfPrecedence)
{
    MakeStore();
    EXPECT_EQ(m_Data->GetPlayBtnState(), PlayBtnState::Daily_Puzzle) << "the daily tab was never opened";

    engine::PlayerPrefs::SetString("DailyPuzzleLastClickDate", "03/09/2026 00:00:00");
    EXPECT_EQ(m_Data->GetPlayBtnState(), PlayBtnState::Daily_Puzzle);
    engine::PlayerPrefs::SetString("DailyPuzzleLastClickDate", "03/10/2026 00:00:00");
    EXPECT_EQ(m_Data->GetPlayBtnState(), PlayBtnState::None);
    // Yesterday's date makes the daily badge due again. The states that follow must therefore win
    // over it, not just over None.
    engine::PlayerPrefs::SetString("DailyPuzzleLastClickDate", "03/09/2026 00:00:00");

    Feat(FeatType::ComboX10).progress = 20;
    EXPECT_EQ(m_Data->GetPlayBtnState(), PlayBtnState::Events_Feats);
    // The feat is still claimable and the daily tab still unopened today, so this result puts the
    // unlock badge above both.
    engine::PlayerPrefs::SetInt("UnlockSpecialMode", 2);
    EXPECT_EQ(m_Data->GetPlayBtnState(), PlayBtnState::Unlock_Special);
}

TEST(FeatRecord, JsonReadsBackAndRejectsWrongTypes)
{
    std::string error;
    const auto feat = engine::JsonTo<MahFeat>(
        R"({"type":21,"limitList":[10,50],"progress":4,"rewardedIndex":0,"rewardTime":"2026/01/01"})", &error);
    ASSERT_TRUE(feat) << error;
    EXPECT_EQ(feat->type, FeatType::LuckyTile);
    // Writing the record again must give exactly the text it was read from, including the type as
    // a number and the order of the fields.
    EXPECT_EQ(engine::DumpJson(engine::Json(*feat)),
        R"({"type":21,"limitList":[10,50],"progress":4,"rewardedIndex":0,"rewardTime":"2026/01/01"})");
    EXPECT_EQ(engine::DumpJson(engine::Json(MahFeat())),
        R"({"type":0,"limitList":[],"progress":0,"rewardedIndex":-1,"rewardTime":null})");
    // 99 matches no feat type, and the second text has a string among the limits. Either one makes
    // the whole record fail instead of falling back to defaults, and the error names the field.
    EXPECT_FALSE(engine::JsonTo<MahFeat>(R"({"type":99})", &error));
    EXPECT_FALSE(engine::JsonTo<MahFeat>(R"({"limitList":[1,"x"]})", &error));
    EXPECT_NE(error.find("limitList"), std::string::npos);
}

} // namespace
