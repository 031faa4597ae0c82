// The binary formats that the exact extended arithmetic rounds to (see
// extended.hpp), and the bit fields of a double.
#pragma once

#include <cstdint>

namespace velacore::extended {

// A binary floating-point format: significand bits, the exponent of the
// smallest subnormal's unit, and the power of two that overflows.
struct Format {
    int precision;
    std::int32_t minUnitExponent;
    std::int32_t overflowExponent;
};

inline constexpr Format kExtendedFormat{64, -16445, 16384};
inline constexpr Format kDoubleFormat{53, -1074, 1024};

// A double's bits: sign, 11-bit biased exponent, 52-bit fraction.
inline constexpr std::uint64_t kDoubleSign = 0x8000'0000'0000'0000u;
inline constexpr std::uint64_t kDoubleExponent = 0x7FF0'0000'0000'0000u;
inline constexpr std::uint64_t kDoubleFraction = 0x000F'FFFF'FFFF'FFFFu;

} // namespace velacore::extended
