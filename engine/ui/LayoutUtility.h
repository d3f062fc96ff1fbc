#pragma once

namespace engine {

class Object;
class RectTransform;

// Reads the layout sizes of an object from the layout elements on it (images, texts, layout groups, layout
// elements): for each property the value of the highest-priority element that has one (at least 0), the largest
// among equal priorities; otherwise the default (0 for sizes, 0 for flexible). Axis 0 is width, 1 is height.
class LayoutUtility {
public:
    static float GetMinSize(const Object* object, int axis);
    static float GetPreferredSize(const Object* object, int axis);
    static float GetFlexibleSize(const Object* object, int axis);
    static float GetMinWidth(const Object* object) { return GetMinSize(object, 0); }
    static float GetMinHeight(const Object* object) { return GetMinSize(object, 1); }
    // At least the min size.
    static float GetPreferredWidth(const Object* object) { return GetPreferredSize(object, 0); }
    static float GetPreferredHeight(const Object* object) { return GetPreferredSize(object, 1); }
    static float GetFlexibleWidth(const Object* object) { return GetFlexibleSize(object, 0); }
    static float GetFlexibleHeight(const Object* object) { return GetFlexibleSize(object, 1); }
    // Whether an enabled layout ignorer on the object takes it out of layout groups.
    static bool IgnoresLayout(const Object* object);
};

} // namespace engine
