// Configuration analysis.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

VelaBool VELACORE_CALL IsMultiScanCount(const ZoneSetFlags*, ScanCountRecord) {
    return 0;
}
VelaBool VELACORE_CALL IsNonSafetyOutputActive(uint8_t, uint8_t) {
    return 0;
}
uint16_t VELACORE_CALL Config_GetDefinedDzsFromZinp(ZoneInputRecord, ZoneSetFlags*) {
    return 0;
}
uint16_t VELACORE_CALL Config_GetSendItemCount(const ZoneSetFlags*, const SendSelectionFlags*) {
    return 0;
}

} // extern "C"
