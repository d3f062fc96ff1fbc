/*
 * Drives the levels tab and the level grid behind it: star locks, red points, switching between
 * modes, the chapter list each mode builds, and what is left when pictures or templates are
 * missing. Tests that need progress store it before the screen is shown, then step a frame and
 * look up cells by the index they carry. Chapters and levels count from zero in code and from one
 * in labels, with fifty levels and 150 stars to a chapter, so level 52 is labelled 2-3. Loops that
 * show a tab per case destroy it and step before the next.
 */
#include "tests/game/screens/LevelsFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/UIPath.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/ChapterItem.h"
#include "game/screens/ChapterUI.h"
#include "game/screens/ExplorePanel.h"
#include "game/screens/LevelItem.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/LevelsTemplates.h"
#include "game/widgets/CircularScrollRect.h"
#include "game/widgets/ScrollRectWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using game::ChapterItem;
using game::ChapterUI;
using game::GameMode;
using game::LevelItem;
using game::LevelsUI;

// The shown cells of a pooled list that carry T, by the index T's `field` gives.
template <typename T, typename F> T* ShownCell(game::CircularScrollRect* list, F field, int index)
{
    // A pooled list reuses its cells, so a child's position says nothing about its index; the
    // search goes by the index stored in the item.
    engine::Object* content = list->ContentRect()->GetObject();
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        engine::Object* cell = content->Child(i);
        T* item = cell->GetComponent<T>();
        // Skips children without a T, inactive cells, which may still carry an old index, and the
        // child named "template", which is no row of the list.
        if (item && cell->ActiveSelf() && cell->Name() != "template" && item->*field == index)
            return item;
    }
    // Null also means that the index exists but has no active cell just now, for example because
    // it is scrolled out of view. Callers assert the result before they use it.
    return nullptr;
}

ChapterItem* Chapter(ChapterUI* list, int chapterId)
{
    return ShownCell<ChapterItem>(list->LoopScrollRect.Get(), &ChapterItem::chapterId, chapterId);
}

// The id counts through the whole mode, not within the chapter: the grid of chapter 1 starts at
// level 50.
LevelItem* Level(game::ExplorePanel* grid, int levelId)
{
    return ShownCell<LevelItem>(grid->LoopScrollRect.Get(), &LevelItem::levelId, levelId);
}

class LevelsTab : public levelstest::LevelsFixture {
protected:
    LevelsUI* ShowTab()
    {
        LevelsUI* tab = MakeTab<LevelsUI>("Prefabs/LevelsUI");
        tab->ShowUI(std::nullopt);
        Step();
        return tab;
    }

    game::ExplorePanel* OpenGrid(int chapter, GameMode mode)
    {
        // A failed show and a screen of another type both end as null here, so tests assert the
        // grid first. The parameters go in the order chapter, mode.
        auto* grid = dynamic_cast<game::ExplorePanel*>(
            m_Manager->ShowUI(game::UIPath::ExplorePanel, false, game::UIParams{chapter, mode}));
        Step();
        return grid;
    }

    // A streaming-assets folder of our own holding the given pictures of the level-preview bundle.
    void UsePreviews(const std::vector<int>& pictures)
    {
        // Picture numbers start at one: preview_1 belongs to level 0 and preview_3 to level 2.
        for (int n : pictures)
            testsupport::WriteSolidPng(m_Streaming / "Android/levelpreview" / ("preview_" + std::to_string(n) + ".png"),
                                       8, 8, {10, 200, 10, 255});
        // Makes the root folder even when the list of pictures is empty, so the path set below
        // exists either way.
        std::filesystem::create_directories(m_Streaming.Path());
        engine::Application::SetStreamingAssetsPath(m_Streaming.Path().string());
    }

    testsupport::TempFolder m_Streaming;
};

