#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Overrides the layout sizes of its object (values below 0 leave them to the other elements), or takes the object
// out of its parent's layout group (ignoreLayout). Priority 1 by default, above images and texts.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool on) { m_IgnoreLayout = on; }
    float MinWidth() const override { return m_MinWidth; }
    void SetMinWidth(float v) { m_MinWidth = v; }
    float MinHeight() const override { return m_MinHeight; }
    void SetMinHeight(float v) { m_MinHeight = v; }
    float PreferredWidth() const override { return m_PreferredWidth; }
    void SetPreferredWidth(float v) { m_PreferredWidth = v; }
    float PreferredHeight() const override { return m_PreferredHeight; }
    void SetPreferredHeight(float v) { m_PreferredHeight = v; }
    float FlexibleWidth() const override { return m_FlexibleWidth; }
    void SetFlexibleWidth(float v) { m_FlexibleWidth = v; }
    float FlexibleHeight() const override { return m_FlexibleHeight; }
    void SetFlexibleHeight(float v) { m_FlexibleHeight = v; }
    int LayoutPriority() const override { return m_LayoutPriority; }
    void SetLayoutPriority(int priority) { m_LayoutPriority = priority; }

    ~LayoutElement() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_IgnoreLayout = false;
    float m_MinWidth = -1, m_MinHeight = -1;
    float m_PreferredWidth = -1, m_PreferredHeight = -1;
    float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
    int m_LayoutPriority = 1;
};

} // namespace engine
