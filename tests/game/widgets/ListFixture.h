#pragma once

#include "tests/engine/ui/UITestScene.h"

#include "engine/assets/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <string>
#include <vector>

namespace widgettest {

// A scroll view of a given size at the screen's centre with a content hanging from its top-left corner, and a
// cell template that counts how many cells it built.
class ListTest : public uitest::UITest {
protected:
    template <typename List, typename Scroll = engine::ScrollRect>
    List* MakeList(engine::Vector2 view, engine::Vector2 cell, bool vertical = true)
    {
        engine::Canvas* canvas = MakeCanvas("canvas");
        auto* image = MakeImage("list", canvas->GetObject(), {0, 0}, view);
        m_Scroll = image->GetObject()->AddComponent<Scroll>();
        m_Content = RectOf(MakeImage("content", image->GetObject(), {0, 0}, view));
        m_Content->SetAnchors({0, 1}, {0, 1});
        m_Content->SetPivot({0, 1});
        m_Content->SetAnchoredPosition({0, 0});
        m_Scroll->SetContent(m_Content);
        m_Scroll->SetHorizontal(!vertical);
        m_Scroll->SetVertical(vertical);
        m_Scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        auto* list = image->GetObject()->template AddComponent<List>();
        list->m_CellGameObject = [this, cell] {
            ++m_Built;
            engine::Object* object = engine::CreateUIObject("cell");
            engine::RectTransform::Of(object)->SetSizeDelta(cell);
            return object;
        };
        if (!vertical)
            list->m_Direction = List::e_Direction::Horizontal;
        Step();
        return list;
    }

    // The names of the content's cells that are shown (the item indexes), in item order.
    std::vector<std::string> ShownCells() const
    {
        std::vector<int> items;
        for (size_t i = 0; i < m_Content->GetObject()->ChildCount(); ++i) {
            engine::Object* child = m_Content->GetObject()->Child(i);
            if (child->ActiveSelf() && !child->IsDestroying())
                items.push_back(std::stoi(child->Name()));
        }
        std::sort(items.begin(), items.end());
        std::vector<std::string> names;
        for (int item : items)
            names.push_back(std::to_string(item));
        return names;
    }
    size_t ShownCount() const { return ShownCells().size(); }

    engine::ScrollRect* m_Scroll = nullptr;
    engine::RectTransform* m_Content = nullptr;
    int m_Built = 0;
};

} // namespace widgettest
