/*
 * Passes typed text and editing keys to the event system, which queues them. The four input calls
 * go through Events, so with no current event system they log a warning and the input is dropped.
 */
#include "engine/ui/TextInput.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
EventSystem* Events()
{
    EventSystem* events = EventSystem::Current();
    if (!events)
        Log::Warning("Text input without a running engine; dropped");
    return events;
}
} // namespace

void TextInput::Type(const std::string& utf8)
{
    if (EventSystem* events = Events())
        events->QueueText(utf8);
}

void TextInput::Backspace()
{
    if (EventSystem* events = Events())
        events->QueueKey(TextKey::Backspace);
}

void TextInput::Submit()
{
    if (EventSystem* events = Events())
        events->QueueKey(TextKey::Submit);
}

void TextInput::Cancel()
{
    if (EventSystem* events = Events())
        events->QueueKey(TextKey::Cancel);
}

bool TextInput::IsActive()
{
    // Looks up the subsystem itself instead of using Events, so asking without an engine gives
    // false and not that warning.
    Engine* engine = Engine::Current();
    EventSystem* events = engine ? engine->FindSubsystem<EventSystem>() : nullptr;
    return events && events->WantsTextInput();
}

} // namespace engine
