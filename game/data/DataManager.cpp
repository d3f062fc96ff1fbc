/*
 * Keeps the player's progress in the key-value store and loads levels, themes and sounds. Star and
 * best-time records have no copy in memory: a query parses the stored text and a change writes the
 * whole record back. Tasks and feats live in TaskDict and FeatDict instead; play events change
 * them there, and SaveEvent stores them. A day change is found by CheckTaskDay, which deletes the
 * stored tasks, so its caller has to go on to LoadEvent to replace the held ones. Total stars,
 * calendar included, decide both the open modes and how many tasks rotate.
 */
#include "game/data/DataManager.h"

#include "engine/app/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/json/Json.h"
#include "game/data/CardConstant.h"
#include "game/data/ClampedSum.h"
#include "game/core/AssetBundleManager.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/TypeName.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/data/PlayerDataModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {

namespace {

// Sounds requested on the store's first frame.
constexpr const char* kPreloadSounds[] = {"bg_music"};

// The order of the table below carries meaning: a count of 3 reaches LuckyTile, Star and Relax, a
// count of 4 adds Combo and 5 adds HeroLevel. An entry placed earlier would be handed out to
// players with fewer stars.
struct RotatingTask {
    TaskType type;
    int limit;
};

// The fifth task of a day, chosen by the regeneration counter among the first N (3, 4 or 5 by total stars).
constexpr RotatingTask kRotatingTasks[] = {
    {TaskType::LuckyTile, 8},
    {TaskType::Star, 15},
    {TaskType::Relax, 5},
    {TaskType::Combo, 10},
    {TaskType::HeroLevel, 3},
};

// "" for Relax, else the mode's member name: the suffix of the mode's star and best-time keys.
std::string ModeSuffix(GameMode mode)
{
    return mode == GameMode::Relax ? std::string() : EnumName(mode);
}

std::string StarKey(GameMode mode)
{
    return GameDefine::Key(GameDefine::LevelStarList, ModeSuffix(mode));
}

std::string BestTimeKey(GameMode mode)
{
    return GameDefine::Key(GameDefine::BestTimeLog, ModeSuffix(mode));
}

// Empty pieces are kept, so "" gives one empty piece and "a||b" gives three. The pieces are views
// into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        // The piece after the last separator has been added by now, so the end of the text needs
        // no extra step.
        if (at == std::string_view::npos)
            return pieces;
        start = at + 1;
    }
}

// "id-value|id-value": a piece that is not two 32-bit integers is logged and left out.
LevelValueDict ReadLevelRecord(const std::string& key)
{
    LevelValueDict record;
    const std::string text = StoredPrefsUtil::GetString(key, "");
    if (text.empty())
        return record;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // "12-3|40-2" splits into "12-3" and "40-2", giving 12 -> 3 and 40 -> 2.
    for (std::string_view piece : Split(text, '|')) {
        const std::vector<std::string_view> halves = Split(piece, '-');
        std::optional<int64_t> id;
        std::optional<int64_t> value;
        // With any other number of halves, such as "7" or "7-3-1", both values stay unset and the
        // piece is dropped below. The remaining pieces are still read.
        if (halves.size() == 2) {
            id = StoredPrefsUtil::ParseInteger(halves[0], kMin, kMax);
            value = StoredPrefsUtil::ParseInteger(halves[1], kMin, kMax);
        }
        if (!id || !value) {
            engine::Log::Warning("{}: expected \"id-value\", found \"{}\"; entry left out", key, piece);
            continue;
        }
        record.Set(static_cast<int32_t>(*id), static_cast<int32_t>(*value));
    }
    return record;
}

// Writes the form ReadLevelRecord parses: 12 -> 3 and 40 -> 2 become "12-3|40-2". An empty record
// becomes an empty text, which reads back as an empty record.
void WriteLevelRecord(const std::string& key, const LevelValueDict& record)
{
    std::string text;
    for (const auto& [id, value] : record) {
        if (!text.empty())
            text += '|';
        text += fmt::format("{}-{}", id, value);
    }
    StoredPrefsUtil::SetString(key, text);
}

// Added in 64 bits so that a sum of many 32-bit values cannot overflow; the caller clamps the
// final total.
int64_t SumOf(const LevelValueDict& record)
{
    int64_t sum = 0;
    for (const auto& [id, value] : record)
        sum += value;
    return sum;
}