TEST_F(LevelsTab, ChapterTilesShowTitleStarsAndProgress)
{
    struct Case {
        int chapter, stars;
        const char *title, *starText, *progress;
        float fill, mirror;
    };
    // Chapters 19 and 20 straddle the point where the icon flips to an x scale of -1. Percentages
    // are cut, not rounded up to full: 149 of 150 is 99.3 and reads 99%, so 100% appears only with
    // every star won.
    const Case cases[] = {
        {0, 0, "Chapter 01", "<color=#ffffff>0/</color>150", "0%", 0, 1},
        {1, 75, "Chapter 02", "<color=#ffffff>75/</color>150", "50%", 0.5f, 1},
        {19, 149, "Chapter 20", "<color=#ffffff>149/</color>150", "99%", 149 / 150.0f, 1},
        {20, 150, "Chapter 21", "<color=#ffffff>150/</color>150", "100%", 1, -1},
        {39, 3, "Chapter 40", "<color=#ffffff>3/</color>150", "2%", 0.02f, -1},
    };
    // One cell serves all the cases, as in a pooled list, so each Refresh has to overwrite what
    // the case before it left behind.
    engine::Object* cell = game::LevelsTemplates::BuildChapterItem();
    cell->SetParent(m_Home, false);
    auto* item = cell->GetComponent<ChapterItem>();
    const engine::SpritePtr picture = game::BoardTemplates::SharedSprite("white");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        item->Refresh(GameMode::Combo, c.chapter, c.stars, picture, nullptr, nullptr, nullptr);
        EXPECT_EQ(item->ChapterText->GetText(), c.title);
        EXPECT_EQ(item->StarText->GetText(), c.starText);
        EXPECT_EQ(item->ProgressText->GetText(), c.progress);
        EXPECT_NEAR(item->ProgressSlider->FillAmount(), c.fill, 1e-6);
        EXPECT_EQ(item->ChapterIcon->GetTransform()->LocalScale().x, c.mirror);
        EXPECT_TRUE(item->ChapterIcon->GetObject()->ActiveSelf());
    }
    // The cell showed a picture until now, so this also proves that Refresh switches the icon off
    // again and not just on.
    item->Refresh(GameMode::Relax, 3, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(item->ChapterIcon->GetObject()->ActiveSelf()) << "no picture: a plain frame";
}

