/*
 * Checks a software form of the x87's 80-bit arithmetic: products, quotients and sums rounded to a
 * 64-bit significand, and conversions from and to double and to int64. An Extended stands for
 * significand * 2^exponent with the top significand bit set, so 1 is 2^63 * 2^-63. Hand-worked
 * cases pin down ties, carries and the ends of the ranges. Where the target has an 80-bit long
 * double, toX87 and fromX87 carry random operands to the processor and its results back, and the
 * two sets of results must agree.
 */
#include "extended/extended.hpp"
#include "libconfig/double_bits.hpp"

#include "support/double_bits.hpp"
#include "support/floating_point_state.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>

namespace velacore::extended {
// Readable failure messages.
void PrintTo(const Extended& value, std::ostream* out) {
    *out << (value.negative ? "-" : "+") << static_cast<int>(value.kind) << ":0x" << std::hex
         << value.significand << std::dec << "p" << value.exponent;
}
} // namespace velacore::extended

namespace {

using namespace velacore::extended;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The leading bit of a normalized significand; with exponent -63 it alone stands for 1.
constexpr std::uint64_t kTop = 0x8000000000000000u;

using velacore::test::bitsOf;

Extended finite(bool negative, std::uint64_t significand, std::int32_t exponent) {
    return makeFinite(negative, significand, exponent);
}

TEST(ExtendedArithmetic, ProductIsRoundedOnceToExtended) {
    // 0.3 * 10 = 3 - 2^-53 exactly: a 64-bit significand holds it.
    EXPECT_EQ(multiply(fromDouble(0.3), fromDouble(10)), finite(false, 0xBFFFFFFFFFFFFE00u, -62));
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1: rounds up to 2^128 - 2^64, carrying nothing.
    EXPECT_EQ(multiply(finite(false, ~0ull, 0), finite(true, ~0ull, 0)),
              finite(true, 0xFFFFFFFFFFFFFFFEu, 64));
    // (2^63 + 1)^2 = 2^126 + 2^64 + 1: what falls off is below half.
    EXPECT_EQ(multiply(finite(false, kTop | 1, -63), finite(false, kTop | 1, -63)),
              finite(false, kTop | 2, -63));
    // Exact ties: (2^63 + 2^31)^2 keeps the even 2^63 + 2^32, while
    // (2^63 + 2^31)(2^63 + 3 * 2^31) goes up from the odd 2^63 + 2^33 + 1.
    EXPECT_EQ(multiply(finite(false, kTop | 1ull << 31, 0), finite(false, kTop | 1ull << 31, 0)),
              finite(false, kTop | 1ull << 32, 63));
    // The product is 2^126 + 2^96 + 3 * 2^62, which over 2^63 is 2^63 + 2^33 + 1.5. That lies
    // halfway between an odd and an even significand, so it becomes 2^63 + 2^33 + 2.
    EXPECT_EQ(multiply(finite(false, kTop | 1ull << 31, 0), finite(false, kTop | 3ull << 31, 0)),
              finite(false, kTop | ((1ull << 33) + 2), 63));
}

TEST(ExtendedArithmetic, QuotientIsRoundedOnceToExtended) {
    // 1/3 = 0.AAAA...A | AAA...: rounded up in the last place.
    EXPECT_EQ(divide(fromInt64(1), fromInt64(3)), finite(false, 0xAAAAAAAAAAAAAAABu, -65));
    // Twice 1/3 has the same digits with an exponent one higher; the sign takes no part in the
    // rounding.
    EXPECT_EQ(divide(fromInt64(-2), fromInt64(3)), finite(true, 0xAAAAAAAAAAAAAAABu, -64));
    // Equal significands give a quotient of exactly 1, whose leading bit must land on the top bit.
    EXPECT_EQ(divide(fromInt64(3), fromInt64(3)), finite(false, kTop, -63));
    // A divisor whose low half makes the trial digits too large.
    EXPECT_EQ(divide(finite(false, 0xFFFFFFFFFFFFFFFFu, 0), finite(false, 0x8000000000000001u, 0)),
              finite(false, 0xFFFFFFFFFFFFFFFDu, -63));
}

TEST(ExtendedArithmetic, SumsKeepWhatFallsOffAsSticky) {
    const Extended one = fromInt64(1);
    // 1 + 2^-64 is a tie between 1 and 1 + 2^-63: to even.
    EXPECT_EQ(add(one, finite(false, kTop, -127)), one);
    // The lowest bit adds 2^-127 to the tie above. It is far outside the 64 bits kept, yet it must
    // turn the result up to 1 + 2^-63.
    EXPECT_EQ(add(one, finite(false, kTop | 1, -127)), finite(false, kTop | 1, -63));
    // 1 - (2^-65 + 2^-128): just below the midpoint under 1, so 1 - 2^-64.
    EXPECT_EQ(add(one, finite(true, kTop | 1, -128)), finite(false, ~0ull, -64));
    EXPECT_EQ(add(one, finite(true, kTop, -128)), one); // the midpoint itself: to even
    // An operand of 2^-337 leaves only a trace below 1, less than the half unit needed to move the
    // result.
    EXPECT_EQ(add(one, finite(true, kTop, -400)), one);
    // Exact cancellation gives +0; a sum of zeros is negative only when both operands are, as the
    // next two lines show.
    EXPECT_EQ(add(one, negate(one)), fromDouble(0.0));
    EXPECT_EQ(add(fromDouble(-0.0), fromDouble(-0.0)), fromDouble(-0.0));
    EXPECT_EQ(add(fromDouble(-0.0), fromDouble(0.0)), fromDouble(0.0));
    EXPECT_EQ(add(fromDouble(kInfinity), fromDouble(-kInfinity)).kind, Kind::nan);
    // Doubles summed once to double: 1 - (2^-54 + 2^-106) lies below the midpoint.
    EXPECT_EQ(addDoubles(1.0, -(0x1p-54 + 0x1p-106)), 1.0 - 0x1p-53);
    // Exactly the midpoint between 1 - 2^-53 and 1, so to even. The case above would also end here
    // if it were first rounded to 64 bits: its 2^-106 would be lost and a false tie would remain.
    EXPECT_EQ(addDoubles(1.0, -0x1p-54), 1.0);
    // The largest double is 2^1024 - 2^971, so this sum is the tie 2^1024 - 2^970. The largest
    // double has an odd significand, and the tie goes up to infinity.
    EXPECT_EQ(addDoubles(std::numeric_limits<double>::max(), 0x1p970), kInfinity);
    EXPECT_EQ(addDoubles(0x1p-1074, -0x1p-1073), -0x1p-1074);
}

TEST(ExtendedArithmetic, RoundingToDouble) {
    struct Case {
        Extended value;
        std::uint64_t bits;
    };
    // A normal double keeps 53 of the 64 bits, so 0x400 is half of the 11 bits dropped. Subnormal
    // results keep fewer: at exponent -1086 one unit of 2^-1074 is 2^12, which makes 0x800 the
    // half.
    for (const Case c : {
             Case{finite(false, kTop | 0x400, -63), 0x3FF0000000000000u}, // tie, even: down
             Case{finite(false, kTop | 0xC00, -63), 0x3FF0000000000002u}, // tie, odd: up
             Case{finite(false, kTop | 0x401, -63), 0x3FF0000000000001u}, // above the tie
             Case{finite(true, kTop | 0x3FF, -63), 0xBFF0000000000000u},  // below the tie
             Case{finite(false, ~0ull, -63), 0x4000000000000000u},        // carries into 2
             Case{finite(false, kTop, -1138), 0},                         // 2^-1075: tie to 0
             Case{finite(true, kTop | 1, -1138), 0x8000000000000001u},    // just above it
             Case{finite(false, kTop | (kTop >> 1), -1137), 0x2},         // 1.5 * 2^-1074: to 2
             Case{finite(false, ~0ull, -1086), 0x0010000000000000u}, // up to the smallest normal
             Case{finite(false, 0xFFFFFFFFFFFFF800u, -1086),
                  0x0010000000000000u}, // tie in subnormal
             Case{finite(false, 0xFFFFFFFFFFFFF7FFu, -1086), 0x000FFFFFFFFFFFFFu},
             Case{finite(false, 0xFFFFFFFFFFFFFBFFu, 960), 0x7FEFFFFFFFFFFFFFu}, // largest double
             Case{finite(false, 0xFFFFFFFFFFFFFC00u, 960), 0x7FF0000000000000u}, // tie: overflows
             Case{finite(true, kTop, 2000), 0xFFF0000000000000u},
             Case{finite(false, kTop, -3000), 0},
         })
        EXPECT_EQ(bitsOf(toDouble(c.value)), c.bits)
            << std::hex << c.value.significand << " " << std::dec << c.value.exponent;
    // NaN payloads survive, made quiet.
    EXPECT_EQ(bitsOf(toDouble(fromDouble(std::bit_cast<double>(0x7FF0000000000123u)))),
              0x7FF8000000000123u);
    // 0 / 0 gives the quiet NaN with the sign set and no further payload, the default NaN of x86.
    EXPECT_EQ(bitsOf(toDouble(divide(fromDouble(0.0), fromDouble(0.0)))), 0xFFF8000000000000u);
}

TEST(ExtendedArithmetic, DoublesConvertExactly) {
    std::mt19937_64 random(7);
    for (int count = 0; count < 20000; ++count) {
        const std::uint64_t bits = random();
        const double value = std::bit_cast<double>(bits);
        // NaNs are left out because a signalling one comes back quiet, with different bits.
        if (std::isnan(value))
            continue;
        EXPECT_EQ(bitsOf(toDouble(fromDouble(value))), bits);
    }
    // Random patterns hardly ever hit these: the smallest and largest subnormal, -0, infinity and
    // the smallest normal.
    for (const std::uint64_t bits : {std::uint64_t{1}, 0x000FFFFFFFFFFFFFu, 0x8000000000000000u,
                                     0x7FF0000000000000u, 0x0010000000000000u})
        EXPECT_EQ(bitsOf(toDouble(fromDouble(std::bit_cast<double>(bits)))), bits);
    // Subnormals are normalized on the way in: 2^63 * 2^-1137 is 2^-1074.
    EXPECT_EQ(fromDouble(0x1p-1074), finite(false, kTop, -1137));
}

TEST(ExtendedArithmetic, TruncationToInt64) {
    struct Case {
        Extended value;
        std::int64_t whole;
    };
    // Fractions are cut toward zero. Whatever does not fit, infinities and NaN included, gives
    // INT64_MIN, as the x86 conversions do; -2^63 gives the same value because it is the exact
    // result.
    for (const Case c : {
             Case{fromDouble(0.999), 0},
             Case{fromDouble(-1.5), -1},
             Case{fromDouble(-0.0), 0},
             Case{finite(false, ~0ull, -1), INT64_MAX}, // 2^63 - 0.5
             Case{finite(false, ~0ull >> 1 << 1, -1), INT64_MAX},
             Case{finite(false, kTop, 0), INT64_MIN},    // 2^63
             Case{finite(true, kTop, 0), INT64_MIN},     // -2^63, in range
             Case{finite(true, kTop | 1, 0), INT64_MIN}, // -2^63 - 1
             Case{finite(true, ~0ull, -1), INT64_MIN + 1},
             Case{finite(false, kTop, 100), INT64_MIN},
             Case{finite(false, kTop, -64), 0},
             Case{finite(false, kTop, -2000), 0},
             Case{fromDouble(kInfinity), INT64_MIN},
             Case{fromDouble(-kInfinity), INT64_MIN},
             Case{fromDouble(std::numeric_limits<double>::quiet_NaN()), INT64_MIN},
         })
        EXPECT_EQ(truncateToInt64(c.value), c.whole)
            << std::hex << c.value.significand << " " << std::dec << c.value.exponent;
}

TEST(ExtendedArithmetic, Comparisons) {
    const auto greater = velacore::doubleGreater;
    const auto greaterEqual = velacore::doubleGreaterEqual;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(greater(1.0, -1.0));
    EXPECT_TRUE(greater(-1.0, -2.0));
    EXPECT_TRUE(greater(0x1p-1074, -0x1p-1074));
    EXPECT_FALSE(greater(0.0, -0.0));
    EXPECT_TRUE(greaterEqual(0.0, -0.0));
    EXPECT_TRUE(greaterEqual(-0.0, 0.0));
    EXPECT_TRUE(greater(kInfinity, std::numeric_limits<double>::max()));
    EXPECT_TRUE(greater(-std::numeric_limits<double>::max(), -kInfinity));
    // A NaN on either side makes both comparisons false, even against another NaN, so neither one
    // may be written as the negation of the other.
    for (const double other : {0.0, 1.0, kInfinity, -kInfinity, nan}) {
        EXPECT_FALSE(greater(nan, other));
        EXPECT_FALSE(greater(other, nan));
        EXPECT_FALSE(greaterEqual(nan, other));
        EXPECT_FALSE(greaterEqual(other, -nan));
    }
}

#if VELACORE_TEST_HAS_X87_LONG_DOUBLE

// The x87's own results, for operands and results that stay normal extended values.
long double toX87(Extended value) {
    // The value takes 10 bytes; a long double is larger, and the zeros define the padding.
    unsigned char bytes[sizeof(long double)] = {};
    // The x87 puts the binary point after the top bit, Extended after the lowest, hence 63 on top
    // of the bias of 16383. For 1 the exponent is -63 and the field becomes 0x3FFF. The sum must
    // stay within 1 to 0x7FFE, or it would mean another kind of number or spill into the sign.
    const auto signExponent =
        static_cast<std::uint16_t>((value.negative ? 0x8000 : 0) | (value.exponent + 63 + 16383));
    std::memcpy(bytes, &value.significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double result = 0;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

Extended fromX87(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const bool negative = (signExponent & 0x8000) != 0;
    const int biased = signExponent & 0x7FFF;
    // The largest exponent field marks infinity or NaN. The shift drops the explicit leading bit,
    // which is set in infinity as well, so what remains tells the two apart.
    if (biased == 0x7FFF)
        return significand << 1 == 0 ? fromDouble(negative ? -kInfinity : kInfinity)
                                     : Extended{Kind::nan, negative, 0, significand};
    if (significand == 0)
        return fromDouble(negative ? -0.0 : 0.0);
    // Undoes the bias and the 63 places that toX87 added.
    return finite(negative, significand, biased - 16383 - 63);
}

// The exponent limits refer to the leading bit: with exponent 0 the magnitude lies from 1 up to,
// but not including, 2. That is why 63 is subtracted at the end.
Extended randomExtended(std::mt19937_64& random, int minExponent, int maxExponent) {
    std::uniform_int_distribution<int> exponent(minExponent, maxExponent);
    std::uint64_t significand = random() | kTop;
    // Short significands as well, so that sums and products are sometimes exact.
    if (random() % 4 == 0)
        significand &= ~0ull << (random() % 64);
    return finite((random() & 1u) != 0, significand, exponent(random) - 63);
}

TEST(ExtendedArithmetic, MatchesTheX87) {
    std::mt19937_64 random(0xE87u);
    int mismatches = 0;
    // Reports at most 20 mismatches, so that one broken rule does not flood the output.
    const auto check = [&mismatches](const char* what, Extended a, Extended b, Extended got,
                                     long double expected) {
        if (got == fromX87(expected) || mismatches >= 20)
            return;
        ++mismatches;
        ADD_FAILURE() << what << " of " << std::hex << a.significand << "p" << std::dec
                      << a.exponent << " and " << std::hex << b.significand << "p" << std::dec
                      << b.exponent << ": " << std::hex << got.significand << "p" << std::dec
                      << got.exponent;
    };
    velacore::test::ScopedX87Extended x87;
    for (int count = 0; count < 100000; ++count) {
        // Products and quotients of such operands keep exponents within about 16,001 of zero,
        // inside the x87's normal range, as toX87 and the comparison require.
        const Extended a = randomExtended(random, -8000, 8000);
        Extended b = randomExtended(random, -8000, 8000);
        // Volatile operands make the processor do the arithmetic at run time instead of the
        // compiler folding it.
        const volatile long double x = toX87(a), y = toX87(b);
        check("product", a, b, multiply(a, b), x * y);
        check("quotient", a, b, divide(a, b), x / y);
        // Sums over every exponent distance, down to pure sticky bits.
        b.exponent = a.exponent - static_cast<std::int32_t>(random() % 140);
        // Converted anew, since y still holds b with its earlier exponent.
        const volatile long double z = toX87(b);
        check("sum", a, b, add(a, b), x + z);
        // The sum must not depend on which operand is the larger one.
        check("sum", b, a, add(b, a), z + x);
    }
}

TEST(ExtendedArithmetic, RoundingToDoubleMatchesTheX87) {
    std::mt19937_64 random(0xD0Bu);
    velacore::test::ScopedX87Extended x87;
    int mismatches = 0;
    for (int count = 0; count < 100000 && mismatches < 20; ++count) {
        // The exponents reach past both ends of double, so that results which underflow to zero or
        // overflow to infinity are compared too.
        Extended value = randomExtended(random, -1140, 1030);
        // Ties and near-ties of the 53-bit and the subnormal positions.
        if (random() % 3 == 0)
            value.significand ^= (random() % 2048) << (random() % 53);
        value.significand |= kTop;
        const volatile long double x = toX87(value);
        const volatile double expected = x;
        // Compared as bits, because == would take -0 and 0 for the same.
        if (bitsOf(toDouble(value)) != bitsOf(expected)) {
            ++mismatches;
            ADD_FAILURE() << std::hex << value.significand << "p" << std::dec << value.exponent;
        }
    }
}

#else
// The names match the tests above, so a target without this type reports them as skipped rather
// than lacking them.
TEST(ExtendedArithmetic, MatchesTheX87) {
    GTEST_SKIP() << "this target has no 80-bit x87 long double";
}
TEST(ExtendedArithmetic, RoundingToDoubleMatchesTheX87) {
    GTEST_SKIP() << "this target has no 80-bit x87 long double";
}
#endif

} // namespace
