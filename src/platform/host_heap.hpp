// Memory that the library hands over to the host for good. It comes from an
// allocator that every host can reach whatever C runtime it was built with:
// the process heap on Windows (release with HeapFree(GetProcessHeap(), 0, p)),
// malloc elsewhere (release with free).
#pragma once

#include <cstddef>

namespace velacore::platform {

// Uninitialised storage of the given size, or nullptr when there is none.
void* allocateForHost(std::size_t size) noexcept;

} // namespace velacore::platform
