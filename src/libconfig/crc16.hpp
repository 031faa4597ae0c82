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

// The same CRC one bit at a time, without the table: the reference the
// table-driven form must match.
constexpr std::uint16_t crc16Bitwise(std::uint16_t start, const std::uint8_t* data,
                                     std::size_t length) noexcept {
    std::uint32_t reg = start;
    for (std::size_t i = 0; i < length; ++i) {
        reg ^= static_cast<std::uint32_t>(data[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x8000u) ? ((reg << 1) ^ kCrc16Polynomial) : (reg << 1);
        reg &= 0xFFFFu;
    }
    return static_cast<std::uint16_t>(reg);
}

} // namespace velacore