// Text that does not parse is logged here with its path and the parser's message. When no text can
// be loaded, the function returns nothing and adds no message of its own.
std::optional<GameLevel> ReadLevel(const std::string& path)
{
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text)
        return std::nullopt;
    std::string error;
    std::optional<GameLevel> level = engine::JsonTo<GameLevel>(*text, &error);
    if (!level)
        engine::Log::Error("Level file {} is not a level: {}", path, error);
    return level;
}

// A stored map of member name -> record; entries that do not read are logged and left out. Nothing when the text
// is not a JSON object.
template <typename K, typename V>
std::optional<OrderedDict<K, V>> ReadRecordMap(std::string_view key, const std::string& text)
{
    engine::JsonParseResult parsed = engine::ParseJson(text);
    // Valid JSON of another kind, such as an array, is refused too, because the loop below needs
    // names to turn into enum members.
    if (!parsed.value || !parsed.value->is_object()) {
        engine::Log::Error("{}: expected a JSON object, found \"{}\"{}{}", key, text, parsed.error.empty() ? "" : ": ",
            parsed.error);
        return std::nullopt;
    }
    OrderedDict<K, V> map;
    for (const auto& [name, json] : parsed.value->items()) {
        const std::optional<K> member = ParseEnum<K>(name);
        V value{};
        std::string error;
        // Entries fail one by one: an unknown name or a malformed record costs that entry and
        // leaves the player's other progress intact.
        if (!member) {
            engine::Log::Warning("{}: \"{}\" names no {}; entry left out", key, name, ShortTypeName(typeid(K)));
            continue;
        }
        if (!engine::JsonGet(json, value, &error)) {
            engine::Log::Warning("{}: entry \"{}\" left out: {}", key, name, error);
            continue;
        }
        map.Set(*member, std::move(value));
    }
    return map;
}

// Keys are written as member names, which ReadRecordMap turns back with ParseEnum. Renaming an
// enum member therefore makes its stored entries unreadable, while renumbering it does not.
template <typename K, typename V> std::string WriteRecordMap(const OrderedDict<K, V>& map)
{
    engine::Json json = engine::Json::object();
    for (const auto& [key, value] : map)
        json[EnumName(key)] = value;
    return engine::DumpJson(json);
}

} // namespace

// Lifecycle.

void DataManager::Awake()
{
    Instance = this;
    engine::Object::DontDestroyOnLoad(GetObject());
}

void DataManager::Start()
{
    LoadEvent();
    StartRoutine(PreloadAudio());
}

// Levels and titles.

int DataManager::GetLevelFileNumber(int levelId)
{
    // 2000 gives file 400, 3599 gives 1999, and 3600 starts over at 400.
    return levelId < 2000 ? levelId : (levelId - 2000) % 1600 + 400;
}

std::optional<GameLevel> DataManager::GetLevel(int levelId, GameMode mode)
{
    // Hero alone has its own folder; any other mode reads the Relax files. Hero level 2005 is
    // "Levels/Hero/level_405".
    const char* folder = mode == GameMode::Hero ? "Levels/Hero/level_" : "Levels/Relax/level_";
    return ReadLevel(folder + std::to_string(GetLevelFileNumber(levelId)));
}

std::optional<GameLevel> DataManager::GetDailyLevel(int levelId)
{
    return ReadLevel("Levels/Daily/level_" + std::to_string(levelId <= 370 ? levelId : 0));
}

std::string DataManager::GetLevelText(int levelId, bool space)
{
    // Ids count from 0: 0 is "1-1", 49 is "1-50" and 50 is "2-1".
    const int chapter = levelId / 50 + 1;
    const int level = levelId % 50 + 1;
    return space ? fmt::format("{} - {}", chapter, level) : fmt::format("{}-{}", chapter, level);
}

int DataManager::GetSpecialNum(int level, GameMode gameMode)
{
    if (gameMode == GameMode::Daily)
        return 0;
    // The pattern repeats after 25 levels: level 27 leaves 2 and gets 2 tiles, level 28 leaves 3
    // and gets 3.
    switch (level % 25) {
    case 2:
    case 6:
    case 8:
    case 16:
        return 2;
    case 3:
    case 12:
    case 17:
    case 21:
        return 3;
    default:
        return 0;
    }
}

