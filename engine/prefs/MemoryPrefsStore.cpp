/*
 * Save runs the base class's BeginSave and EndSave back to back, with no write between them.
 */
#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {

MemoryPrefsStore::MemoryPrefsStore(PrefsEntries entries)
{
    ResetEntries(std::move(entries), false);
}

bool MemoryPrefsStore::Save()
{
    if (const auto snapshot = BeginSave())
        EndSave(snapshot->revision);
    return true;
}

} // namespace engine
