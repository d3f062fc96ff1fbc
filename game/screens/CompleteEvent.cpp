/*
 * Keeps the quest and feat rows of the success screen, first as records in eventList and then as
 * row objects in eventItemList. The calls build on each other: InitQuestOnLevelStart stores the
 * starting progress, InitEventOnLevelComplete adds the end progress and the other rows and sorts
 * them, ShowEvents creates the objects, and CompleteTasks animates them. Once the rows are shown,
 * both lists match index for index. A claimed row calls back into UpdateItemPosition, which
 * removes it from both.
 */
#include "game/screens/CompleteEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/CompleteEventItem.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace game {

namespace {

// Holds only once endProgress is filled in, which InitEventOnLevelComplete does before it tests or
// sorts the quests.
bool Reached(const MahEvent& row)
{
    return row.endProgress >= row.limit;
}

// The row's place in the list, smallest first: Reward, Feat, Task; among quests the daily puzzle, then those at
// their target (all alike), then the larger gain. A key makes the order strict and weak: rows of the same key are
// equal both ways and keep the order they were added in under a stable sort.
auto SortKey(const MahEvent& row)
{
    const bool task = row.type == MahEventType::Task;
    const bool open = task && !Reached(row);
    // False sorts before true, which puts the daily puzzle first and reached quests ahead of open
    // ones. The gain is stored negated so that the larger one leads: a quest going from 2 to 4
    // gives -2 and precedes one going from 3 to 4 with -1. The first element is the enum's own
    // value, so renumbering MahEventType would reorder the list.
    return std::make_tuple(static_cast<int>(row.type), task && row.taskType != TaskType::DailyPuzzle, open,
                           open ? row.startProgress - row.endProgress : 0);
}

} // namespace

std::string CompleteEvent::GetDesc(TaskType type)
{
    switch (type) {
    case TaskType::DailyPuzzle:
        return "Win Daily Puzzle";
    case TaskType::LevelInRow:
        return "Win 3 levels in a row";
    case TaskType::LuckyTile:
        return "Match 8 Lucky tiles";
    case TaskType::Star:
        return "Collect 15 stars";
    case TaskType::Relax:
        return "Win 5 Relax Mode levels";
    case TaskType::Combo:
        return "Combo x10 for 10 times";
    case TaskType::HeroLevel:
        return "Win 3 Hero Mode levels";
    // The two tile quests have no text, because their row shows a tile card in place of the
    // description.
    case TaskType::MatchTileA:
    case TaskType::MatchTileB:
        break;
    }
    return "";
}

bool CompleteEvent::EventLess(const MahEvent& a, const MahEvent& b)
{
    return SortKey(a) < SortKey(b);
}

engine::SpritePtr CompleteEvent::GetFeatIcon(FeatType type) const
{
    // The unsigned cast turns a negative value into a huge one, so the single upper bound check
    // covers both ends.
    const auto index = static_cast<size_t>(type);
    return index < FeatIconList.size() ? FeatIconList[index] : nullptr;
}

void CompleteEvent::InitQuestOnLevelStart(bool isOldLevel)
{
    if (EventContent)
        engine::RectTransform::Of(EventContent.Get())->SetAnchoredPosition({0, 0});
    // Clearing comes before the early return below, so a day whose reward was taken, or a missing
    // data store, leaves an empty list and not the last level's rows.
    eventList.clear();
    for (const engine::Ref<CompleteEventItem>& item : eventItemList)
        if (item)
            engine::Object::Destroy(item->GetObject());
    eventItemList.clear();

    const DataManager* data = DataManager::Instance.Get();
    if (StoredPrefsUtil::GetBool(GameDefine::TaskTodayIsReward, GameDefine::TaskTodayIsRewardDefault) || !data)
        return;
    // At relax level 4 the daily puzzle quest is left out; at level 5, or whenever isOldLevel is
    // set, it gets its row.
    const bool newPlayer = PlayerDataModule::Instance().CurrentRelaxLevel() <= 4 && !isOldLevel;
    for (const MahTask& task : data->GetUnCompleteTask()) {
        if (task.type == TaskType::DailyPuzzle && newPlayer)
            continue;
        MahEvent row;
        row.type = MahEventType::Task;
        row.taskType = task.type;
        row.taskValue = task.tileValue;
        row.limit = task.limit;
        row.icon = TaskIcon;
        row.desc = GetDesc(task.type);
        // The progress is copied now because the stored task moves on during the level. This copy
        // is where the bar starts after the win.
        row.startProgress = task.progress;
        eventList.push_back(std::move(row));
    }
}