int DataManager::GetTurnOverNum(int level, GameMode gameMode)
{
    // The conditional binds more loosely than ||, so this reads as (fifth level or Daily) ? 10 :
    // 0. Levels 4, 9 and 14 get the 10 tiles.
    return level % 5 == 4 || gameMode == GameMode::Daily ? 10 : 0;
}

int DataManager::GetUnlockLevel()
{
    const int stars = GetAllStarCount();
    // Reaching a threshold exactly opens the mode: 29 stars give 0, 30 give 1 and 60 give 2.
    if (stars < GameDefine::ComboUnlockStar)
        return 0;
    return stars < GameDefine::HeroUnlockStar ? 1 : 2;
}

void DataManager::LoadTitle(std::string_view titleAsset)
{
    std::string error;
    // Parsed into a separate value first, so that a failure leaves the current titles in place.
    std::optional<std::vector<Title>> titles = engine::JsonTo<std::vector<Title>>(titleAsset, &error);
    if (!titles) {
        engine::Log::Error("Title list ignored: {}", error);
        return;
    }
    m_TitleList = std::move(*titles);
    engine::Log::Info("TitleList {}", m_TitleList.size());
}

// Stars and best times.

LevelValueDict DataManager::GetStarDict(GameMode gameMode)
{
    return ReadLevelRecord(StarKey(gameMode));
}

LevelValueDict DataManager::GetBestTimeDict(GameMode gameMode)
{
    return ReadLevelRecord(BestTimeKey(gameMode));
}

// Works on a local copy of the record, which is written back at the end. The task and feat steps
// taken on the way change memory; SaveEvent has to follow for them to be stored.
bool DataManager::SaveStar(GameMode gameMode, int LevelID, int starCount)
{
    LevelValueDict record = GetStarDict(gameMode);
    bool wasWon = false;
    // An entry means the level was won before, whatever its stars. Stored 2 and now 3 feeds the
    // Star task with 1 and keeps 3; stored 3 and now 1 feeds nothing and keeps 3.
    if (const int32_t* stored = record.Find(LevelID)) {
        wasWon = true;
        if (*stored < starCount) {
            UpdateTask(TaskType::Star, starCount - *stored);
            record.Set(LevelID, starCount);
        }
    } else {
        // If the day has changed, this call makes new tasks first. The star total they are chosen
        // by is read from the store, which does not hold this win yet.
        UpdateTask(TaskType::Star, starCount);
        switch (gameMode) {
        case GameMode::Relax:
            UpdateFeat(FeatType::RelaxLevel);
            break;
        case GameMode::Combo:
            UpdateFeat(FeatType::ComboLevel);
            break;
        case GameMode::Hero:
            UpdateFeat(FeatType::HeroLevel);
            break;
        case GameMode::Daily:
            UpdateFeat(FeatType::DailyLevel);
            break;
        }
        record.Set(LevelID, starCount);
    }
    // Written even when nothing improved; the text then holds the same values as before.
    WriteLevelRecord(StarKey(gameMode), record);
    return wasWon;
}

int DataManager::GetBestTime(GameMode gameMode, int LevelID, int time)
{
    LevelValueDict record = GetBestTimeDict(gameMode);
    // Lower is better. With 900 stored, a time of 950 returns 900 and writes nothing, while 800 is
    // stored and returned. A level without an entry takes its first time as the best.
    if (const int32_t* stored = record.Find(LevelID); stored && time >= *stored)
        return *stored;
    record.Set(LevelID, time);
    WriteLevelRecord(BestTimeKey(gameMode), record);
    return time;
}

bool DataManager::IsOldLevel(GameMode gameMode, int LevelID)
{
    // The presence of an entry decides, not its value: a level booked with 0 stars counts as won.
    return GetStarDict(gameMode).Contains(LevelID);
}

int DataManager::GetMaxLevel(GameMode gameMode)
{
    // The record is in the order of first wins, not of ids, so the last entry need not be the
    // highest and all are compared.
    int highest = -1;
    for (const auto& [id, stars] : GetStarDict(gameMode))
        highest = std::max(highest, static_cast<int>(id));
    return highest;
}

std::map<int, int> DataManager::GetChapterStarDict(GameMode gameMode)
{
    // Summed in 64 bits and clamped afterwards. Levels 0 to 49 go to chapter 0 and level 50 starts
    // chapter 1; a chapter without a won level has no entry.
    std::map<int, int64_t> sums;
    for (const auto& [id, stars] : GetStarDict(gameMode))
        sums[id / 50] += stars;
    std::map<int, int> chapters;
    for (const auto& [chapter, sum] : sums)
        chapters.emplace(chapter, ClampToInt32(sum));
    return chapters;
}

