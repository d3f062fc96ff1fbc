#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Object;

// The children of an object (or the roots of the engine) in sibling order, owning them. Taking a child out or
// moving it to the end costs O(1): it leaves a hole that the next read by position closes in one pass, so tearing
// down or reordering n siblings costs O(n) in all. Each object keeps its slot in the list it is in.
class ChildList {
public:
    ChildList();
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    size_t Size() const { return m_Items.size() - m_Holes; }
    bool Empty() const { return m_Items.empty(); }
    // The last child; the list never ends in a hole.
    Object* Back() const { return m_Items.empty() ? nullptr : m_Items.back().get(); }
    Object* At(size_t index) const;
    // The children in order, without holes.
    const std::vector<std::unique_ptr<Object>>& Items() const;

    void PushBack(std::unique_ptr<Object> object);
    // Takes the object out; nothing when it is not in this list.
    std::unique_ptr<Object> Take(const Object* object);
    // The object's place among its siblings (it must be in this list).
    size_t IndexOf(const Object* object) const;
    // Moves the object to `index` (clamped to the last place).
    void Move(const Object* object, size_t index);

private:
    bool Holds(const Object* object) const;
    void Compact() const;

    mutable std::vector<std::unique_ptr<Object>> m_Items;
    mutable size_t m_Holes = 0;
};

} // namespace engine
