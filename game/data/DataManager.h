#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GameMode.h"
#include "game/data/CardTheme.h"
#include "game/data/GameLevel.h"
#include "game/data/MahFeat.h"
#include "game/data/MahTask.h"
#include "game/data/OrderedDict.h"
#include "game/data/Title.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// The home button's badge, and the home tab it opens.
enum class PlayBtnState { None = 0, Events_Quest = 1, Events_Feats = 2, Daily_Puzzle = 3, Unlock_Special = 4 };

template <> struct EnumMembers<PlayBtnState> {
    static constexpr std::array<std::pair<PlayBtnState, std::string_view>, 5> list{{
        {PlayBtnState::None, "None"},
        {PlayBtnState::Events_Quest, "Events_Quest"},
        {PlayBtnState::Events_Feats, "Events_Feats"},
        {PlayBtnState::Daily_Puzzle, "Daily_Puzzle"},
        {PlayBtnState::Unlock_Special, "Unlock_Special"},
    }};
};

// Level id -> value (stars, or best ticks), in the order the ids were first added.
using LevelValueDict = OrderedDict<int32_t, int32_t>;

// The game's data store, a component of the first scene that persists across scene changes and keeps itself in
// `Instance` when created. It reads the level files and the title list; keeps stars and best times per mode; holds
// today's daily tasks and the feats (loaded on its first frame, stored as JSON on claims and board saves); holds
// the current tile theme and the background; and caches sounds by name. Calendar days are local days of
// engine::Clock. The operations that need no state of the store are static and work without an instance.
// Main thread only.
class DataManager : public engine::Component {
public:
    // The live store; nothing before the first scene made it.
    static inline engine::Ref<DataManager> Instance;
    static constexpr int ChapterSize = 50;
    // Stored integer list of the tile faces already drawn for tile tasks.
    static constexpr const char* HistoryTileKey = "history_tile";

    // Today's tasks, at most one per type.
    OrderedDict<TaskType, MahTask> TaskDict;
    OrderedDict<FeatType, MahFeat> FeatDict;
    std::optional<CardTheme> CurrentTheme;
    std::shared_ptr<engine::AssetBundle> CurrentCardBundle;
    std::shared_ptr<engine::AssetBundle> CurrentBgBundle;
    std::unordered_map<std::string, engine::AudioClipPtr> AudioDic;

    // Levels and titles.

    // The layout of a Relax, Combo (Relax files) or Hero level; ids from 2000 cycle through files 400 to 1999.
    // Nothing, with a log line, when the file is missing or is not a level.
    static std::optional<GameLevel> GetLevel(int levelId, GameMode mode);
    // The daily puzzle of a day of the year; above 370 the file "Levels/Daily/level_0".
    static std::optional<GameLevel> GetDailyLevel(int levelId);
    // The file number of a level id: itself below 2000, else (id - 2000) mod 1600 + 400.
    static int GetLevelFileNumber(int levelId);
    // "chapter - level" (with `space`) or "chapter-level", both counted from 1.
    static std::string GetLevelText(int levelId, bool space);
    // Upper bound of lucky tiles of a level: by level mod 25, none for Daily.
    static int GetSpecialNum(int level, GameMode gameMode);
    // Face-down tiles of a level: 10 on every fifth level (mod 5 = 4) and in Daily, else 0.
    static int GetTurnOverNum(int level, GameMode gameMode);
    // Extra modes open by total stars: 0 below 30, 1 (Combo) below 60, else 2 (Combo and Hero).
    static int GetUnlockLevel();
    static int LevelCount() { return 2000; }
    static int GetChapterCount() { return 40; }
    // Replaces the title list with the parsed text; a text that is not a title list is logged and changes nothing.
    void LoadTitle(std::string_view titleAsset);
    const std::vector<Title>& GetTitleList() const { return m_TitleList; }

    // Stars and best times.

