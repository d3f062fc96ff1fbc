#pragma once

// Where a rect lies on the screen, in pixels with y up: for layout tests that check what covers what.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace screentest {

struct Span {
    float bottom, top, left, right;
};

inline Span SpanOf(const engine::Object* object)
{
    const auto corners = engine::RectTransform::Of(const_cast<engine::Object*>(object))->WorldCorners();
    Span span{corners[0].y, corners[0].y, corners[0].x, corners[0].x};
    for (const auto& c : corners) {
        span.bottom = std::min(span.bottom, c.y);
        span.top = std::max(span.top, c.y);
        span.left = std::min(span.left, c.x);
        span.right = std::max(span.right, c.x);
    }
    return span;
}

} // namespace screentest
