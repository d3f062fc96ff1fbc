#pragma once

#include "engine/prefs/PrefsStore.h"

namespace engine {

// A store that lives only in memory: what tests and headless runs use, and what PlayerPrefs falls back to when no
// store was set. Save keeps nothing; it only marks the store clean.
class MemoryPrefsStore final : public PrefsStore {
public:
    MemoryPrefsStore() = default;
    // Starts with the given entries, clean.
    explicit MemoryPrefsStore(PrefsEntries entries);

    bool Save() override;
};

} // namespace engine
