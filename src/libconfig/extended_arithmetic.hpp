// Exact IEEE 754 arithmetic on integers: the double-extended format (64-bit
// significand, as the x87 holds it) and double, rounded to nearest with ties to
// even.
//
// The zone and beam functions must give the same bits on every host. Hardware
// extended arithmetic cannot promise that: a Windows caller may run the x87 at
// 53- or 24-bit precision, MSVC and ARM64 have no 80-bit long double, and SSE
// results follow the caller's MXCSR rounding mode and FTZ/DAZ. Everything here
// is integer work on the significands, so no floating-point instruction runs,
// no floating-point exception can be raised, and the caller's floating-point
// state cannot reach the result. Only 64-bit integers are used (no __int128):
// the same code serves 32-bit targets.
//
// All functions are constexpr, so tables of constants can be formed at compile
// time by the very steps that run at run time.
#pragma once

#include <bit>
#include <cstdint>

namespace velacore::extended {

enum class Kind : std::uint8_t { zero, finite, infinite, nan };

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

namespace detail {

inline constexpr std::uint64_t kSignBit = 0x8000'0000'0000'0000u;
inline constexpr std::uint64_t kQuietBit = 0x4000'0000'0000'0000u;
inline constexpr std::uint64_t kDoubleFraction = 0x000F'FFFF'FFFF'FFFFu;
inline constexpr std::uint64_t kDoubleExponent = 0x7FF0'0000'0000'0000u;

// 128-bit unsigned integer in two 64-bit limbs.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

constexpr bool isZero(U128 a) {
    return (a.hi | a.lo) == 0;
}

constexpr int bitWidth(std::uint64_t a) {
    return static_cast<int>(std::bit_width(a));
}
constexpr int bitWidth(U128 a) {
    return a.hi != 0 ? 64 + bitWidth(a.hi) : bitWidth(a.lo);
}

constexpr U128 shiftLeft(U128 a, int count) {
    if (count == 0)
        return a;
    if (count >= 128)
        return {};
    if (count >= 64)
        return {a.lo << (count - 64), 0};
    return {(a.hi << count) | (a.lo >> (64 - count)), a.lo << count};
}

constexpr U128 shiftRight(U128 a, int count) {
    if (count == 0)
        return a;
    if (count >= 128)
        return {};
    if (count >= 64)
        return {0, a.hi >> (count - 64)};
    return {a.hi >> count, (a.lo >> count) | (a.hi << (64 - count))};
}

// True when any of the lowest `count` bits is set.
constexpr bool anyBelow(U128 a, int count) {
    if (count <= 0)
        return false;
    if (count >= 128)
        return !isZero(a);
    if (count >= 64) {
        const int highBits = count - 64;
        return a.lo != 0 || (highBits != 0 && (a.hi << (64 - highBits)) != 0);
    }
    return (a.lo << (64 - count)) != 0;
}

constexpr bool bitAt(U128 a, int index) {
    return index >= 64 ? ((a.hi >> (index - 64)) & 1u) != 0 : ((a.lo >> index) & 1u) != 0;
}

constexpr U128 add(U128 a, U128 b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

// a - b for a >= b.
constexpr U128 subtract(U128 a, U128 b) {
    return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
}

constexpr bool less(U128 a, U128 b) {
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

// Full 64 x 64 -> 128-bit product from 32-bit halves.
constexpr U128 multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLo = a & 0xFFFF'FFFFu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFF'FFFFu, bHi = b >> 32;
    const std::uint64_t loLo = aLo * bLo;
    const std::uint64_t hiLo = aHi * bLo;
    const std::uint64_t loHi = aLo * bHi;
    const std::uint64_t hiHi = aHi * bHi;
    const std::uint64_t middle = (loLo >> 32) + (hiLo & 0xFFFF'FFFFu) + loHi;
    return {hiHi + (hiLo >> 32) + (middle >> 32), (middle << 32) | (loLo & 0xFFFF'FFFFu)};
}

struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor for a divisor with bit 63 set and high <
// divisor, so that the quotient fits 64 bits: long division in base 2^32 with
// two-digit trial quotients, corrected at most twice each (Knuth's algorithm D).
constexpr QuotientRemainder divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    constexpr std::uint64_t base = 1ull << 32;
    const std::uint64_t divisorHi = divisor >> 32;
    const std::uint64_t divisorLo = divisor & 0xFFFF'FFFFu;
    const std::uint64_t lowHi = low >> 32;
    const std::uint64_t lowLo = low & 0xFFFF'FFFFu;

    std::uint64_t digit1 = high / divisorHi;
    std::uint64_t rest = high - digit1 * divisorHi;
    while (digit1 >= base || digit1 * divisorLo > ((rest << 32) | lowHi)) {
        --digit1;
        rest += divisorHi;
        if (rest >= base)
            break;
    }
    const std::uint64_t partial = (high << 32) + lowHi - digit1 * divisor; // mod 2^64, exact

    std::uint64_t digit0 = partial / divisorHi;
    rest = partial - digit0 * divisorHi;
    while (digit0 >= base || digit0 * divisorLo > ((rest << 32) | lowLo)) {
        --digit0;
        rest += divisorHi;
        if (rest >= base)
            break;
    }
    const std::uint64_t remainder = (partial << 32) + lowLo - digit0 * divisor;
    return {(digit1 << 32) + digit0, remainder};
}

// A binary floating-point format: significand bits, the exponent of the
// smallest subnormal's unit, and the power of two that overflows.
struct Format {
    int precision;
    std::int32_t minUnitExponent;
    std::int32_t overflowExponent;
};

inline constexpr Format kExtendedFormat{64, -16445, 16384};
inline constexpr Format kDoubleFormat{53, -1074, 1024};

constexpr Extended zero(bool negative) {
    return {Kind::zero, negative, 0, 0};
}
constexpr Extended infinity(bool negative) {
    return {Kind::infinite, negative, 0, 0};
}
// The x87's and SSE's default NaN for invalid operations (the "indefinite").
constexpr Extended defaultNan() {
    return {Kind::nan, true, 0, kSignBit | kQuietBit};
}
constexpr Extended quieted(Extended nan) {
    nan.significand |= kQuietBit;
    return nan;
}

// Rounds magnitude * 2^exponent (plus a non-zero amount below its lowest bit
// when `sticky`) to `format`, to nearest with ties to even. With `sticky`, the
// magnitude must carry more bits than the precision, so that the round bit is
// one of them.
constexpr Extended round(bool negative, U128 magnitude, std::int64_t exponent, bool sticky,
                         Format format) {
    if (isZero(magnitude) && !sticky)
        return zero(negative);
    const std::int64_t top = bitWidth(magnitude) - 1 + exponent;
    std::int64_t unit = top - (format.precision - 1);
    if (unit < format.minUnitExponent)
        unit = format.minUnitExponent;
    const std::int64_t shift = unit - exponent;

    std::uint64_t kept = 0;
    bool roundBit = false;
    bool below = sticky;
    if (shift <= 0) {
        kept = shiftLeft(magnitude, static_cast<int>(-shift)).lo;
    } else if (shift > 128) {
        below = true;
    } else {
        const int count = static_cast<int>(shift);
        kept = shiftRight(magnitude, count).lo;
        roundBit = bitAt(magnitude, count - 1);
        below = below || anyBelow(magnitude, count - 1);
    }
    if (roundBit && (below || (kept & 1u) != 0)) {
        const std::uint64_t full = format.precision == 64 ? 0 : (1ull << format.precision);
        ++kept;
        if (kept == full) { // carried out of the significand (0 after a 64-bit wrap)
            kept = 1ull << (format.precision - 1);
            ++unit;
        }
    }
    if (kept == 0)
        return zero(negative);
    if (bitWidth(kept) - 1 + unit >= format.overflowExponent)
        return infinity(negative);
    const int normalise = static_cast<int>(std::countl_zero(kept));
    return {Kind::finite, negative, static_cast<std::int32_t>(unit - normalise), kept << normalise};
}

constexpr Extended add(Extended a, Extended b, Format format) {
    if (a.kind == Kind::nan)
        return quieted(a);
    if (b.kind == Kind::nan)
        return quieted(b);
    if (a.kind == Kind::infinite) {
        if (b.kind == Kind::infinite && b.negative != a.negative)
            return defaultNan();
        return a;
    }
    if (b.kind == Kind::infinite)
        return b;
    if (a.kind == Kind::zero && b.kind == Kind::zero)
        return zero(a.negative && b.negative);
    // The operands are already values of the format, so a zero leaves the other one as is.
    if (a.kind == Kind::zero)
        return b;
    if (b.kind == Kind::zero)
        return a;

    // Operands normalised to bit 63; place them at bits 62..125 of 128, so that
    // a carry has room and a far smaller operand only leaves a sticky bit.
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        const Extended larger = b;
        b = a;
        a = larger;
    }
    const std::int64_t distance = static_cast<std::int64_t>(a.exponent) - b.exponent;
    const U128 big{a.significand >> 2, a.significand << 62};
    const U128 placed{b.significand >> 2, b.significand << 62};
    const int count = distance >= 128 ? 128 : static_cast<int>(distance);
    const U128 small = shiftRight(placed, count);
    const bool lost = anyBelow(placed, count);
    const std::int64_t exponent = static_cast<std::int64_t>(a.exponent) - 62;

    if (a.negative == b.negative)
        return round(a.negative, add(big, small), exponent, lost, format);
    // The lost bits make the difference smaller: take one unit off and keep the rest as sticky.
    U128 difference = subtract(big, small);
    if (lost)
        difference = subtract(difference, U128{0, 1});
    if (isZero(difference) && !lost)
        return zero(false);
    return round(a.negative, difference, exponent, lost, format);
}

constexpr Extended fromDoubleBits(std::uint64_t bits) {
    const bool negative = (bits & kSignBit) != 0;
    const std::uint64_t fraction = bits & kDoubleFraction;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FFu);
    if (biased == 0x7FF) {
        if (fraction == 0)
            return infinity(negative);
        return {Kind::nan, negative, 0, kSignBit | (fraction << 11)};
    }
    if (biased == 0) {
        if (fraction == 0)
            return zero(negative);
        const int normalise = std::countl_zero(fraction);
        return {Kind::finite, negative, -1074 - normalise, fraction << normalise};
    }
    return {Kind::finite, negative, biased - 1075 - 11, (fraction | (1ull << 52)) << 11};
}

constexpr std::uint64_t toDoubleBits(Extended value) {
    const std::uint64_t sign = value.negative ? kSignBit : 0;
    switch (value.kind) {
    case Kind::zero: return sign;
    case Kind::infinite: return sign | kDoubleExponent;
    case Kind::nan:
        return sign | kDoubleExponent | (1ull << 51) |
               ((value.significand >> 11) & kDoubleFraction);
    case Kind::finite: break;
    }
    const Extended rounded =
        round(value.negative, U128{0, value.significand}, value.exponent, false, kDoubleFormat);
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

} // namespace detail

constexpr Extended fromDouble(double value) {
    return detail::fromDoubleBits(std::bit_cast<std::uint64_t>(value));
}

constexpr double toDouble(Extended value) {
    return std::bit_cast<double>(detail::toDoubleBits(value));
}

constexpr Extended fromInt64(std::int64_t value) {
    if (value == 0)
        return detail::zero(false);
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int normalise = std::countl_zero(magnitude);
    return {Kind::finite, negative, -normalise, magnitude << normalise};
}

// A finite extended value significand * 2^exponent, significand with bit 63 set.
constexpr Extended makeFinite(bool negative, std::uint64_t significand, std::int32_t exponent) {
    return {Kind::finite, negative, exponent, significand};
}

constexpr Extended negate(Extended value) {
    value.negative = !value.negative;
    return value;
}

// The product rounded once to extended.
constexpr Extended multiply(Extended a, Extended b) {
    using namespace detail;
    if (a.kind == Kind::nan)
        return quieted(a);
    if (b.kind == Kind::nan)
        return quieted(b);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::infinite || b.kind == Kind::infinite) {
        if (a.kind == Kind::zero || b.kind == Kind::zero)
            return defaultNan();
        return infinity(negative);
    }
    if (a.kind == Kind::zero || b.kind == Kind::zero)
        return zero(negative);
    return round(negative, detail::multiply(a.significand, b.significand),
                 static_cast<std::int64_t>(a.exponent) + b.exponent, false, kExtendedFormat);
}

// The quotient rounded once to extended.
constexpr Extended divide(Extended a, Extended b) {
    using namespace detail;
    if (a.kind == Kind::nan)
        return quieted(a);
    if (b.kind == Kind::nan)
        return quieted(b);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::infinite)
        return b.kind == Kind::infinite ? defaultNan() : infinity(negative);
    if (b.kind == Kind::infinite)
        return zero(negative);
    if (b.kind == Kind::zero)
        return a.kind == Kind::zero ? defaultNan() : infinity(negative);
    if (a.kind == Kind::zero)
        return zero(negative);

