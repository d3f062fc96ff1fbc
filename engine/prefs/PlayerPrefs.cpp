#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPrefsStore.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {
struct Current {
    std::mutex mutex;
    std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefsStore>();
};

Current& TheCurrent()
{
    static Current current;
    return current;
}
} // namespace

void PlayerPrefs::SetStore(std::shared_ptr<PrefsStore> store)
{
    if (!store)
        store = std::make_shared<MemoryPrefsStore>();
    Current& current = TheCurrent();
    std::shared_ptr<PrefsStore> old;
    {
        std::lock_guard lock(current.mutex);
        old = std::exchange(current.store, std::move(store));
    }
    // `old` is released here, outside the lock: a file store's destructor may write to disk.
}

std::shared_ptr<PrefsStore> PlayerPrefs::Store()
{
    Current& current = TheCurrent();
    std::lock_guard lock(current.mutex);
    return current.store;
}

// Each call holds its own reference to the store, so a SetStore on another thread cannot pull it away mid-call.
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue)
{
    return Store()->GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value)
{
    Store()->SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    return Store()->GetFloat(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    Store()->SetFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return Store()->GetString(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    Store()->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    return Store()->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    Store()->DeleteKey(key);
}

void PlayerPrefs::DeleteAll()
{
    Store()->DeleteAll();
}

bool PlayerPrefs::Save()
{
    return Store()->Save();
}

void PlayerPrefs::OnFrameEnd()
{
    Store()->OnFrameEnd();
}

} // namespace engine
