#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Base.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

struct EventInfo;

// The toast on the game screen that announces each quest or feat the moment it is completed, one after another:
// it listens for "EVENTS_NOTICE_COMPLETE" (a MahTask or a MahFeat), queues a notice for each and shows them 5 s
// apart, the toast growing from a small plate, holding for 3 s and shrinking away. Placed in the game scene; its
// own object stays active and the toast (m_Obj) is shown only while notices play.
class EventsNotice : public Base {
public:
    enum class ShowType { Task = 0, Feats = 1 };

    // One queued notice.
    struct ShowData {
        ShowType m_ShowType = ShowType::Task;
        bool m_HasIcon = false;
        engine::SpritePtr m_BgSprite;
        engine::SpritePtr m_IconSprite;
        // Index into m_EventsUIList.
        int m_FeatsIndex = 0;
        std::string m_Message;
    };

    static constexpr engine::Vector2 StartSize{88, 147};
    // Seconds from the start of one notice to the start of the next.
    static constexpr float NoticeInterval = 5;

    // The toast's rectangle, held by its object.
    engine::Ref<engine::Object> m_Rect;
    engine::Ref<engine::Object> m_Obj;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Object> m_EventsObj;
    engine::Ref<engine::Image> m_TaskBGImage;
    engine::Ref<engine::Image> m_TaskIconImage;
    // One icon object per FeatType, indexed by its value.
    std::vector<engine::Ref<engine::Object>> m_EventsUIList;
    engine::Ref<engine::Text> m_EventsText;
    std::deque<ShowData> m_ShowQueue;
    engine::RoutineHandle m_ShowCoroutine;

    // Queues the notice of a completed MahTask or MahFeat; other values are logged and dropped.
    void ShowEventsNotice(const EventInfo& info);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowRoutine();
    void Begin(const ShowData& data);

    bool m_Listening = false;
};

} // namespace game
