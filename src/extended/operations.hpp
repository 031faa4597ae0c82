// The operations of the exact extended arithmetic (see extended.hpp): sum,
// product and quotient of two values, each rounded once. Each starts with the
// same prologue: unless both operands are finite, specialResult gives the
// result, for NaNs, zeros and infinities alike.
#pragma once

#include "extended/conversions.hpp"
#include "extended/format.hpp"
#include "extended/rounding.hpp"
#include "extended/specialize.hpp"
#include "extended/uint128.hpp"
#include "extended/value.hpp"

#include <cstdint>

namespace velacore::extended {

enum class Operation : std::uint8_t { add, multiply, divide };

// A quotient's special cases are those of the product with the divisor's
// reciprocal, whose kind swaps zero and infinity.
constexpr Kind reciprocalKind(Kind kind) {
    switch (kind) {
    case Kind::zero: return Kind::infinite;
    case Kind::infinite: return Kind::zero;
    default: return kind;
    }
}

constexpr bool bothFinite(Extended a, Extended b) {
    return a.kind == Kind::finite && b.kind == Kind::finite;
}

// The result of `operation` when a or b is a NaN, an infinity or a zero (not
// both finite). Invalid operations (infinity - infinity, 0 * infinity, 0 / 0,
// infinity / infinity) give the default NaN. For a sum, the operands must
// already be values of the format it is rounded to, so that a zero leaves the
// other one as it is.
constexpr Extended specialResult(Operation operation, Extended a, Extended b) {
    if (a.kind == Kind::nan || b.kind == Kind::nan)
        return propagateNan(a, b);
    if (operation == Operation::add) {
        if (a.kind == Kind::infinite)
            return b.kind == Kind::infinite && b.negative != a.negative ? defaultNan() : a;
        if (b.kind == Kind::infinite)
            return b;
        if (a.kind == Kind::zero && b.kind == Kind::zero)
            return makeZero(a.negative && b.negative);
        return a.kind == Kind::zero ? b : a;
    }
    const bool negative = a.negative != b.negative;
    const Kind bKind = operation == Operation::divide ? reciprocalKind(b.kind) : b.kind;
    if (a.kind == Kind::infinite || bKind == Kind::infinite) {
        if (a.kind == Kind::zero || bKind == Kind::zero)
            return defaultNan();
        return makeInfinity(negative);
    }
    return makeZero(negative);
}

// The sum rounded once to `format`.
constexpr Extended addRounded(Extended a, Extended b, Format format) {
    if (!bothFinite(a, b))
        return specialResult(Operation::add, a, b);

    // Operands normalised to bit 63; place them at bits 62..125 of 128, so that
    // a carry has room and a far smaller operand only leaves a sticky bit.
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        const Extended larger = b;
        b = a;
        a = larger;
    }
    const std::int64_t distance = static_cast<std::int64_t>(a.exponent) - b.exponent;
    const UInt128 big{a.significand >> 2, a.significand << 62};
    const UInt128 placed{b.significand >> 2, b.significand << 62};
    const int count = distance >= 128 ? 128 : static_cast<int>(distance);
    const UInt128 small = shiftRight128(placed, count);
    const bool lost = anyBitBelow128(placed, count);
    const std::int64_t exponent = static_cast<std::int64_t>(a.exponent) - 62;

    if (a.negative == b.negative)
        return roundToFormat(a.negative, add128(big, small), exponent, lost, format);
    // The lost bits make the difference smaller: take one unit off and keep the rest as sticky.
    UInt128 difference = sub128(big, small);
    if (lost)
        difference = sub128(difference, UInt128{0, 1});
    if (isZero128(difference) && !lost)
        return makeZero(false);
    return roundToFormat(a.negative, difference, exponent, lost, format);
}

// The sum rounded once to extended.
constexpr Extended add(Extended a, Extended b) {
    return addRounded(a, b, kExtendedFormat);
}

// The exact sum of two doubles rounded once to double.
constexpr double addDoubles(double a, double b) {
    return toDouble(addRounded(fromDouble(a), fromDouble(b), kDoubleFormat));
}

// The product rounded once to extended.
constexpr Extended multiply(Extended a, Extended b) {
    if (!bothFinite(a, b))
        return specialResult(Operation::multiply, a, b);
    return roundToFormat(a.negative != b.negative, mul64To128(a.significand, b.significand),
                         static_cast<std::int64_t>(a.exponent) + b.exponent, false,
                         kExtendedFormat);
}

// The quotient rounded once to extended.
constexpr Extended divide(Extended a, Extended b) {
    if (!bothFinite(a, b))
        return specialResult(Operation::divide, a, b);

    // Scale the dividend so that the quotient has exactly 64 bits; the round
    // bit is whether the remainder reaches half the divisor. A quotient of two
    // 64-bit significands is never exactly halfway between two 64-bit values,
    // so any non-zero remainder also sets the sticky bit.
    const bool dividendSmaller = a.significand < b.significand;
    const std::uint64_t high = dividendSmaller ? a.significand : a.significand >> 1;
    const std::uint64_t low = dividendSmaller ? 0 : a.significand << 63;
    const auto [quotient, remainder] = div128By64(high, low, b.significand);
    const bool halfOrMore = remainder >= b.significand - remainder; // remainder < divisor
    const UInt128 magnitude{quotient >> 62,
                            (quotient << 2) | (halfOrMore ? 2u : 0u) | (remainder != 0 ? 1u : 0u)};
    const std::int64_t exponent =
        static_cast<std::int64_t>(a.exponent) - b.exponent - (dividendSmaller ? 64 : 63) - 2;
    return roundToFormat(a.negative != b.negative, magnitude, exponent, false, kExtendedFormat);
}

} // namespace velacore::extended
