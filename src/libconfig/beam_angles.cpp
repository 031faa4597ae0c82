// The beam-angle table and the cutting step.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

void VELACORE_CALL BeamAngle_InitZoneBeams(ZoneKind, double*, double) {}
double VELACORE_CALL RoundOffDouble(double value, double) { return value; }

} // extern "C"
