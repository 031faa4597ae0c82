// The CRC-16 of the parameter blocks (polynomial 0x755B, most significant bit
// first, no reflection, no final XOR) one bit at a time, without a table: the
// reference the library's table-driven form must match, written apart from
// the library's code. Also the bit-at-a-time peer of the CRC benchmark.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velacore::test {

inline constexpr std::uint32_t kCrc16ReferencePolynomial = 0x755B;

constexpr std::uint16_t crc16Bitwise(std::uint16_t start, const std::uint8_t* data,
                                     std::size_t length) noexcept {
    std::uint32_t reg = start;
    for (std::size_t i = 0; i < length; ++i) {
        reg ^= static_cast<std::uint32_t>(data[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x8000u) ? ((reg << 1) ^ kCrc16ReferencePolynomial) : (reg << 1);
        reg &= 0xFFFFu;
    }
    return static_cast<std::uint16_t>(reg);
}

} // namespace velacore::test
