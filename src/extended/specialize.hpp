// The x87's rules for NaNs and for integers out of range, in one place (as
// SoftFloat keeps its target's rules in specialize.h): which NaN an invalid
// operation makes, which NaN an operation with a NaN operand gives, how a NaN
// moves between double and extended, and what a conversion to an integer gives
// when the value does not fit. See extended.hpp for the arithmetic as a whole.
#pragma once

#include "extended/format.hpp"
#include "extended/value.hpp"

#include <cstdint>

namespace velacore::extended {

// Bit 62 of a NaN's significand: set in a quiet NaN.
inline constexpr std::uint64_t kQuietBit = 0x4000'0000'0000'0000u;

// The x87's and SSE's default NaN for invalid operations (the "indefinite").
constexpr Extended defaultNan() {
    return {Kind::nan, true, 0, kIntegerBit | kQuietBit};
}

constexpr Extended quietNan(Extended nan) {
    nan.significand |= kQuietBit;
    return nan;
}

// The result of an operation of which a or b (or both) is a NaN: the first NaN
// operand, made quiet. When both are NaNs the x87 would take the one with the
// larger significand; no result of the library depends on which, as the only
// place two NaNs can meet is RoundOffDouble's product, which the truncation
// then turns into the integer indefinite.
constexpr Extended propagateNan(Extended a, Extended b) {
    return quietNan(a.kind == Kind::nan ? a : b);
}

// A double NaN as extended: the fraction moves up below bit 63, so the quiet
// bit lands on bit 62. A signalling NaN stays one here; every operation and the
// conversion back to double make it quiet, as the x87 does when it loads one.
constexpr Extended nanFromDouble(bool negative, std::uint64_t fraction) {
    return {Kind::nan, negative, 0, kIntegerBit | (fraction << 11)};
}

// An extended NaN as a double: quiet, with the top of the payload that fits.
constexpr std::uint64_t nanToDoubleBits(Extended nan) {
    const std::uint64_t sign = nan.negative ? kDoubleSign : 0;
    return sign | kDoubleExponent | (1ull << 51) | ((nan.significand >> 11) & kDoubleFraction);
}

// What the x87 stores for a NaN, an infinity or a value outside the range of a
// 64-bit integer: -2^63 (the "integer indefinite").
inline constexpr std::int64_t kInt64Indefinite = INT64_MIN;

} // namespace velacore::extended