int DataManager::GetAllStarCount()
{
    // The SumOf terms make the whole addition 64-bit, so one clamp at the end is enough.
    return ClampToInt32(SumOf(GetStarDict(GameMode::Relax)) + SumOf(GetStarDict(GameMode::Combo))
        + SumOf(GetStarDict(GameMode::Hero)) + DailyPuzzleMonthData::GetDailyPuzzleStarNum(true));
}

// Daily tasks and feats.

bool DataManager::CheckTaskDay()
{
    const int today = engine::Clock::Now().DayOfYear();
    if (StoredPrefsUtil::GetInt(GameDefine::TaskDate, GameDefine::TaskDateDefault) == today)
        return false;
    // Storing the date makes a second call on the same day return false. The one caller that gets
    // true must therefore reload the tasks, or TaskDict keeps those of the old day.
    StoredPrefsUtil::SetInt(GameDefine::TaskDate, today);
    StoredPrefsUtil::DeleteKey(GameDefine::TaskHistory);
    StoredPrefsUtil::DeleteKey(GameDefine::TaskTodayIsReward);
    return true;
}

// The day check comes first: it deletes an outdated TaskHistory, so that LoadTasks finds no text
// and makes new tasks. Feats are read only while none are held, because rereading them would drop
// progress made since the last SaveEvent.
void DataManager::LoadEvent()
{
    CheckTaskDay();
    LoadTasks();
    if (FeatDict.Empty())
        LoadFeats();
}

// Stored tasks are used when at least one entry reads. Missing text, unreadable text and an empty
// map all lead to RegenerateTasks.
void DataManager::LoadTasks()
{
    const std::string text = StoredPrefsUtil::GetString(GameDefine::TaskHistory, "");
    if (!text.empty()) {
        std::optional<OrderedDict<TaskType, MahTask>> tasks =
            ReadRecordMap<TaskType, MahTask>(GameDefine::TaskHistory, text);
        if (tasks && !tasks->Empty()) {
            TaskDict = std::move(*tasks);
            return;
        }
        engine::Log::Warning("TaskHistory holds no task; today's tasks are made anew");
    }
    RegenerateTasks();
}

int DataManager::DrawTileValue()
{
    std::vector<int32_t> used = StoredPrefsUtil::GetIntList(HistoryTileKey);
    // Once all faces are used the list starts over. A shorter list leaves at least one face
    // undrawn, so `candidates` is never empty and the draw below has an element to pick.
    if (used.size() >= static_cast<size_t>(CardConstant::CardTypeSize))
        used.clear();
    std::vector<int> candidates;
    for (int face = 1; face <= CardConstant::CardTypeSize; ++face)
        if (std::find(used.begin(), used.end(), face) == used.end())
            candidates.push_back(face);
    const int face = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    used.push_back(face);
    // Stored at once, so that the MatchTileB draw already sees the face MatchTileA has just taken.
    StoredPrefsUtil::SetIntList(HistoryTileKey, used);
    return face;
}

// Builds four fixed tasks and usually a rotating fifth. The tasks stay in memory until SaveEvent,
// whereas the rotation counter and the drawn faces are stored right here.
void DataManager::RegenerateTasks()
{
    TaskDict.Clear();
    TaskDict.Set(TaskType::DailyPuzzle, MahTask(TaskType::DailyPuzzle, 1));
    TaskDict.Set(TaskType::MatchTileA, MahTask(TaskType::MatchTileA, 10, DrawTileValue()));
    TaskDict.Set(TaskType::MatchTileB, MahTask(TaskType::MatchTileB, 10, DrawTileValue()));
    TaskDict.Set(TaskType::LevelInRow, MahTask(TaskType::LevelInRow, 3));

    const int stars = GetAllStarCount();
    const int count = stars < GameDefine::ComboUnlockStar ? 3 : stars < GameDefine::HeroUnlockStar ? 4 : 5;
    // The value read here picks today's task; the stored successor is for the next regeneration.
    const int index = StoredPrefsUtil::GetInt(GameDefine::TaskIndex, GameDefine::TaskIndexDefault);
    // Wraps at the 32-bit end instead of overflowing; the rotation below takes a negative counter too.
    StoredPrefsUtil::SetInt(GameDefine::TaskIndex, static_cast<int32_t>(static_cast<uint32_t>(index) + 1u));

    // Names of rotating tasks already given in this turn; nothing stores the list, so it is normally empty.
    std::vector<std::string> turn = StoredPrefsUtil::GetStringList(GameDefine::TaskTurnHistory);
    if (turn.size() >= static_cast<size_t>(count)) {
        StoredPrefsUtil::DeleteKey(GameDefine::TaskTurnHistory);
        turn.clear();
    }
    // The remainder is taken twice because it is negative for a negative counter: with count 3, -1
    // gives -1, then 2, which picks Relax. With count 4, a counter of 7 gives 3, which picks
    // Combo.
    const RotatingTask& rotating = kRotatingTasks[((index % count) + count) % count];
    const std::string name = EnumName(rotating.type);
    // A type already listed for this turn is not given again, which leaves the day with the four
    // fixed tasks.
    if (std::find(turn.begin(), turn.end(), name) == turn.end())
        TaskDict.Set(rotating.type, MahTask(rotating.type, rotating.limit));
}

