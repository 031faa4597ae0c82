// Host-owned memory on POSIX systems: malloc, released by the host with free.
#include "platform/host_heap.hpp"

#include <cstdlib>

namespace velacore::platform {

void* allocateForHost(std::size_t size) noexcept {
    return std::malloc(size);
}

} // namespace velacore::platform
