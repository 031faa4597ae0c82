// Internals of the CRC-16 (polynomial 0x755B, most significant bit first, no
// reflection, no final XOR), shared by the parameter-block check and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velacore {

inline constexpr std::uint32_t kCrc16Polynomial = 0x755B;
inline constexpr std::size_t kCrc16TableSize = 256;

// Entry of the process-wide table as init_crc16_table left it (0 before the
// first fill). Upper bits are kept as the construction produced them.
std::uint32_t crc16TableEntry(std::uint8_t index) noexcept;

} // namespace velacore