// A stored map with at least one readable entry is taken as it is: feat types it lacks are not
// added, and UpdateFeat ignores them. Otherwise CreateFeat fills the map from the start.
void DataManager::LoadFeats()
{
    const std::string text = StoredPrefsUtil::GetString(GameDefine::FeatHistory, "");
    if (!text.empty()) {
        engine::Log::Info("feat : {}", text);
        std::optional<OrderedDict<FeatType, MahFeat>> feats =
            ReadRecordMap<FeatType, MahFeat>(GameDefine::FeatHistory, text);
        if (feats && !feats->Empty()) {
            if (feats->Contains(FeatType::Combox5)) {
                // The retired feat gives way to ComboX10 in its place; a ComboX10 already held stays as it is.
                if (!feats->Replace(FeatType::Combox5, FeatType::ComboX10,
                        MahFeat(FeatType::ComboX10, MahFeat::LimitsOf(FeatType::ComboX10))))
                    feats->Remove(FeatType::Combox5);
            }
            FeatDict = std::move(*feats);
            return;
        }
    }
    CreateFeat();
}

void DataManager::CreateFeat()
{
    // The order of the member list becomes the map order, and with it the order in which FirstFeat
    // and GetUnClaimedFeated offer feats.
    for (const auto& [type, name] : EnumMembers<FeatType>::list) {
        if (type == FeatType::Combox5)
            continue;
        // Two feats start from progress already in the store, so that earlier play counts when the
        // map is made: DailyLevel from the fully passed months, RelaxLevel from the levels with a
        // best time. The others start at 0.
        int progress = 0;
        if (type == FeatType::DailyLevel) {
            progress = std::max(DailyPuzzleMonthData::GetPassMonthNum(true), 0);
        } else if (type == FeatType::RelaxLevel) {
            progress = static_cast<int>(GetBestTimeDict(GameMode::Relax).Size());
        }
        FeatDict.Set(type, MahFeat(type, MahFeat::LimitsOf(type), progress));
    }
}

void DataManager::SaveEvent()
{
    // Tasks need no guard against an empty map: LoadTasks reads "{}" as no task and makes new
    // ones.
    StoredPrefsUtil::SetString(GameDefine::TaskHistory, WriteRecordMap(TaskDict));
    const std::string feats = WriteRecordMap(FeatDict);
    engine::Log::Info("save Feat : {}", feats);
    // An empty map ("{}") is never stored over the player's feats.
    if (feats.size() >= 10)
        StoredPrefsUtil::SetString(GameDefine::FeatHistory, feats);
}

void DataManager::UpdateTask(TaskType taskType, int value, bool minus)
{
    // The day is checked before the task is looked up, because LoadEvent replaces the contents of
    // TaskDict and a pointer taken earlier would no longer be valid.
    if (CheckTaskDay()) {
        LoadEvent();
        // An undo of yesterday's match never reaches today's tasks.
        if (minus)
            return;
    }
    if (MahTask* task = TaskDict.Find(taskType))
        task->UpdateTask(value, minus);
}

bool DataManager::RollTaskDay()
{
    if (!CheckTaskDay())
        return false;
    // LoadEvent repeats the day check, which now finds today's date stored and deletes nothing
    // more.
    LoadEvent();
    return true;
}