void CompleteEvent::InitEventOnLevelComplete()
{
    DataManager* data = DataManager::Instance.Get();
    if (!data) {
        engine::Log::Error("CompleteEvent: no data store, no quest or feat rows");
        return;
    }
    for (auto it = eventList.rbegin(); it != eventList.rend(); ++it) {
        if (it->type != MahEventType::Task)
            continue;
        // A task that is gone (the day turned during the level) keeps the progress it started with.
        const std::optional<MahTask> task = data->GetTask(it->taskType);
        if (!task) {
            it->endProgress = it->startProgress;
            continue;
        }
        it->endProgress = task->progress;
        // Progress can end lower than it began. With a start of 2 and an end of 0 the start
        // becomes 0, so the bar never runs backwards and CompleteTasks leaves the row alone.
        it->startProgress = std::min(it->startProgress, it->endProgress);
    }

    // The reward row needs every quest of the day done, not only those that have a row: the daily puzzle of a new
    // player has none.
    const bool rowsDone = std::none_of(eventList.begin(), eventList.end(),
        [](const MahEvent& row) { return row.type == MahEventType::Task && !Reached(row); });
    // A day with no tasks also has no unfinished ones, so the Empty test keeps it from earning the
    // reward row.
    const bool allDone = !data->TaskDict.Empty() && data->GetUnCompleteTask().empty();
    if (rowsDone && allDone
        && !StoredPrefsUtil::GetBool(GameDefine::TaskTodayIsReward, GameDefine::TaskTodayIsRewardDefault)) {
        MahEvent row;
        row.type = MahEventType::Reward;
        row.desc = "Daily quests completed";
        row.icon = RewardIcon;
        eventList.push_back(std::move(row));
    }

    for (MahFeat* feat : data->GetUnClaimedFeated()) {
        MahEvent row;
        row.type = MahEventType::Feat;
        row.featType = feat->type;
        row.desc = feat->CurrentDesc();
        row.icon = GetFeatIcon(feat->type);
        row.featRewardIndex = feat->rewardedIndex;
        // Only the three level feats carry a list of tier icons. For the other feats it stays
        // empty, and the row then hides its tier icon.
        if (feat->type == FeatType::RelaxLevel)
            row.featLimitIconList = RelaxLimitList;
        else if (feat->type == FeatType::ComboLevel)
            row.featLimitIconList = ComboLimitList;
        else if (feat->type == FeatType::HeroLevel)
            row.featLimitIconList = HeroLimitList;
        eventList.push_back(std::move(row));
    }

    // Sorting has to happen before ShowEvents, since the row objects take their positions and
    // indexes from this order.
    std::stable_sort(eventList.begin(), eventList.end(), &CompleteEvent::EventLess);
}

float CompleteEvent::OffsetY(float sh)
{
    const size_t n = eventList.size();
    // Half the height of the rows plus 127, capped at sh - 600. With sh at 1920, two rows give
    // (300 + 127) / 2 = 213.5, while twenty would give 1563.5 and are held to 1320. Without rows
    // the card does not move.
    const float result = n == 0 ? 0.0f : std::min((static_cast<float>(n) * RowHeight + 127) * 0.5f, sh - 600);
    if (EventParent)
        engine::RectTransform::Of(EventParent.Get())->SetSizeDelta({900, sh - 490 + result});
    return result;
}

