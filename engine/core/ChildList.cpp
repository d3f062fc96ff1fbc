/*
 * Stores children in a vector where a removed child leaves a null entry, counted in m_Holes. Reads
 * by position compact the vector first, while removing and appending do not. Each object's
 * m_SiblingSlot is its raw index, holes included, and has to be rewritten whenever the object
 * moves.
 */
#include "engine/core/ChildList.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace engine {

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

bool ChildList::Holds(const Object* object) const
{
    // Take leaves the old slot number in the object, so the entry itself is compared as well.
    return object && object->m_SiblingSlot < m_Items.size() && m_Items[object->m_SiblingSlot].get() == object;
}

void ChildList::Compact() const
{
    if (m_Holes == 0)
        return;
    size_t to = 0;
    for (size_t from = 0; from < m_Items.size(); ++from) {
        if (!m_Items[from])
            continue;
        if (to != from)
            m_Items[to] = std::move(m_Items[from]);
        m_Items[to]->m_SiblingSlot = to;
        ++to;
    }
    m_Items.resize(to);
    m_Holes = 0;
}

Object* ChildList::At(size_t index) const
{
    Compact();
    return index < m_Items.size() ? m_Items[index].get() : nullptr;
}

const std::vector<std::unique_ptr<Object>>& ChildList::Items() const
{
    Compact();
    return m_Items;
}

void ChildList::PushBack(std::unique_ptr<Object> object)
{
    object->m_SiblingSlot = m_Items.size();
    m_Items.push_back(std::move(object));
}

std::unique_ptr<Object> ChildList::Take(const Object* object)
{
    if (!Holds(object))
        return nullptr;
    std::unique_ptr<Object> taken = std::move(m_Items[object->m_SiblingSlot]);
    ++m_Holes;
    // Keeps the last entry non-null, as Back and Empty rely on. Taking B from A, B, C leaves one
    // hole; taking C then removes both entries and the count returns to 0.
    while (!m_Items.empty() && !m_Items.back()) {
        m_Items.pop_back();
        --m_Holes;
    }
    return taken;
}

size_t ChildList::IndexOf(const Object* object) const
{
    // Slots count holes: in A, hole, C the slot of C is 2 until compaction makes it 1.
    Compact();
    return object->m_SiblingSlot;
}

void ChildList::Move(const Object* object, size_t index)
{
    if (!Holds(object))
        return;
    const size_t last = Size() - 1;
    if (index >= last) {
        if (object->m_SiblingSlot + 1 == m_Items.size())
            return;
        PushBack(Take(object));
        return;
    }
    Compact();
    const size_t from = object->m_SiblingSlot;
    if (from == index)
        return;
    const auto begin = m_Items.begin();
    // Shifts only the range between the two places: moving A to index 2 in A, B, C, D gives B, C,
    // A, D, and slots 0 to 2 are renumbered below.
    if (from < index)
        std::rotate(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(from) + 1,
                    begin + static_cast<std::ptrdiff_t>(index) + 1);
    else
        std::rotate(begin + static_cast<std::ptrdiff_t>(index), begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from) + 1);
    for (size_t i = std::min(from, index); i <= std::max(from, index); ++i)
        m_Items[i]->m_SiblingSlot = i;
}

} // namespace engine
