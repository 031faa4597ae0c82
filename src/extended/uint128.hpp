// 128-bit unsigned integers in two 64-bit limbs, and the 64-bit steps that
// make them: the integer layer under the exact extended arithmetic (see
// extended.hpp for why it is all integers, and only 64-bit ones).
#pragma once

#include <bit>
#include <cstdint>

namespace velacore::extended {

struct UInt128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

constexpr bool isZero128(UInt128 a) {
    return (a.hi | a.lo) == 0;
}

// Number of bits up to the highest set one (0 for 0).
constexpr int bitWidth64(std::uint64_t a) {
    return static_cast<int>(std::bit_width(a));
}
constexpr int bitWidth128(UInt128 a) {
    return a.hi != 0 ? 64 + bitWidth64(a.hi) : bitWidth64(a.lo);
}

// Shifts by any count from 0 on; 128 or more gives 0. The bits shifted out are
// dropped (anyBitBelow128 tells whether a right shift drops a set bit).
constexpr UInt128 shiftLeft128(UInt128 a, int count) {
    if (count == 0)
        return a;
    if (count >= 128)
        return {};
    if (count >= 64)
        return {a.lo << (count - 64), 0};
    return {(a.hi << count) | (a.lo >> (64 - count)), a.lo << count};
}

constexpr UInt128 shiftRight128(UInt128 a, int count) {
    if (count == 0)
        return a;
    if (count >= 128)
        return {};
    if (count >= 64)
        return {0, a.hi >> (count - 64)};
    return {a.hi >> count, (a.lo >> count) | (a.hi << (64 - count))};
}

// True when any of the lowest `count` bits is set.
constexpr bool anyBitBelow128(UInt128 a, int count) {
    if (count <= 0)
        return false;
    if (count >= 128)
        return !isZero128(a);
    if (count >= 64) {
        const int highBits = count - 64;
        return a.lo != 0 || (highBits != 0 && (a.hi << (64 - highBits)) != 0);
    }
    return (a.lo << (64 - count)) != 0;
}

// Bit `index` (0 to 127).
constexpr bool bitAt128(UInt128 a, int index) {
    return index >= 64 ? ((a.hi >> (index - 64)) & 1u) != 0 : ((a.lo >> index) & 1u) != 0;
}

// a + b modulo 2^128.
constexpr UInt128 add128(UInt128 a, UInt128 b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

// a - b for a >= b.
constexpr UInt128 sub128(UInt128 a, UInt128 b) {
    return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
}

// Full 64 x 64 -> 128-bit product from 32-bit halves.
constexpr UInt128 mul64To128(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLo = a & 0xFFFF'FFFFu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFF'FFFFu, bHi = b >> 32;
    const std::uint64_t loLo = aLo * bLo;
    const std::uint64_t hiLo = aHi * bLo;
    const std::uint64_t loHi = aLo * bHi;
    const std::uint64_t hiHi = aHi * bHi;
    const std::uint64_t middle = (loLo >> 32) + (hiLo & 0xFFFF'FFFFu) + loHi;
    return {hiHi + (hiLo >> 32) + (middle >> 32), (middle << 32) | (loLo & 0xFFFF'FFFFu)};
}

struct QuotientRemainder64 {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor for a divisor with bit 63 set and high <
// divisor, so that the quotient fits 64 bits: long division in base 2^32 with
// two-digit trial quotients, corrected at most twice each (Knuth's algorithm D).
constexpr QuotientRemainder64 div128By64(std::uint64_t high, std::uint64_t low,
                                         std::uint64_t divisor) {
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

} // namespace velacore::extended
