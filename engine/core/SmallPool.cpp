#include "engine/core/SmallPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_OFF 1
#endif
#endif

namespace engine {

namespace {
constexpr size_t kGrain = 16;
constexpr size_t kLargest = 512;
constexpr size_t kClasses = kLargest / kGrain;
constexpr size_t kSlab = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Free lists are per thread (objects are made and destroyed on the main thread; a block freed elsewhere simply
// joins that thread's list). Slabs are shared and never released, so a block stays valid wherever it is reused.
struct ThreadLists {
    FreeBlock* heads[kClasses] = {};
};

thread_local ThreadLists t_Lists;

std::mutex g_SlabMutex;

void Refill(size_t cls)
{
    const size_t size = (cls + 1) * kGrain;
    char* slab = nullptr;
    {
        std::lock_guard lock(g_SlabMutex);
        slab = static_cast<char*>(std::malloc(kSlab));
    }
    if (!slab)
        throw std::bad_alloc();
    FreeBlock*& head = t_Lists.heads[cls];
    for (size_t offset = 0; offset + size <= kSlab; offset += size) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + offset);
        block->next = head;
        head = block;
    }
}
} // namespace

void* SmallPool::Allocate(size_t size)
{
#ifndef ENGINE_POOL_OFF
    if (size > 0 && size <= kLargest) {
        const size_t cls = (size - 1) / kGrain;
        FreeBlock*& head = t_Lists.heads[cls];
        if (!head)
            Refill(cls);
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
#endif
    return ::operator new(size);
}

void SmallPool::Free(void* block, size_t size) noexcept
{
    if (!block)
        return;
#ifndef ENGINE_POOL_OFF
    if (size > 0 && size <= kLargest) {
        auto* free = static_cast<FreeBlock*>(block);
        FreeBlock*& head = t_Lists.heads[(size - 1) / kGrain];
        free->next = head;
        head = free;
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace engine
