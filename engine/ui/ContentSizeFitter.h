#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Sizes its own rect to the min or preferred size of the layout elements on its object (a layout group's content,
// a text's text), per axis, keeping the anchors.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return m_HorizontalFit; }
    void SetHorizontalFit(FitMode mode) { m_HorizontalFit = mode; }
    FitMode VerticalFit() const { return m_VerticalFit; }
    void SetVerticalFit(FitMode mode) { m_VerticalFit = mode; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsOwnRect() const override { return true; }

    ~ContentSizeFitter() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
};

} // namespace engine
