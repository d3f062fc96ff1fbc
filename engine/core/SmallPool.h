#pragma once

#include <cstddef>

namespace engine {

// Memory for scene objects and components. A board builds and tears down thousands of them at once, which the
// general allocator serves slowly (freed blocks of these sizes are merged and split again on every board); here
// freed blocks go to a free list per size and are reused as they are. Blocks are never handed back, so the pool
// holds the largest tree built so far. Sanitizer builds use the general allocator, so use after free is still
// caught there.
class SmallPool {
public:
    static void* Allocate(size_t size);
    static void Free(void* block, size_t size) noexcept;
};

} // namespace engine