TEST_F(LevelsTab, TheFirstShowFillsTheStoredModesListFromTheStore)
{
    // Stars are dealt three to a level from the given first level: 7 from level 50 gives 3, 3 and
    // 1.
    StoreStars(GameMode::Combo, 7, 50); // chapter 2: levels 50 to 52
    // Together with the 7 above this passes the 30 stars that open Combo, so the stored mode may
    // be chosen at all.
    StoreStars(GameMode::Relax, 40);
    game::PlayerDataModule::Instance().SetCurrentGameMode(GameMode::Combo);
    // Level 52 is chapter 52 / 50 = 1 and place 52 % 50 = 2, which the button shows as 2-3.
    game::PlayerDataModule::Instance().SetCurrentMaxComboLevel(52);
    LevelsUI* tab = ShowTab();

    ASSERT_TRUE(tab->ComboObj);
    EXPECT_FALSE(tab->RelaxObj) << "only the chosen mode's list is built";
    EXPECT_EQ(tab->m_CheckedIndex, 1);
    // The middle tab has its highlight at x 0. Only one frame has passed, so the first show puts
    // it there without a slide.
    EXPECT_EQ(engine::RectTransform::Of(tab->m_CheckedRect.Get())->AnchoredPosition().x, 0);
    EXPECT_EQ(tab->ComboText->GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(tab->RelaxText->GetColor(), LevelsUI::UnCheckedColor);
    ChapterUI* list = tab->ComboObj.Get();
    EXPECT_EQ(list->m_LevelText->GetText(), "Combo 2-3");
    ASSERT_TRUE(Chapter(list, 0));
    ASSERT_TRUE(Chapter(list, 1));
    // The stars start at level 50, so none of them may leak into the first chapter's sum.
    EXPECT_EQ(Chapter(list, 0)->StarText->GetText(), "<color=#ffffff>0/</color>150");
    EXPECT_EQ(Chapter(list, 1)->StarText->GetText(), "<color=#ffffff>7/</color>150");
    EXPECT_EQ(Chapter(list, 1)->ItemBg->GetSprite(), list->m_ChapterItemBg[1]);
    EXPECT_TRUE(Chapter(list, 1)->ChapterIcon->GetObject()->ActiveSelf()) << "the generated chapter pictures";
}

TEST_F(LevelsTab, TheContinueButtonTucksAwayWhileTheListScrolls)
{
    LevelsUI* tab = ShowTab();
    ChapterUI* list = tab->RelaxObj.Get();
    // The test calls these two actions itself in place of a real drag, and calling an empty one
    // would throw, so they are checked first.
    ASSERT_TRUE(list && list->m_ScrollRect && list->m_ScrollRect->m_BeginAction && list->m_ScrollRect->m_StopAction);
    // Reads the position anew on each call, so the same helper serves before, during and after a
    // slide.
    const auto y = [list] { return engine::RectTransform::Of(list->m_ContinueBtn->GetObject())->AnchoredPosition().y; };
    EXPECT_EQ(y(), ChapterUI::ContinueShownY);
    list->m_ScrollRect->m_BeginAction();
    // 0.15 s at 860 units a second is 129 of the 260 units, about halfway, so the button must lie
    // strictly between both ends.
    Wait(0.15f);
    EXPECT_GT(y(), ChapterUI::ContinueTuckedY);
    EXPECT_LT(y(), ChapterUI::ContinueShownY);
    Wait(0.2f); // 260 units at 860 a second
    EXPECT_EQ(y(), ChapterUI::ContinueTuckedY);
    list->m_ScrollRect->m_StopAction();
    // The way back takes 260 / 860 = 0.30 s, so 0.35 s is enough to land exactly on the shown
    // position.
    Wait(0.35f);
    EXPECT_EQ(y(), ChapterUI::ContinueShownY);

    // Closes the tab some 86 units into the slide. No time passes between the new show and the
    // check, so the position must be set outright and not animated.
    list->m_ScrollRect->m_BeginAction();
    Wait(0.1f);
    tab->CloseUI();
    tab->ShowUI(std::nullopt);
    EXPECT_EQ(y(), ChapterUI::ContinueShownY) << "a new show brings it back at once";
}

TEST_F(LevelsTab, ModesOpenByTotalStars)
{
    struct Case {
        int stars;
        bool comboLocked, heroLocked;
    };
    // Each limit is tried one star below and exactly on it: 29 and 30 for Combo, 59 and 60 for
    // Hero.
    for (const Case& c : {Case{29, true, true}, Case{30, false, true}, Case{59, false, true}, Case{60, false, false}}) {
        SCOPED_TRACE(c.stars);
        StoreStars(GameMode::Relax, c.stars);
        LevelsUI* tab = ShowTab();
        EXPECT_EQ(tab->ComboLock->ActiveSelf(), c.comboLocked);
        EXPECT_EQ(tab->HeroLock->ActiveSelf(), c.heroLocked);

        m_Toasts.clear();
        // Combo is clicked before Hero, and a locked click only raises a toast. The chosen index
        // therefore ends on the highest open mode: 0 at 29 stars, 1 at 30 and 59, 2 at 60.
        tab->OnComboClick();
        tab->OnHeroClick();
        std::vector<std::string> toasts;
        if (c.comboLocked)
            toasts.push_back("Unlock Combo Mode with 30 stars");
        if (c.heroLocked)
            toasts.push_back("Unlock Hero Mode with 60 stars");
        EXPECT_EQ(m_Toasts, toasts);
        EXPECT_EQ(static_cast<bool>(tab->ComboObj), !c.comboLocked) << "a locked tab builds no list";
        EXPECT_EQ(tab->m_CheckedIndex, c.heroLocked ? (c.comboLocked ? 0 : 1) : 2);
        // The next case needs a tab that has built no lists yet, because the check on ComboObj
        // would otherwise see the list of this one.
        engine::Object::Destroy(tab->GetObject());
        Step();
    }
}

TEST_F(LevelsTab, TheFirstVisitOfANewModeClearsItsRedPoint)
{
    StoreStars(GameMode::Relax, 60);
    // The value is a set of bits, one for each newly opened mode. Visiting Combo takes 3 to 2, and
    // visiting Hero takes 2 to 0.
    engine::PlayerPrefs::SetInt(game::GameDefine::UnlockSpecialMode, 3);
    LevelsUI* tab = ShowTab();
    ASSERT_TRUE(tab->m_ComboRedObj->ActiveSelf());
    ASSERT_TRUE(tab->m_HeroRedObj->ActiveSelf());

    tab->OnComboClick();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::GameDefine::UnlockSpecialMode), 2);
    EXPECT_FALSE(tab->m_ComboRedObj->ActiveSelf());
    EXPECT_EQ(m_RedPointUpdates, 1);
    // Switching hides the old list and keeps it, so both exist from here on and only one is
    // active.
    ASSERT_TRUE(tab->ComboObj && tab->RelaxObj);
    EXPECT_TRUE(tab->ComboObj->GetObject()->ActiveSelf());
    EXPECT_FALSE(tab->RelaxObj->GetObject()->ActiveSelf());
    Wait(0.3f);
    EXPECT_EQ(engine::RectTransform::Of(tab->m_CheckedRect.Get())->AnchoredPosition().x, 0) << "the highlight slid";
    EXPECT_EQ(tab->ComboText->GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(tab->RelaxText->GetColor(), LevelsUI::UnCheckedColor);

    // Leaves Combo and comes back. The bit is already clear, so neither the stored value nor the
    // count of red point updates may move.
    tab->OnRelaxClick();
    tab->OnComboClick();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::GameDefine::UnlockSpecialMode), 2) << "later visits change nothing";
    EXPECT_EQ(m_RedPointUpdates, 1);

    tab->OnHeroClick();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(game::GameDefine::UnlockSpecialMode), 0);
    EXPECT_EQ(m_RedPointUpdates, 2);
    EXPECT_FALSE(tab->ComboObj->GetObject()->ActiveSelf());
    EXPECT_TRUE(tab->HeroObj->GetObject()->ActiveSelf());
}

