// The CRC-16 with polynomial 0x755B one bit at a time, most significant bit
// first, without the library's table: the reference the fuzz targets compare
// against.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velacore::fuzz {

inline std::uint16_t bitwiseCrc16(std::uint16_t value, const std::uint8_t* data,
                                  std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        value ^= static_cast<std::uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = (value & 0x8000u) != 0;
            value = static_cast<std::uint16_t>(value << 1);
            if (top) {
                value ^= 0x755Bu;
            }
        }
    }
    return value;
}

} // namespace velacore::fuzz
