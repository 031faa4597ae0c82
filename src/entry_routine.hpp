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

// Accepts every load reason and returns 1. The one piece of work is at an
// unload while the process goes on (process detach, reserved null): the
// per-thread texts handed to the host are given back. It never touches the
// CRC-16 table.
std::int32_t entryRoutine(void* module, std::uint32_t reason, void* reserved) noexcept;

} // namespace velacore
