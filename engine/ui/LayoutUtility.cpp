/*
 * Answers size queries for an object by scanning its cached layout elements and settling on one
 * value per property. The public getters turn an axis into a property and leave the choice to Get,
 * while IgnoresLayout makes its own scan over the cached ignorers. Both scans pass over disabled
 * components.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIComponentCache.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
enum class Property { MinWidth, PreferredWidth, FlexibleWidth, MinHeight, PreferredHeight, FlexibleHeight };

float Read(const ILayoutElement& e, Property p)
{
    switch (p) {
    case Property::MinWidth:
        return e.MinWidth();
    case Property::PreferredWidth:
        return e.PreferredWidth();
    case Property::FlexibleWidth:
        return e.FlexibleWidth();
    case Property::MinHeight:
        return e.MinHeight();
    case Property::PreferredHeight:
        return e.PreferredHeight();
    case Property::FlexibleHeight:
        return e.FlexibleHeight();
    }
    return 0;
}

float Get(const Object* object, Property property, float fallback)
{
    if (!object)
        return 0;
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (const auto& [c, element] : UIComponentCache::Of(object).layoutElements) {
        if (!c || !c->IsActiveAndEnabled())
            continue;
        const float v = Read(*element, property);
        // Skipping before priorities are compared lets a lower-priority element supply the
        // property when a higher one reports -1.
        if (v < 0)
            continue;
        const int p = element->LayoutPriority();
        // Values 30 and 50 at priority 0 give 50; a 20 at priority 1 then replaces it, although it
        // is smaller.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    }
    return value;
}
} // namespace

float LayoutUtility::GetMinSize(const Object* object, int axis)
{
    return Get(object, axis == 0 ? Property::MinWidth : Property::MinHeight, 0);
}

float LayoutUtility::GetPreferredSize(const Object* object, int axis)
{
    const float preferred = Get(object, axis == 0 ? Property::PreferredWidth : Property::PreferredHeight, 0);
    // A preferred size of 40 with a minimum of 60 yields 60, even when the two come from different
    // elements.
    return std::max(GetMinSize(object, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const Object* object, int axis)
{
    return Get(object, axis == 0 ? Property::FlexibleWidth : Property::FlexibleHeight, 0);
}

bool LayoutUtility::IgnoresLayout(const Object* object)
{
    // A null object counts as ignored, so callers leave it out of the layout.
    if (!object)
        return true;
    for (const auto& [c, ignorer] : UIComponentCache::Of(object).layoutIgnorers)
        if (c && c->IsActiveAndEnabled() && ignorer->IgnoreLayout())
            return true;
    return false;
}

} // namespace engine
