// Conversions of the exact extended arithmetic (see extended.hpp): double to
// extended (exact) and back (rounded once), a 64-bit integer to extended
// (exact), and extended to a 64-bit integer, truncated as the x87 stores it.
#pragma once

#include "extended/format.hpp"
#include "extended/rounding.hpp"
#include "extended/specialize.hpp"
#include "extended/uint128.hpp"
#include "extended/value.hpp"

#include <bit>
#include <cstdint>

namespace velacore::extended {

constexpr Extended fromDoubleBits(std::uint64_t bits) {
    const bool negative = (bits & kDoubleSign) != 0;
    const std::uint64_t fraction = bits & kDoubleFraction;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FFu);
    if (biased == 0x7FF) {
        if (fraction == 0)
            return makeInfinity(negative);
        return nanFromDouble(negative, fraction);
    }
    if (biased == 0) {
        if (fraction == 0)
            return makeZero(negative);
        const int normalise = std::countl_zero(fraction);
        return {Kind::finite, negative, -1074 - normalise, fraction << normalise};
    }
    return {Kind::finite, negative, biased - 1075 - 11, (fraction | (1ull << 52)) << 11};
}

// The value rounded once to double, as bits.
constexpr std::uint64_t toDoubleBits(Extended value) {
    const std::uint64_t sign = value.negative ? kDoubleSign : 0;
    switch (value.kind) {
    case Kind::zero: return sign;
    case Kind::infinite: return sign | kDoubleExponent;
    case Kind::nan: return nanToDoubleBits(value);
    case Kind::finite: break;
    }
    const Extended rounded = roundToFormat(value.negative, UInt128{0, value.significand},
                                           value.exponent, false, kDoubleFormat);
    if (rounded.kind != Kind::finite)
        return toDoubleBits(rounded);
    // The rounded significand has at most 53 bits, from bit 63 down.
    const std::uint64_t significand = rounded.significand >> 11;
    const std::int64_t unit = static_cast<std::int64_t>(rounded.exponent) + 11;
    if (unit < -1074)
        return sign | (significand >> (-1074 - unit)); // subnormal
    const auto biased = static_cast<std::uint64_t>(unit + 1075);
    return sign | (biased << 52) | (significand & kDoubleFraction);
}

constexpr Extended fromDouble(double value) {
    return fromDoubleBits(std::bit_cast<std::uint64_t>(value));
}

constexpr double toDouble(Extended value) {
    return std::bit_cast<double>(toDoubleBits(value));
}

constexpr Extended fromInt64(std::int64_t value) {
    if (value == 0)
        return makeZero(false);
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int normalise = std::countl_zero(magnitude);
    return {Kind::finite, negative, -normalise, magnitude << normalise};
}

// Truncated toward zero as the x87 stores a 64-bit integer: a NaN, an infinity
// or a value outside -2^63 .. 2^63 - 1 gives the integer indefinite, -2^63.
constexpr std::int64_t truncateToInt64(Extended value) {
    if (value.kind == Kind::zero)
        return 0;
    if (value.kind != Kind::finite)
        return kInt64Indefinite;
    std::uint64_t magnitude = 0;
    if (value.exponent >= 0) {
        if (value.exponent >= 64)
            return kInt64Indefinite;
        if (value.significand > (UINT64_MAX >> value.exponent))
            return kInt64Indefinite;
        magnitude = value.significand << value.exponent;
    } else if (value.exponent > -64) {
        magnitude = value.significand >> -value.exponent;
    }
    if (magnitude >= 1ull << 63)
        return kInt64Indefinite; // -2^63 itself is the same value
    const auto whole = static_cast<std::int64_t>(magnitude);
    return value.negative ? -whole : whole;
}

} // namespace velacore::extended