bool DataManager::RewardTask(TaskType taskType)
{
    // The task being claimed belonged to the day that has just ended.
    if (RollTaskDay())
        return false;
    MahTask* task = TaskDict.Find(taskType);
    if (!task || !task->RewardTask())
        return false;
    // Saved at once, so that a restart does not bring the claimed task back as unclaimed. Feats
    // are written along with it.
    SaveEvent();
    return true;
}

// Being a copy, the result stays usable after a new day has replaced TaskDict, but it does not
// follow later progress.
std::optional<MahTask> DataManager::GetTask(TaskType taskType) const
{
    if (const MahTask* task = TaskDict.Find(taskType))
        return *task;
    return std::nullopt;
}

std::vector<MahTask> DataManager::GetUnCompleteTask() const
{
    std::vector<MahTask> tasks;
    for (const auto& [type, task] : TaskDict)
        if (!task.IsComplete())
            tasks.push_back(task);
    return tasks;
}

void DataManager::UpdateFeat(FeatType featType)
{
    // A type that is not held, such as the retired Combox5, is passed over without a message.
    MahFeat* feat = FeatDict.Find(featType);
    if (!feat)
        return;
    if (featType == FeatType::LuckyTile)
        feat->UpdateMahjongFeat(false);
    else
        feat->UpdateFeat();
}

void DataManager::UpdateMahjongFeat(int value, bool minus)
{
    // The feat is found through its enum member's name: style 2 and face 15 give "Theme215". Most
    // of the work is this lookup, and a combination without a member has no feat and is ignored.
    const std::string name = fmt::format("Theme{}{}", PlayerDataModule::Instance().CurrentStyle(), value);
    const std::optional<FeatType> type = ParseEnum<FeatType>(name);
    if (!type)
        return;
    if (MahFeat* feat = FeatDict.Find(*type))
        feat->UpdateMahjongFeat(minus);
}

bool DataManager::RewardFeat(FeatType featType)
{
    MahFeat* feat = FeatDict.Find(featType);
    if (!feat || !feat->RewardFeat())
        return false;
    // A refused claim has returned above, so the store is written only after a tier was really
    // claimed.
    SaveEvent();
    return true;
}

MahFeat* DataManager::GetFeat(FeatType featType)
{
    return FeatDict.Find(featType);
}

// The pointer leads into FeatDict, so changes made through it are changes to the held feat.
MahFeat* DataManager::FirstFeat()
{
    for (auto& [type, feat] : FeatDict)
        if (feat.CanReward())
            return &feat;
    return nullptr;
}

bool DataManager::IsFeatReady()
{
    return FirstFeat() != nullptr;
}

std::vector<MahFeat*> DataManager::GetUnClaimedFeated()
{
    std::vector<MahFeat*> feats;
    for (auto& [type, feat] : FeatDict)
        if (feat.CanReward())
            feats.push_back(&feat);
    return feats;
}

// The order of the checks is the priority of the badges: a newly unlocked mode hides claimable
// feats, and those hide the daily puzzle. The last check may store a date when it is reached for
// the first time.
PlayBtnState DataManager::GetPlayBtnState()
{
    if (StoredPrefsUtil::GetInt(GameDefine::UnlockSpecialMode, GameDefine::UnlockSpecialModeDefault) > 0)
        return PlayBtnState::Unlock_Special;
    if (IsFeatReady())
        return PlayBtnState::Events_Feats;
    if (IsDailyPuzzleReady())
        return PlayBtnState::Daily_Puzzle;
    return PlayBtnState::None;
}

bool DataManager::IsDailyPuzzleReady()
{
    // Read without a stored date, "now" would never be a whole day before today and the tab, which stores the date
    // only when it is ready, would never store one: so a player who never opened it gets the day before today.
    if (!StoredPrefsUtil::Exists(GameDefine::DailyPuzzleLastClickDate))
        StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastClickDate, engine::Clock::Today().AddDays(-1));
    const engine::DateTime last = StoredPrefsUtil::GetDateTime(GameDefine::DailyPuzzleLastClickDate);
    // With yesterday's midnight stored the difference is 1 day and the puzzle is ready; with today
    // stored it is 0. A stored date in the future gives no whole day and is not ready either.
    return (engine::Clock::Today() - last).Days() >= 1;
}

// Themes, background and sounds.

