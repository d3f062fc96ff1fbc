#pragma once

#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The stored preferences as the game and the SDK reach them: static calls that go to the current store. The
// application sets a FilePrefsStore at start-up; until a store is set (and in tests that set none) an in-memory
// store is used. Where a PrefsService is installed it calls OnFrameEnd once per frame and Save on application pause
// and quit, so a change reaches the disk at the latest at the end of its frame. Safe to call from any thread.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Erases every key, the SDK's included.
    static void DeleteAll();

    // Writes the store out if anything is unsaved; false when that write failed (the changes stay in memory).
    static bool Save();
    // Saves when something changed since the last save attempt.
    static void OnFrameEnd();

    // Replaces the store every later call goes to; the old one is not saved here. Setting nothing puts back a fresh
    // in-memory store.
    static void SetStore(std::shared_ptr<PrefsStore> store);
    // The current store; never nothing.
    static std::shared_ptr<PrefsStore> Store();
};

} // namespace engine
