// Host-owned memory on Windows: the process heap, which the host can release
// with HeapFree whatever C runtime it uses.
#include "platform/host_heap.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace velacore::platform {

void* allocateForHost(std::size_t size) noexcept {
    // Flags 0: no exception on failure, just a null pointer.
    return HeapAlloc(GetProcessHeap(), 0, size);
}

} // namespace velacore::platform