TEST_F(LevelsTab, TheGridShowsEachLevelsStarsAndBestTime)
{
    StoreStars(GameMode::Hero, 5, 50); // level 50: 3 stars, level 51: 2
    // Only level 50 has an entry, so the cells of 51 and 52 must hide their time.
    engine::PlayerPrefs::SetString("BestHeroTimeLog", "50-4321");
    game::ExplorePanel* grid = OpenGrid(1, GameMode::Hero);
    ASSERT_TRUE(grid);

    struct Case {
        int level;
        const char* text;
        int stars;
        // Null stands for a level without a best time; its time object must be inactive, and the
        // text is then not looked at.
        const char* time;
    };
    for (const Case& c : {Case{50, "2 - 1", 3, "1:26"}, Case{51, "2 - 2", 2, nullptr}, Case{52, "2 - 3", 0, nullptr}}) {
        SCOPED_TRACE(c.text);
        LevelItem* item = Level(grid, c.level);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->mode, GameMode::Hero);
        EXPECT_EQ(item->LevelText->GetText(), c.text);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(item->StarList[static_cast<size_t>(i)]->ActiveSelf(), i < c.stars) << "star " << i + 1;
        EXPECT_EQ(item->BestTimeObj->ActiveSelf(), c.time != nullptr);
        if (c.time) {
            EXPECT_EQ(item->BestTimeText->GetText(), c.time);
            EXPECT_EQ(item->BestTimeText->GetColor(), grid->timeColor);
        }
        // Backgrounds are picked by mode, and Hero has index 2, the same as its tab.
        EXPECT_EQ(item->Background->GetSprite(), grid->LevelItemBgList[2]);
        ASSERT_TRUE(item->Icon->GetObject()->ActiveSelf()) << "the generated preview";
        // The icon list starts at the chapter's first level, so level 50 uses slot 0 and level 52
        // slot 2.
        EXPECT_EQ(item->Icon->GetSprite(), grid->LevelIconList[static_cast<size_t>(c.level - 50)]);
    }

    // This click closes the grid, so nothing after it may read through `grid` or its cells.
    Level(grid, 51)->ClickButton();
    EXPECT_EQ(m_Analytics, (std::vector<std::string>{"LevelHeroItemClick:51"}));
    EXPECT_EQ(m_Manager->GetUI(game::UIPath::ExplorePanel), nullptr) << "starting a level closes the grid";
}

TEST_F(LevelsTab, AChapterTileOpensItsGrid)
{
    StoreStars(GameMode::Relax, 30);
    LevelsUI* tab = ShowTab();
    ChapterItem* tile = Chapter(tab->RelaxObj.Get(), 1);
    ASSERT_TRUE(tile);
    tile->ClickButton();
    Step();
    auto* grid = dynamic_cast<game::ExplorePanel*>(m_Manager->GetUI(game::UIPath::ExplorePanel));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->chapterId, 1);
    EXPECT_EQ(grid->gameMode, GameMode::Relax);
    EXPECT_TRUE(Level(grid, 50));
    // With three cells to a row, level 53 opens the second row, so this shows that the grid fills
    // more than its first row.
    EXPECT_TRUE(Level(grid, 53));
    EXPECT_EQ(m_Analytics, (std::vector<std::string>{"ChapterItemClick:1"}));

    // The handle turns false once the grid is destroyed, where the raw pointer would dangle and
    // could not be tested.
    const engine::Ref<game::ExplorePanel> open(grid);
    grid->OnBackBtnClick();
    // Closing takes time, so the checks wait until the grid has been removed and destroyed.
    Wait(0.5f);
    EXPECT_EQ(m_Manager->GetUI(game::UIPath::ExplorePanel), nullptr);
    EXPECT_FALSE(open) << "the grid goes on close";
}

