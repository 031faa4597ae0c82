// Per-thread texts on Windows: one fiber-local slot whose value is a block of
// the process heap. The C++ thread_local of a statically linked runtime takes
// a TLS index that an unload never gives back, so the library keeps its own
// slot: the system frees a thread's block through the slot's callback when
// the thread ends, and every block still held when the slot itself is freed
// at unload.
#include "platform/thread_texts.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

namespace velacore::platform {
namespace {

// FLS_OUT_OF_INDEXES until the first text is asked for.
std::atomic<DWORD> gSlot{FLS_OUT_OF_INDEXES};

void NTAPI freeThreadTexts(void* block) {
    if (block != nullptr)
        HeapFree(GetProcessHeap(), 0, block);
}

// The slot, made on first use. Threads racing to make it each allocate one;
// the first to publish wins and the others give theirs back.
DWORD slot() noexcept {
    DWORD current = gSlot.load(std::memory_order_acquire);
    if (current != FLS_OUT_OF_INDEXES)
        return current;
    const DWORD fresh = FlsAlloc(freeThreadTexts);
    if (fresh == FLS_OUT_OF_INDEXES)
        return FLS_OUT_OF_INDEXES;
    if (gSlot.compare_exchange_strong(current, fresh, std::memory_order_acq_rel))
        return fresh;
    FlsFree(fresh);
    return current;
}

} // namespace

ThreadTexts* threadTexts() noexcept {
    const DWORD index = slot();
    if (index == FLS_OUT_OF_INDEXES)
        return nullptr;
    if (void* block = FlsGetValue(index))
        return static_cast<ThreadTexts*>(block);
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ThreadTexts));
    if (block == nullptr)
        return nullptr;
    if (!FlsSetValue(index, block)) {
        freeThreadTexts(block);
        return nullptr;
    }
    return static_cast<ThreadTexts*>(block);
}

void releaseThreadTexts() noexcept {
    const DWORD index = gSlot.exchange(FLS_OUT_OF_INDEXES, std::memory_order_acq_rel);
    // Freeing the slot runs the callback for every thread's block.
    if (index != FLS_OUT_OF_INDEXES)
        FlsFree(index);
}

} // namespace velacore::platform
