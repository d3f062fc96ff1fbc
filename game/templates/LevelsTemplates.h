#pragma once

namespace engine {
class Object;
}

namespace game {

// The templates of the levels tab, the level grid and the daily tab, built on the reference screen (1080 x 1920):
//   "Prefabs/LevelsUI"                 the levels tab with its three mode tabs (LevelsUI)
//   "Prefabs/ChapterUI"                one mode's chapter list with its continue button (ChapterUI)
//   "Prefabs/ExplorePanel"             a chapter's level grid (ExplorePanel)
//   "Prefabs/DailyPuzzleUI"            the daily tab with its calendar grid of 42 day cells (DailyPuzzleUI)
//   "Prefabs/DailyPuzzleRewardDialog"  the month reward (DailyPuzzleRewardDialog)
struct LevelsTemplates {
    static engine::Object* BuildLevelsUI();
    static engine::Object* BuildChapterUI();
    static engine::Object* BuildChapterItem();
    static engine::Object* BuildExplorePanel();
    static engine::Object* BuildLevelItem();
    static engine::Object* BuildDailyPuzzleUI();
    static engine::Object* BuildDailyPuzzleItem();
    static engine::Object* BuildDailyPuzzleRewardDialog();

    // Registers the five templates under their paths.
    static void Register();
};

} // namespace game
