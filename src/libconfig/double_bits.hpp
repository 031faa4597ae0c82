// IEEE comparisons of doubles on their bit patterns: false when either is a
// NaN, and -0 equals +0. No floating-point instruction, so neither DAZ nor an
// unmasked invalid-operation exception of the caller can reach them.
#pragma once

#include <bit>
#include <cstdint>

namespace velacore::double_bits {

inline constexpr std::uint64_t kSign = 0x8000'0000'0000'0000u;
inline constexpr std::uint64_t kExponent = 0x7FF0'0000'0000'0000u;

constexpr bool isNanBits(std::uint64_t bits) {
    return (bits & ~kSign) > kExponent;
}

// Maps a non-NaN double to an unsigned key in the order of its value.
constexpr std::uint64_t orderKey(std::uint64_t bits) {
    if ((bits & ~kSign) == 0)
        return kSign;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

constexpr bool greater(double a, double b) {
    const auto aBits = std::bit_cast<std::uint64_t>(a), bBits = std::bit_cast<std::uint64_t>(b);
    return !isNanBits(aBits) && !isNanBits(bBits) && orderKey(aBits) > orderKey(bBits);
}

constexpr bool greaterEqual(double a, double b) {
    const auto aBits = std::bit_cast<std::uint64_t>(a), bBits = std::bit_cast<std::uint64_t>(b);
    return !isNanBits(aBits) && !isNanBits(bBits) && orderKey(aBits) >= orderKey(bBits);
}

} // namespace velacore::double_bits