    static LevelValueDict GetStarDict(GameMode gameMode);
    static LevelValueDict GetBestTimeDict(GameMode gameMode);
    // Books a win; true when the level had been won before. A first win feeds the Star task and the mode's level
    // feat; a better result feeds the Star task with the gain.
    bool SaveStar(GameMode gameMode, int LevelID, int starCount);
    // Books a completion time in ticks; returns the best time now kept.
    static int GetBestTime(GameMode gameMode, int LevelID, int time);
    static bool IsOldLevel(GameMode gameMode, int LevelID);
    // Highest won level id, -1 when none.
    static int GetMaxLevel(GameMode gameMode);
    // Chapter index (id / 50) -> sum of its stars.
    static std::map<int, int> GetChapterStarDict(GameMode gameMode);
    // Stars of the three level modes plus those of the daily calendar, rolled-out months included.
    static int GetAllStarCount();

    // Daily tasks and feats.

    // Day check, then today's tasks from the store (or new ones), and the feats when none are held.
    void LoadEvent();
    // Stores tasks and feats.
    void SaveEvent();
    // Applies a play event to today's task of that type. A new day regenerates the tasks first; an undo that
    // arrives with the new day is dropped.
    void UpdateTask(TaskType taskType, int value = 1, bool minus = false);
    // When the held tasks are of a day that has ended: today's tasks, with today's box unclaimed; true then.
    bool RollTaskDay();
    // Claims a complete task and saves; false (saving nothing) for a claimed, incomplete or absent task, and when
    // the day has just rolled over.
    bool RewardTask(TaskType taskType);
    // A copy of today's task of that type.
    std::optional<MahTask> GetTask(TaskType taskType) const;
    // Today's tasks below their target; empty when there are none.
    std::vector<MahTask> GetUnCompleteTask() const;
    bool IsTaskReady() const { return false; }
    // One step of a held feat; LuckyTile counts like a tile feat.
    void UpdateFeat(FeatType featType);
    // One step of the tile feat of face `value` in the current theme, when there is one.
    void UpdateMahjongFeat(int value, bool minus);
    // Claims the next tier and saves.
    bool RewardFeat(FeatType featType);
    // The held feat; valid for the store's life.
    MahFeat* GetFeat(FeatType featType);
    MahFeat* FirstFeat();
    bool IsFeatReady();
    // Claimable feats in map order; empty when there are none.
    std::vector<MahFeat*> GetUnClaimedFeated();
    // Adds every current feat (not Combox5) with its tiers.
    void CreateFeat();
    PlayBtnState GetPlayBtnState();
    // At least one whole day lies between the last opening of the daily tab and today; true for a player who never
    // opened it (the day before today is stored then).
    static bool IsDailyPuzzleReady();

    // Themes, background and sounds.

    // Loads the selected tile theme and releases the previous one; no theme when its bundle is missing.
    void LoadTheme();
    // The face of tile value 1 to 38; nothing for other values or without a theme.
    engine::SpritePtr CardIcon(int value) const;
    engine::SpritePtr CardBg() const;
    engine::SpritePtr CardLuckyBg() const;
    engine::SpritePtr CardBackBg() const;
    // The selected background; nothing when the background bundle cannot be loaded.
    engine::SpritePtr GameBackground();
    // The clip "Sounds/<name>", cached under the clip's own name; nothing when there is no such sound.
    engine::AudioClipPtr GetAudioClip(const std::string& AudioClipName);

protected:
    void Awake() override;
    // Loads tasks and feats, then preloads the music.
    void Start() override;

private:
    // Stores today's day of the year and drops the stored tasks and box claim when the held tasks are of another
    // day; true then.
    static bool CheckTaskDay();
    void LoadTasks();
    void RegenerateTasks();
    void LoadFeats();
    // A tile face not drawn since all 38 were last used.
    static int DrawTileValue();
    engine::Routine PreloadAudio();

    std::vector<Title> m_TitleList;
};

} // namespace game
