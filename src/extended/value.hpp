// The unpacked value that the exact extended arithmetic works on (see
// extended.hpp), and its plain constructors.
#pragma once

#include <cstdint>

namespace velacore::extended {

enum class Kind : std::uint8_t { zero, finite, infinite, nan };

// Bit 63 of a significand: set in every finite value and every NaN (the x87's
// explicit integer bit).
inline constexpr std::uint64_t kIntegerBit = 0x8000'0000'0000'0000u;

// An unpacked value. For finite values, value = significand * 2^exponent with
// bit 63 of the significand set: results are kept normalised, also the
// extended-subnormal ones that only operands far outside the double range can
// give (they are rounded at the subnormal position all the same). For NaN,
// the significand holds the payload as the x87 does: bit 63 set, bit 62 the
// quiet bit.
struct Extended {
    Kind kind = Kind::zero;
    bool negative = false;
    std::int32_t exponent = 0;
    std::uint64_t significand = 0;

    friend constexpr bool operator==(const Extended&, const Extended&) = default;
};

constexpr Extended makeZero(bool negative) {
    return {Kind::zero, negative, 0, 0};
}

constexpr Extended makeInfinity(bool negative) {
    return {Kind::infinite, negative, 0, 0};
}

// A finite extended value significand * 2^exponent, significand with bit 63 set.
constexpr Extended makeFinite(bool negative, std::uint64_t significand, std::int32_t exponent) {
    return {Kind::finite, negative, exponent, significand};
}

constexpr Extended negate(Extended value) {
    value.negative = !value.negative;
    return value;
}

} // namespace velacore::extended
