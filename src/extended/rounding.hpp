// An exact magnitude rounded once to a format (extended or double), to nearest
// with ties to even: the one rounding step of the exact extended arithmetic
// (see extended.hpp).
#pragma once

#include "extended/format.hpp"
#include "extended/uint128.hpp"
#include "extended/value.hpp"

#include <bit>
#include <cstdint>

namespace velacore::extended {

// Rounds magnitude * 2^exponent (plus a non-zero amount below its lowest bit
// when `sticky`) to `format`, to nearest with ties to even. With `sticky`, the
// magnitude must carry more bits than the precision, so that the round bit is
// one of them.
constexpr Extended roundToFormat(bool negative, UInt128 magnitude, std::int64_t exponent,
                                 bool sticky, Format format) {
    if (isZero128(magnitude) && !sticky)
        return makeZero(negative);
    const std::int64_t top = bitWidth128(magnitude) - 1 + exponent;
    std::int64_t unit = top - (format.precision - 1);
    if (unit < format.minUnitExponent)
        unit = format.minUnitExponent;
    const std::int64_t shift = unit - exponent;

    std::uint64_t kept = 0;
    bool roundBit = false;
    bool below = sticky;
    if (shift <= 0) {
        kept = shiftLeft128(magnitude, static_cast<int>(-shift)).lo;
    } else if (shift > 128) {
        below = true;
    } else {
        const int count = static_cast<int>(shift);
        kept = shiftRight128(magnitude, count).lo;
        roundBit = bitAt128(magnitude, count - 1);
        below = below || anyBitBelow128(magnitude, count - 1);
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
        return makeZero(negative);
    if (bitWidth64(kept) - 1 + unit >= format.overflowExponent)
        return makeInfinity(negative);
    const int normalise = static_cast<int>(std::countl_zero(kept));
    return {Kind::finite, negative, static_cast<std::int32_t>(unit - normalise), kept << normalise};
}

} // namespace velacore::extended
