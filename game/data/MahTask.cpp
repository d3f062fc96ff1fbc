/*
 * Advances a task toward its limit, announces completion and lets the reward be taken once. What
 * UpdateTask's `value` means depends on the type: the tile matched, a zero that breaks a row, or
 * the stars to add. Reaching the limit freezes the counter, which opens RewardTask.
 */
#include "game/data/MahTask.h"

#include "game/core/AnalyticsEvents.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/data/ClampedSum.h"
#include "game/data/DataHooks.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void MahTask::UpdateTask(int value, bool minus)
{
    // Keeps a finished task finished: a later `minus` or a broken row can't lower it, and the
    // messages below aren't sent again.
    if (progress >= limit)
        return;
    switch (type) {
    case TaskType::MatchTileA:
    case TaskType::MatchTileB:
        // The max stops the count at zero: 3 steps down to 2, but 0 stays 0.
        if (value == tileValue)
            progress = minus ? std::max(progress, 1) - 1 : progress + 1;
        break;
    case TaskType::LevelInRow:
        progress = value == 0 ? 0 : progress + 1;
        break;
    case TaskType::Star:
        // Summed in 64 bits so a large value can't overflow, then capped: 8 plus 3 with limit 10
        // gives 10.
        if (value > 0)
            progress = ClampToInt32(std::min<int64_t>(int64_t{progress} + value, limit));
        break;
    // Other types count calls and ignore both `value` and `minus`.
    default:
        ++progress;
        break;
    }
    if (progress < limit)
        return;
    EventManager& events = EventManager::Instance();
    events.TriggerEvent(EventName::UI_UPDATE_EVENTS_RED_POINT);
    events.TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
    if (type == TaskType::LuckyTile || type == TaskType::MatchTileA || type == TaskType::MatchTileB
        || type == TaskType::Combo)
        events.TriggerEvent(EventName::EVENTS_NOTICE_COMPLETE, *this);
    // The hook is tested first because calling it unset would fail.
    if (DataHooks::SendEvent)
        DataHooks::SendEvent(AnalyticsEvents::TaskComplete, EnumName(type));
}

bool MahTask::RewardTask()
{
    if (isRewarded || progress < limit)
        return false;
    isRewarded = true;
    return true;
}

std::string MahTask::ToString() const
{
    return fmt::format("{},{},{},{}", EnumName(type), limit, progress, isRewarded ? "True" : "False");
}

void to_json(engine::Json& json, const MahTask& task)
{
    json = engine::Json::object();
    json["type"] = static_cast<int>(task.type);
    json["limit"] = task.limit;
    json["progress"] = task.progress;
    json["isRewarded"] = task.isRewarded;
    json["tileValue"] = task.tileValue;
}

void from_json(const engine::Json& json, MahTask& task)
{
    if (!json.is_object())
        throw engine::JsonReadError(fmt::format("expected a task object, found {}", json.type_name()));
    std::string error;
    MahTask read = task;
    if (!engine::JsonReadOptional(json, "type", read.type, &error)
        || !engine::JsonReadOptional(json, "limit", read.limit, &error)
        || !engine::JsonReadOptional(json, "progress", read.progress, &error)
        || !engine::JsonReadOptional(json, "isRewarded", read.isRewarded, &error)
        || !engine::JsonReadOptional(json, "tileValue", read.tileValue, &error))
        throw engine::JsonReadError(error);
    // EnumName gives plain digits for an unlisted number, so equal texts mean the type is unknown.
    if (EnumName(read.type) == std::to_string(static_cast<int>(read.type)))
        throw engine::JsonReadError(fmt::format("field \"type\": {} is no task type", static_cast<int>(read.type)));
    task = read;
}

} // namespace game
