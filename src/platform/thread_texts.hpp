// Per-thread storage of the texts the library hands back to the host: a call
// on one thread never changes the text another thread holds.
#pragma once

#include <cstddef>

namespace velacore::platform {

inline constexpr std::size_t kMacAddressTextSize = 18; // "XX-XX-XX-XX-XX-XX" and its zero
inline constexpr std::size_t kFileSystemNameSize = 10; // the volume query's name buffer

struct ThreadTexts {
    char macAddress[kMacAddressTextSize];
    char fileSystemName[kFileSystemNameSize];
};

// The calling thread's texts, zero-filled when first made. Null when the
// storage cannot be had (no per-thread slot or no memory left).
ThreadTexts* threadTexts() noexcept;

// Gives back the texts of every thread; called when the library is unloaded
// while the process goes on. A later threadTexts() starts afresh.
void releaseThreadTexts() noexcept;

} // namespace velacore::platform
