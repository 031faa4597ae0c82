// Zone geometry: beams per zone, maximum ranges, measurement error, clamping.
//
// Comparisons work on the bit patterns and the subtraction of 0.6 is exact
// integer arithmetic rounded once to nearest, so the caller's rounding mode,
// DAZ or unmasked exceptions cannot change or interrupt them. The only
// floating-point instruction adds two small whole numbers, exact in every mode.
#include "extended/extended.hpp"
#include "libconfig/double_bits.hpp"
#include "libconfig/zone_kind.hpp"
#include "velacore.h"

#include <cstdint>

namespace {

// Settings and models are tested on their unsigned 16-bit values.
bool hasLargerRanges(ScannerModel model) {
    return static_cast<std::uint16_t>(model - 3u) < 3u;
}

constexpr std::uint16_t kWarningZoneBeams = 339;
constexpr std::uint16_t kSafetyZoneBeams = 677;
constexpr double kSmallestBeamRange = 9.0;
constexpr double kBelowMaximum = 0.6;

} // namespace

extern "C" {

std::uint16_t VELACORE_CALL Get_Beams_perZone(ZoneKind kind) {
    return velacore::isWarningZone(kind) ? kWarningZoneBeams : kSafetyZoneBeams;
}

std::uint16_t VELACORE_CALL Get_Beams_perHalfZone(ZoneKind kind, std::uint16_t half) {
    const std::uint16_t beams = Get_Beams_perZone(kind);
    // Selectors 0 and 1 give the smaller half, every other one the larger.
    return static_cast<std::uint16_t>(beams / 2 + (half >= 2 ? beams % 2 : 0));
}

double VELACORE_CALL GetSafetyZoneMaxRange_II(std::uint16_t rangeSetting, ScannerModel model) {
    switch (rangeSetting) {
    case 0: return hasLargerRanges(model) ? 400.0 : 300.0;
    case 2: return 250.0;
    case 3: return 175.0;
    default: return 300.0; // setting 1 and every unknown setting
    }
}

double VELACORE_CALL GetWarningZoneMaxRange_II(ScannerModel model) {
    return hasLargerRanges(model) ? 1500.0 : 1000.0;
}

double VELACORE_CALL GetZoneMaxRange_II(ZoneKind kind, std::int32_t addError,
                                        std::uint16_t rangeSetting, ScannerModel model) {
    const double maximum = velacore::isWarningZone(kind)
                               ? GetWarningZoneMaxRange_II(model)
                               : GetSafetyZoneMaxRange_II(rangeSetting, model);
    // Only the whole 32-bit value 1 adds the error.
    if (addError != 1)
        return maximum;
    // Small whole numbers: the sum is exact under every rounding mode.
    return maximum + GetMeasurementError(maximum, model);
}

double VELACORE_CALL GetMeasurementError(double range, ScannerModel model) {
    if (!hasLargerRanges(model))
        return 10.0;
    return velacore::doubleGreater(range, 300.0) ? 11.0 : 10.0;
}

double VELACORE_CALL VerifyBeamRange(double beamRange, double maximum) {
    using velacore::doubleGreater;
    using velacore::doubleGreaterEqual;
    using velacore::extended::addDoubles;
    if (!doubleGreaterEqual(beamRange, kSmallestBeamRange))
        return kSmallestBeamRange; // NaN too
    if (doubleGreater(beamRange, maximum))
        return addDoubles(maximum, -kBelowMaximum);
    return beamRange;
}

} // extern "C"