void CompleteEvent::ShowEvents(engine::Sequence* seq)
{
    if (eventList.empty())
        return;
    if (!EventContent || !EventItem) {
        engine::Log::Error("CompleteEvent: no row template or content to show the rows in");
        return;
    }
    auto* content = engine::RectTransform::Of(EventContent.Get());
    // The content is two rows taller than its rows need: three rows give a height of 750.
    content->SetSizeDelta({content->SizeDelta().x, (static_cast<float>(eventList.size()) + 2) * RowHeight});
    for (size_t i = 0; i < eventList.size(); ++i) {
        const MahEvent& row = eventList[i];
        engine::Object* object = engine::Resources::Instantiate(EventItem, EventContent.Get());
        auto* item = object ? object->GetComponent<CompleteEventItem>() : nullptr;
        if (!item) {
            engine::Log::Error(object ? "CompleteEvent: the row template has no CompleteEventItem"
                                      : "CompleteEvent: the row template built nothing");
            if (object)
                engine::Object::Destroy(object);
            // Rows and items stay index for index.
            eventList.resize(i);
            break;
        }
        // Each new row goes in front of the earlier ones among the siblings, so the sibling order
        // is the reverse of the list order.
        object->SetAsFirstSibling();
        object->SetActive(true);
        // InitData does not touch this flag; CompleteTask reads it later to decide whether the
        // tick appears.
        item->isComplete = Reached(row);
        // After a feat claim the rows below jump up at once; after the other claims they glide.
        const bool withAnim = row.type != MahEventType::Feat;
        // The callback holds the item by Ref and checks it, but it captures the list itself as a
        // bare pointer, so the list has to outlive its rows' taps.
        engine::Ref<CompleteEventItem> handle(item);
        try {
            item->InitData(row, [this, handle, withAnim](const MahEvent& event) {
                if (handle)
                    UpdateItemPosition(handle.Get(), event, withAnim);
            });
        } catch (const std::exception& error) {
            // A row that throws is logged but still placed and added below, which keeps the two
            // lists aligned.
            engine::Log::Error("CompleteEvent: a row did not initialise: {}", error.what());
        }
        auto* rect = engine::RectTransform::Of(object);
        // Row 0 rests at -93 and row 2 at -393.
        const float restY = -RowHeight * static_cast<float>(i) + FirstRowY;
        if (seq) {
            // The row starts one slot above its rest position, row 2 at -243, and slides down. It
            // stays inactive until its own tween begins, so it is not seen waiting there.
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, restY + RowHeight});
            object->SetActive(false);
            engine::Ref<engine::Object> shown(object);
            seq->AppendInterval(0.05f);
            seq->Join(engine::DOAnchorPosY(rect, restY, 0.3f).OnStart([shown] {
                if (shown)
                    shown->SetActive(true);
            }));
        } else {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, restY});
        }
        eventItemList.push_back(handle);
    }
}

void CompleteEvent::CompleteTasks()
{
    engine::Sequence sequence = engine::Tweens::NewSequence();
    float t = 0;
    for (const engine::Ref<CompleteEventItem>& item : eventItemList) {
        if (!item || item->mahEvent.type != MahEventType::Task)
            continue;
        if (item->mahEvent.startProgress < item->mahEvent.endProgress)
            item->CompleteTask(sequence, t);
        // Every quest row takes its 0.3 s slot, even one without progress. If the second of three
        // has not moved, the bars start at 0 and 0.6 s.
        t += 0.3f;
    }
}

void CompleteEvent::UpdateItemPosition(CompleteEventItem* completeEventItem, const MahEvent& mahEvent, bool withAnim)
{
    (void)mahEvent;
    // An item that is no longer in the list is ignored, so a repeated callback cannot remove a
    // second row.
    const auto found = std::find(eventItemList.begin(), eventItemList.end(), engine::Ref<CompleteEventItem>(completeEventItem));
    if (found == eventItemList.end())
        return;
    const auto index = static_cast<size_t>(found - eventItemList.begin());

    engine::Sequence sequence;
    if (withAnim)
        sequence = engine::Tweens::NewSequence();
    // Positions are worked out while the removed item is still in the list, hence the j - 1: the
    // item at index 3 moves to slot 2, at -393.
    for (size_t j = index + 1; j < eventItemList.size(); ++j) {
        if (!eventItemList[j])
            continue;
        auto* rect = engine::RectTransform::Of(eventItemList[j]->GetObject());
        // The slot one row up: the same as moving up by a row from rest, and still right when a move is under way.
        const float y = -RowHeight * static_cast<float>(j - 1) + FirstRowY;
        if (withAnim)
            sequence.Join(engine::DOAnchorPosY(rect, y, 0.3f));
        else
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }

    // Rows and items are made in the same order, so the item's index is its row's.
    if (index < eventList.size())
        eventList.erase(eventList.begin() + static_cast<std::ptrdiff_t>(index));
    eventItemList.erase(found);
    // The bar's tween is killed before the object goes, so that it does not run on against a
    // destroyed image.
    completeEventItem->ClearAnim();
    engine::Object::Destroy(completeEventItem->GetObject());
    // Sent last, when both lists are already without the row.
    EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_FEAT_ITEM);
}

} // namespace game