TEST_F(LevelsTab, MissingPicturesLeavePlainCells)
{
    // The folder is set before the tab is shown, so that the chapter list already finds no
    // pictures when it is built.
    UsePreviews({1, 3}); // chapter 1 holds only two of its fifty pictures; there is no chapter bundle at all
    LevelsUI* tab = ShowTab();
    ChapterUI* list = tab->RelaxObj.Get();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->ChapterIconList.empty());
    ASSERT_TRUE(Chapter(list, 0));
    EXPECT_FALSE(Chapter(list, 0)->ChapterIcon->GetObject()->ActiveSelf());
    EXPECT_EQ(Chapter(list, 0)->ChapterText->GetText(), "Chapter 01");

    game::ExplorePanel* grid = OpenGrid(0, GameMode::Relax);
    ASSERT_TRUE(grid);
    // A bundle with gaps keeps all fifty slots so that slot and level still match; a missing
    // bundle gives an empty list, as checked further down. Cells have to cope with both.
    ASSERT_EQ(grid->LevelIconList.size(), 50u) << "one slot per level, empty where the picture is missing";
    const std::pair<int, bool> cells[] = {{0, true}, {1, false}, {2, true}, {5, false}};
    for (const auto& [level, picture] : cells) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Level(grid, level));
        EXPECT_EQ(Level(grid, level)->Icon->GetObject()->ActiveSelf(), picture);
        EXPECT_EQ(Level(grid, level)->LevelText->GetText(), "1 - " + std::to_string(level + 1));
    }
    // The first grid has to be gone before the path changes, so that the next one is built anew
    // and looks for its pictures again.
    m_Manager->CloseUI(game::UIPath::ExplorePanel);
    Wait(0.5f);

    // A chapter beyond the pictures, and no preview bundle at all.
    engine::Application::SetStreamingAssetsPath((m_Streaming / "nothing").string());
    grid = OpenGrid(39, GameMode::Combo);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->LevelIconList.empty());
    // Chapter 39 starts at level 39 * 50 = 1950, which is labelled 40 - 1.
    ASSERT_TRUE(Level(grid, 1950));
    EXPECT_FALSE(Level(grid, 1950)->Icon->GetObject()->ActiveSelf());
    EXPECT_EQ(Level(grid, 1950)->LevelText->GetText(), "40 - 1");
}

TEST_F(LevelsTab, AMissingOrWrongListTemplateLeavesTheModeEmpty)
{
    struct Case {
        const char* name;
        std::function<void()> breakTemplate;
        const char* log;
    };
    const Case cases[] = {
        {"not registered", [] { engine::Resources::UnregisterTemplate("Prefabs/ChapterUI"); }, "is not registered"},
        {"makes nothing", [] { engine::Resources::RegisterTemplate("Prefabs/ChapterUI", [] { return nullptr; }); },
         "made nothing"},
        {"no list on it",
         [] {
             engine::Resources::RegisterTemplate("Prefabs/ChapterUI",
                                                 [] { return engine::Object::Create("NotAList"); });
         },
         "has no ChapterUI"},
    };
    // 30 stars open Combo; without them the click below would be refused and the chosen index
    // would stay 0.
    StoreStars(GameMode::Relax, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakTemplate();
        // Earlier cases log as well, so the log is emptied to make sure that the message found
        // belongs to this one.
        m_Quiet.Clear();
        LevelsUI* tab = ShowTab();
        EXPECT_FALSE(tab->RelaxObj);
        EXPECT_TRUE(m_Quiet.Contains(c.log));
        tab->OnComboClick();
        EXPECT_FALSE(tab->ComboObj);
        EXPECT_EQ(tab->m_CheckedIndex, 1) << "the mode is still chosen";
        // Destroyed objects leave their parent only when the frame is stepped, so counting the
        // children sooner could still find the rejected object.
        Step();
        EXPECT_EQ(tab->UIContent->ChildCount(), 0u) << "nothing half-built is left behind";
        engine::Object::Destroy(tab->GetObject());
        Step();
    }
    // Replaces the broken template that the last case left registered.
    game::LevelsTemplates::Register();
    EXPECT_TRUE(ShowTab()->RelaxObj) << "the list comes back with its template";
}

TEST_F(LevelsTab, ABadGridParameterShowsTheFirstChapter)
{
    // Both values have the wrong type: a string for the chapter and a plain int for the mode. The
    // string is not parsed either, or the grid would show chapter 2.
    auto* grid = dynamic_cast<game::ExplorePanel*>(
        m_Manager->ShowUI(game::UIPath::ExplorePanel, false, game::UIParams{std::string("2"), 7}));
    Step();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->chapterId, 0);
    EXPECT_TRUE(Level(grid, 0));
}

} // namespace
