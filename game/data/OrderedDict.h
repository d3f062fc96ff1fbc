#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A map that keeps its keys in the order they were first added, as the stored records and the task and feat maps
// need: their text forms list entries in that order and "the first claimable feat" means the first in it. Setting
// an existing key keeps its place. Lookups go through a hash index; removal is linear.
template <typename K, typename V, typename Hash = std::hash<K>> class OrderedDict {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    V* Find(const K& key)
    {
        const auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Entries[it->second].second;
    }
    const V* Find(const K& key) const
    {
        const auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Entries[it->second].second;
    }
    bool Contains(const K& key) const { return m_Index.count(key) != 0; }

    // Sets the key's value; a new key goes at the end.
    V& Set(const K& key, V value)
    {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        m_Index.emplace(key, m_Entries.size());
        m_Entries.emplace_back(key, std::move(value));
        return m_Entries.back().second;
    }

    bool Remove(const K& key)
    {
        const auto it = m_Index.find(key);
        if (it == m_Index.end())
            return false;
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        Reindex();
        return true;
    }

    // Puts `newKey` with `value` where `oldKey` stood; false when `oldKey` is absent or `newKey` is already held.
    bool Replace(const K& oldKey, const K& newKey, V value)
    {
        const auto it = m_Index.find(oldKey);
        if (it == m_Index.end() || Contains(newKey))
            return false;
        const size_t at = it->second;
        m_Entries[at] = Entry(newKey, std::move(value));
        Reindex();
        return true;
    }

    size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    void Clear()
    {
        m_Entries.clear();
        m_Index.clear();
    }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }

private:
    void Reindex()
    {
        m_Index.clear();
        for (size_t i = 0; i < m_Entries.size(); ++i)
            m_Index.emplace(m_Entries[i].first, i);
    }

    std::vector<Entry> m_Entries;
    std::unordered_map<K, size_t, Hash> m_Index;
};

} // namespace game
