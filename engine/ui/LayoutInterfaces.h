#pragma once

namespace engine {

// What a component tells the layout about the size it wants. Values below 0 mean "no opinion" (layout elements
// with a higher priority win; among equal priorities the largest value wins). Layout groups compute their values
// in CalculateLayoutInput*, called bottom-up before they are read.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return 0; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// A component that sets rect transforms: layout groups (their children) and size fitters (their own rect).
// The layout pass calls SetLayoutHorizontal top-down, then SetLayoutVertical top-down.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers of their own rect run before the controllers of children on the same object.
    virtual bool ControlsOwnRect() const { return false; }
};

// A component that takes its object out of its parent's layout group.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace engine
