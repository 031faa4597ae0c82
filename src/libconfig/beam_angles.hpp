// The steps of the beam-angle table, for the exported functions and for tests.
#pragma once

#include "extended/extended.hpp"

#include <cstddef>
#include <cstdint>

namespace velacore {

inline constexpr int kBeamCount = 677;
inline constexpr std::size_t kWarningZoneBeamCount = 339;

inline constexpr double kFirstBeamAngle = 225.2; // beam 0, degrees
inline constexpr double kBeamStep = 0.4;         // between neighbouring beams, degrees
inline constexpr double kLastBeamAngle = -45.2;  // beam 676, degrees

// pi/180 rounded to a 64-bit significand: 0x8EFA351294E9C8AE * 2^-69 (the
// decimal 0.017453292519943295769 rounds to the same value). Never rounded to
// double.
inline constexpr extended::Extended kDegreesToRadians =
    extended::makeFinite(false, 0x8EFA'3512'94E9'C8AEu, -69);

// Angle of a beam in degrees: 225.2 - beam * 0.4, formed exactly and rounded
// once to double. Both the product and the difference fit a 64-bit
// significand, so extended steps are exact and the final rounding is the only one.
constexpr double beamAngleDegrees(int beam) {
    const extended::Extended step =
        extended::multiply(extended::fromInt64(beam), extended::fromDouble(kBeamStep));
    return extended::toDouble(
        extended::add(extended::fromDouble(kFirstBeamAngle), extended::negate(step)));
}

// Degrees to radians: the product rounded to extended, then to double.
constexpr double degreesToRadians(double degrees) {
    return extended::toDouble(extended::multiply(extended::fromDouble(degrees), kDegreesToRadians));
}

// value cut toward zero to a multiple of 1/factor: the extended product is
// truncated to 64 bits (-2^63 when it does not fit), its low 32 bits are read as
// a signed value, and that is divided by the factor in extended and rounded to
// double. The product is not rounded to double first: 0.3 * 10 is 3 - 2^-53 and
// gives 0.2.
constexpr double roundOff(double value, double factor) {
    const extended::Extended scale = extended::fromDouble(factor);
    const extended::Extended product = extended::multiply(extended::fromDouble(value), scale);
    const std::int64_t whole = extended::truncateToInt64(product);
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
    return extended::toDouble(extended::divide(extended::fromInt64(low), scale));
}

} // namespace velacore
