#pragma once

#include <cstddef>

namespace engine {

// Memory for scene objects and components. A board builds and tears down thousands of them at once, which the
// general allocator serves slowly (freed blocks of these sizes are merged and split again on every board); here
// freed blocks go to a free list per size and are reused as they are. Blocks are never handed back, so the pool
// holds the largest tree built so far. Any thread may allocate and free; the main thread's are the cheap ones.
// Sanitizer builds use the general allocator, so use after free is still caught there.
class SmallPool {
public:
    static void* Allocate(size_t size);
    static void Free(void* block, size_t size) noexcept;
};

// An allocator over the pool, for the shared liveness flags that every object and component carries.
template <typename T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(SmallPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { SmallPool::Free(p, n * sizeof(T)); }
    template <typename U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

} // namespace engine
