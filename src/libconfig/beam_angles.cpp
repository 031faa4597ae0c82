// The beam-angle table and the cutting step.
//
// Results depend on every rounding: products and quotients are rounded to the
// double-extended format (64-bit significand) and only then to double. The
// exact integer arithmetic of src/extended/ does each step, so the
// bits are the same on every host and under every floating-point state of the
// caller.
#include "libconfig/beam_angles.hpp"
#include "libconfig/zone_kind.hpp"
#include "velacore.h"

#include <array>
#include <cstddef>

namespace {

using namespace velacore;

// The radians depend on nothing the caller gives: they are formed at compile
// time, by the same steps.
constexpr std::array<double, kBeamCount> makeBeamRadians() {
    std::array<double, kBeamCount> radians{};
    for (int beam = 0; beam < kBeamCount; ++beam)
        radians[static_cast<std::size_t>(beam)] = degreesToRadians(beamAngleDegrees(beam));
    // The formula puts the last beam three units in the last place below -45.2;
    // it takes the exact angle instead.
    radians[kBeamCount - 1] = degreesToRadians(kLastBeamAngle);
    return radians;
}

constexpr std::array<double, kBeamCount> kBeamRadians = makeBeamRadians();

} // namespace

extern "C" {

double VELACORE_CALL RoundOffDouble(double value, double factor) {
    return roundOff(value, factor);
}

void VELACORE_CALL BeamAngle_InitZoneBeams(ZoneKind kind, double* beams, double factor) {
    std::array<double, kBeamCount> table;
    for (std::size_t beam = 0; beam < table.size(); ++beam)
        table[beam] = roundOff(kBeamRadians[beam], factor);

    // The host's array is written only now, and no further than the zone's count.
    if (velacore::isWarningZone(kind)) {
        for (std::size_t element = 0; element < kWarningZoneBeamCount; ++element)
            beams[element] = table[2 * element];
    } else {
        for (std::size_t beam = 0; beam < table.size(); ++beam)
            beams[beam] = table[beam];
    }
}

} // extern "C"