    // Scale the dividend so that the quotient has exactly 64 bits; the round
    // bit is whether the remainder reaches half the divisor. A quotient of two
    // 64-bit significands is never exactly halfway between two 64-bit values,
    // so any non-zero remainder also sets the sticky bit.
    const bool dividendSmaller = a.significand < b.significand;
    const std::uint64_t high = dividendSmaller ? a.significand : a.significand >> 1;
    const std::uint64_t low = dividendSmaller ? 0 : a.significand << 63;
    const auto [quotient, remainder] = detail::divide(high, low, b.significand);
    const bool halfOrMore = remainder >= b.significand - remainder; // remainder < divisor
    const U128 magnitude{quotient >> 62,
                         (quotient << 2) | (halfOrMore ? 2u : 0u) | (remainder != 0 ? 1u : 0u)};
    const std::int64_t exponent =
        static_cast<std::int64_t>(a.exponent) - b.exponent - (dividendSmaller ? 64 : 63) - 2;
    return round(negative, magnitude, exponent, false, kExtendedFormat);
}

// The sum rounded once to extended.
constexpr Extended add(Extended a, Extended b) {
    return detail::add(a, b, detail::kExtendedFormat);
}

// The exact sum of two doubles rounded once to double.
constexpr double addDoubles(double a, double b) {
    return toDouble(detail::add(fromDouble(a), fromDouble(b), detail::kDoubleFormat));
}

// Truncated toward zero as the x87 stores a 64-bit integer: a NaN, an infinity
// or a value outside -2^63 .. 2^63 - 1 gives -2^63 (the "integer indefinite").
constexpr std::int64_t truncateToInt64(Extended value) {
    constexpr std::int64_t indefinite = INT64_MIN;
    if (value.kind == Kind::zero)
        return 0;
    if (value.kind != Kind::finite)
        return indefinite;
    std::uint64_t magnitude = 0;
    if (value.exponent >= 0) {
        if (value.exponent >= 64)
            return indefinite;
        if (value.significand > (UINT64_MAX >> value.exponent))
            return indefinite;
        magnitude = value.significand << value.exponent;
    } else if (value.exponent > -64) {
        magnitude = value.significand >> -value.exponent;
    }
    if (magnitude >= detail::kSignBit)
        return indefinite; // -2^63 itself is the same value
    const auto whole = static_cast<std::int64_t>(magnitude);
    return value.negative ? -whole : whole;
}

// IEEE comparisons of doubles on their bit patterns: false when either is a
// NaN, and -0 equals +0. No floating-point instruction, so neither DAZ nor an
// unmasked invalid-operation exception of the caller can reach them.
namespace detail {
constexpr bool isNanBits(std::uint64_t bits) {
    return (bits & ~kSignBit) > kDoubleExponent;
}
// Maps a non-NaN double to an unsigned key in the order of its value.
constexpr std::uint64_t orderKey(std::uint64_t bits) {
    if ((bits & ~kSignBit) == 0)
        return kSignBit;
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}
} // namespace detail

constexpr bool greater(double a, double b) {
    const auto aBits = std::bit_cast<std::uint64_t>(a), bBits = std::bit_cast<std::uint64_t>(b);
    return !detail::isNanBits(aBits) && !detail::isNanBits(bBits) &&
           detail::orderKey(aBits) > detail::orderKey(bBits);
}

constexpr bool greaterEqual(double a, double b) {
    const auto aBits = std::bit_cast<std::uint64_t>(a), bBits = std::bit_cast<std::uint64_t>(b);
    return !detail::isNanBits(aBits) && !detail::isNanBits(bBits) &&
           detail::orderKey(aBits) >= detail::orderKey(bBits);
}

} // namespace velacore::extended
