// The library's entry routine, kept apart from DllMain so that every platform
// can run and test the same logic.
#pragma once

#include <cstdint>

namespace velacore {

// Load reasons as the loader passes them.
inline constexpr std::uint32_t kProcessDetach = 0;
inline constexpr std::uint32_t kProcessAttach = 1;
inline constexpr std::uint32_t kThreadAttach = 2;
inline constexpr std::uint32_t kThreadDetach = 3;

// Accepts every load reason: the library keeps no per-process or per-thread
// data that would need setting up or tearing down here.
std::int32_t entryRoutine(void* module, std::uint32_t reason, void* reserved) noexcept;

} // namespace velacore
