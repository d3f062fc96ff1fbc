/*
 * Reports a change to the UI component cache when a layout element is enabled, disabled or
 * destroyed.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/UIComponentCache.h"

namespace engine {

LayoutElement::~LayoutElement() { UIComponentCache::Changed(); }
void LayoutElement::OnEnable() { UIComponentCache::Changed(); }
void LayoutElement::OnDisable() { UIComponentCache::Changed(); }

} // namespace engine
