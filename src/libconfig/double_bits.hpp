// IEEE comparisons of doubles on their bit patterns: false when either is a
// NaN, and -0 equals +0. No floating-point instruction, so neither DAZ nor an
// unmasked invalid-operation exception of the caller can reach them.
#pragma once

#include <bit>
#include <cstdint>

namespace velacore {

inline constexpr std::uint64_t kDoubleSignBit = 0x8000'0000'0000'0000u;
inline constexpr std::uint64_t kDoubleExponentBits = 0x7FF0'0000'0000'0000u;

constexpr bool isNanDoubleBits(std::uint64_t bits) {
    return (bits & ~kDoubleSignBit) > kDoubleExponentBits;
}

// Maps a non-NaN double to an unsigned key in the order of its value.
constexpr std::uint64_t doubleOrderKey(std::uint64_t bits) {
    if ((bits & ~kDoubleSignBit) == 0)
        return kDoubleSignBit;
    return (bits & kDoubleSignBit) != 0 ? ~bits : bits | kDoubleSignBit;
}

constexpr bool doubleGreater(double a, double b) {
    const auto aBits = std::bit_cast<std::uint64_t>(a), bBits = std::bit_cast<std::uint64_t>(b);
    return !isNanDoubleBits(aBits) && !isNanDoubleBits(bBits) &&
           doubleOrderKey(aBits) > doubleOrderKey(bBits);
}

constexpr bool doubleGreaterEqual(double a, double b) {
    const auto aBits = std::bit_cast<std::uint64_t>(a), bBits = std::bit_cast<std::uint64_t>(b);
    return !isNanDoubleBits(aBits) && !isNanDoubleBits(bBits) &&
           doubleOrderKey(aBits) >= doubleOrderKey(bBits);
}

} // namespace velacore
