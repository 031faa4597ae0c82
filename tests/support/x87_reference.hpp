// RoundOffDouble and the beam-angle table computed on the x87 itself, in its
// 80-bit extended format: the reference for the library's exact integer
// arithmetic, and the hardware peer its benchmark measures against. Call them
// with the x87 at 64-bit precision, rounding to nearest (ScopedX87Extended).
#pragma once

#include "support/floating_point_state.hpp"

#if VELACORE_TEST_HAS_X87_LONG_DOUBLE

#include <array>
#include <cstddef>
#include <cstdint>

namespace velacore::test {

// value cut toward zero to a multiple of 1/factor: the product in extended,
// truncated to 64 bits (-2^63 for NaN or out of range), its low 32 bits, the
// quotient in extended rounded to double.
inline double x87RoundOffDouble(double value, double factor) {
    const long double product = static_cast<long double>(value) * factor;
    std::int64_t whole = INT64_MIN;
    if (product > -0x1p63L - 1 && product < 0x1p63L)
        whole = static_cast<std::int64_t>(product);
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
    return static_cast<double>(static_cast<long double>(low) / factor);
}

inline constexpr int kReferenceBeamCount = 677;

// The safety zone's table by the steps of its definition: the angle
// 225.2 - 0.4 * beam degrees rounded once to double (the last beam takes
// -45.2 itself), times pi/180 in extended rounded to double, then
// x87RoundOffDouble with the factor.
inline std::array<double, kReferenceBeamCount> x87BeamTable(double factor) {
    constexpr long double kDegreesToRadians = 0x8.EFA351294E9C8AEp-9L; // pi/180, 64 bits
    // Left uninitialised, as the benchmark's peer must not pay for a fill.
    std::array<double, kReferenceBeamCount> table;
    for (int beam = 0; beam < kReferenceBeamCount; ++beam) {
        // beam * 0.4 and the difference are exact in extended: one rounding.
        double angle = static_cast<double>(static_cast<long double>(225.2) -
                                           static_cast<long double>(beam) * 0.4);
        if (beam == kReferenceBeamCount - 1)
            angle = -45.2;
        table[static_cast<std::size_t>(beam)] =
            x87RoundOffDouble(static_cast<double>(angle * kDegreesToRadians), factor);
    }
    return table;
}

} // namespace velacore::test

#endif // VELACORE_TEST_HAS_X87_LONG_DOUBLE
