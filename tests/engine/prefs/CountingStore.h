#pragma once

#include "engine/prefs/PrefsStore.h"

namespace prefs_test {

// A store that counts how often it is asked to save.
class CountingStore final : public engine::PrefsStore {
public:
    bool Save() override
    {
        ++saves;
        if (const auto snapshot = BeginSave())
            EndSave(snapshot->revision);
        return true;
    }
    int saves = 0;
};

} // namespace prefs_test
