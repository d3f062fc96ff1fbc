#pragma once

#include <cstddef>

namespace engine {

// Memory for scene objects and components. A board builds and tears down thousands of them at once, which the
// general allocator serves slowly (freed blocks of these sizes are merged and split again on every board); here
// freed blocks go to a free list per size and are reused as they are. Blocks are never handed back, so the pool
// holds the largest tree built so far. Any thread may allocate and free; the main thread's are the cheap ones.
class SmallPool {
public:
    static void* Allocate(size_t size);
    static void Free(void* block, size_t size) noexcept;
    // Makes the calling thread the one whose allocations are the cheap ones. The engine claims its thread when it is
    // created; the thread that owned the pool before must be done with it (stopped, or joined).
    static void ClaimForThisThread() noexcept;
    static bool IsOwnedByThisThread() noexcept;

    // What scene objects, components and transforms allocate through: the pool, except in sanitizer builds, where
    // the general allocator keeps a use after free visible. The pool itself is tested in every build.
    static void* AllocateScene(size_t size);
    static void FreeScene(void* block, size_t size) noexcept;
};

// An allocator over the pool, for the shared liveness flags that every object and component carries.
template <typename T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <typename U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(SmallPool::AllocateScene(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { SmallPool::FreeScene(p, n * sizeof(T)); }
    template <typename U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

} // namespace engine