void DataManager::LoadTheme()
{
    // Held in a local so that the old bundle can still be released at the end, after the new theme
    // has taken its place.
    const std::shared_ptr<engine::AssetBundle> previous = CurrentCardBundle;
    std::shared_ptr<engine::AssetBundle> bundle =
        AssetBundleManager::LoadAssetBundle(fmt::format("card_{}", PlayerDataModule::Instance().CurrentStyle()));
    if (bundle) {
        CardTheme theme;
        theme.CardList.reserve(CardConstant::CardTypeSize);
        // Every value gets a slot, even if its sprite comes back empty, because CardIcon finds
        // value v at index v - 1.
        for (int value = 1; value <= CardConstant::CardTypeSize; ++value)
            theme.CardList.push_back(bundle->LoadSprite(std::to_string(value)));
        theme.CardBg = bundle->LoadSprite("di");
        theme.CardLuckyBg = bundle->LoadSprite("di_teshu");
        theme.CardBackBg = bundle->LoadSprite("di_back");
        // The sprites stay with the theme; the bundle's file is let go at once.
        bundle->Unload(false);
        CurrentTheme = std::move(theme);
    } else {
        // Without a bundle the old theme is dropped as well, since its bundle is released below;
        // the card getters then return nothing.
        CurrentTheme.reset();
    }
    AssetBundleManager::UnloadAssetBundle(previous);
    CurrentCardBundle = std::move(bundle);
}

engine::SpritePtr DataManager::CardIcon(int value) const
{
    // The test for values below 1 comes first, because a negative value cast to size_t would
    // become a huge index. With 38 faces loaded, 38 reads index 37 and 39 gives nothing.
    if (value <= 0 || !CurrentTheme || static_cast<size_t>(value) > CurrentTheme->CardList.size())
        return nullptr;
    return CurrentTheme->CardList[static_cast<size_t>(value - 1)];
}

engine::SpritePtr DataManager::CardBg() const
{
    return CurrentTheme ? CurrentTheme->CardBg : nullptr;
}

engine::SpritePtr DataManager::CardLuckyBg() const
{
    return CurrentTheme ? CurrentTheme->CardLuckyBg : nullptr;
}

engine::SpritePtr DataManager::CardBackBg() const
{
    return CurrentTheme ? CurrentTheme->CardBackBg : nullptr;
}

// The sprite is handed to the caller and not kept here, so another call loads it again, with the
// background theme selected at that time.
engine::SpritePtr DataManager::GameBackground()
{
    const std::shared_ptr<engine::AssetBundle> previous = CurrentBgBundle;
    CurrentBgBundle = AssetBundleManager::LoadAssetBundle(BundleName::background);
    engine::SpritePtr sprite;
    if (CurrentBgBundle) {
        sprite = CurrentBgBundle->LoadSprite(fmt::format("bg_{}", PlayerDataModule::Instance().BackgroundTheme()));
        CurrentBgBundle->Unload(false);
    }
    AssetBundleManager::UnloadAssetBundle(previous);
    return sprite;
}

// A sound that fails to load is not remembered, so the next request for it tries again.
engine::AudioClipPtr DataManager::GetAudioClip(const std::string& AudioClipName)
{
    if (const auto cached = AudioDic.find(AudioClipName); cached != AudioDic.end())
        return cached->second;
    engine::AudioClipPtr clip = engine::Resources::LoadAudioClip(fmt::format("Sounds/{}", AudioClipName));
    if (clip)
        AudioDic.emplace(clip->Name(), clip);
    return clip;
}

// Runs as a routine so that loading does not hold up the first frame. A sound requested through
// GetAudioClip before this is done is loaded there directly.
engine::Routine DataManager::PreloadAudio()
{
    for (const char* name : kPreloadSounds) {
        // `request` stays a named variable because the wait below is moved away, and the finished
        // clip is read from the request afterwards.
        std::shared_ptr<engine::AudioClipRequest> request =
            engine::Resources::LoadAudioClipAsync(fmt::format("Sounds/{}", name));
        // A named operand: g++ 12 destroys temporaries of a co_await operand twice.
        std::shared_ptr<engine::AsyncOperation> wait = request;
        co_await std::move(wait);
        // A failed load leaves no clip and is skipped. emplace keeps an entry that GetAudioClip
        // may have added during the wait.
        if (const engine::AudioClipPtr& clip = request->Asset())
            AudioDic.emplace(clip->Name(), clip);
    }
}

} // namespace game
