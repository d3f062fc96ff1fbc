#pragma once

#include "engine/ui/EventHandlers.h"
#include "game/widgets/CircularScrollRect.h"

#include <functional>
#include <vector>

namespace game {

// A circular list shown one page (one cell) at a time: the content glides to the current page, and a flick at
// the end of a drag turns to the next or the previous page. Pages are positions of the scroll view's normalised
// position along the list, from 0 (the first page) to 1 (the last).
class PageViewCircularScrollRect : public CircularScrollRect,
                                   public engine::IBeginDragHandler,
                                   public engine::IEndDragHandler {
public:
    // Release speed (units per second along the list) below which a drag turns no page.
    static constexpr float kFlickSpeed = 50;

    void ShowList(int num, int index) override;
    // Aims at a page and fills its cell.
    void SetToPageIndex(int index);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    int NowIndex() const { return m_NowIndex; }
    int LastIndex() const { return m_LastIndex; }
    float TargetPos() const { return m_TargetPos; }
    const std::vector<float>& PageValues() const { return m_ListPageValue; }

    float m_SlideSpeed = 5;
    // Heard at the start of a drag, with the current page's cell.
    std::function<void(engine::Object* cell, int index)> m_TouchStartCallback;

protected:
    void Update() override;

private:
    void AimAt(int index);
    // The scroll view's normalised position along the list, 0 at the first page.
    float ListPosition() const;
    void SetListPosition(float value);

    int m_NowIndex = -1;
    int m_LastIndex = -1;
    bool m_IsDrag = false;
    float m_TargetPos = 0;
    std::vector<float> m_ListPageValue{0};
};

} // namespace game
