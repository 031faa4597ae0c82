// Zone geometry: beams per zone, maximum ranges, measurement error, clamping.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

uint16_t VELACORE_CALL Get_Beams_perZone(ZoneKind) { return 0; }
uint16_t VELACORE_CALL Get_Beams_perHalfZone(ZoneKind, uint16_t) { return 0; }
double VELACORE_CALL GetSafetyZoneMaxRange_II(uint16_t, ScannerModel) { return 0; }
double VELACORE_CALL GetWarningZoneMaxRange_II(ScannerModel) { return 0; }
double VELACORE_CALL GetZoneMaxRange_II(ZoneKind, int32_t, uint16_t, ScannerModel) { return 0; }
double VELACORE_CALL GetMeasurementError(double, ScannerModel) { return 0; }
double VELACORE_CALL VerifyBeamRange(double beamRange, double) { return beamRange; }

} // extern "C"
