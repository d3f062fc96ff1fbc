#include "engine/core/SmallPool.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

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

size_t ClassOf(size_t size) { return (size - 1) / kGrain; }
size_t SizeOf(size_t cls) { return (cls + 1) * kGrain; }

// The owner thread (claimed by the engine on the main thread, which makes and destroys scene objects; otherwise the
// first to allocate) works on its own free lists without locking. Blocks freed on other threads (a handle's liveness
// flag let go of by a callback there) wait in a locked list, which the owner takes when it runs short and other
// threads allocate from before asking the general allocator. Blocks never go back to the general allocator.
std::atomic<std::thread::id> g_Owner{};
FreeBlock* g_Lists[kClasses] = {};
std::mutex g_RemoteMutex;
FreeBlock* g_Remote[kClasses] = {};

bool IsOwner()
{
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id owner = g_Owner.load(std::memory_order_relaxed);
    if (owner == std::thread::id{} &&
        g_Owner.compare_exchange_strong(owner, self, std::memory_order_relaxed))
        return true;
    return owner == self;
}

void Refill(size_t cls)
{
    {
        std::lock_guard lock(g_RemoteMutex);
        if (g_Remote[cls]) {
            g_Lists[cls] = std::exchange(g_Remote[cls], nullptr);
            return;
        }
    }
    char* slab = static_cast<char*>(std::malloc(kSlab));
    if (!slab)
        throw std::bad_alloc();
    const size_t size = SizeOf(cls);
    for (size_t offset = 0; offset + size <= kSlab; offset += size) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + offset);
        block->next = g_Lists[cls];
        g_Lists[cls] = block;
    }
}
} // namespace

void* SmallPool::Allocate(size_t size)
{
    if (size > 0 && size <= kLargest) {
        const size_t cls = ClassOf(size);
        // Another thread gets a block of the full class size, so the pool can take it back whoever frees it.
        if (!IsOwner()) {
            {
                std::lock_guard lock(g_RemoteMutex);
                if (FreeBlock* block = g_Remote[cls]) {
                    g_Remote[cls] = block->next;
                    return block;
                }
            }
            return ::operator new(SizeOf(cls));
        }
        if (!g_Lists[cls])
            Refill(cls);
        FreeBlock* block = g_Lists[cls];
        g_Lists[cls] = block->next;
        return block;
    }
    return ::operator new(size);
}

void SmallPool::ClaimForThisThread() noexcept
{
    // The previous owner's free lists stay valid blocks; the new owner goes on with them.
    g_Owner.exchange(std::this_thread::get_id(), std::memory_order_acq_rel);
}

bool SmallPool::IsOwnedByThisThread() noexcept
{
    return g_Owner.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void SmallPool::Free(void* block, size_t size) noexcept
{
    if (!block)
        return;
    if (size > 0 && size <= kLargest) {
        auto* freed = static_cast<FreeBlock*>(block);
        const size_t cls = ClassOf(size);
        if (IsOwner()) {
            freed->next = g_Lists[cls];
            g_Lists[cls] = freed;
        } else {
            std::lock_guard lock(g_RemoteMutex);
            freed->next = g_Remote[cls];
            g_Remote[cls] = freed;
        }
        return;
    }
    ::operator delete(block);
}

#ifdef ENGINE_POOL_OFF
void* SmallPool::AllocateScene(size_t size) { return ::operator new(size); }
void SmallPool::FreeScene(void* block, size_t) noexcept { ::operator delete(block); }
#else
void* SmallPool::AllocateScene(size_t size) { return Allocate(size); }
void SmallPool::FreeScene(void* block, size_t size) noexcept { Free(block, size); }
#endif

} // namespace engine
