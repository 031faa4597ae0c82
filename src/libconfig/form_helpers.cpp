// Form helpers.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

float VELACORE_CALL GetScaledPixelPerInch(void) {
    return 1.0f;
}
int32_t VELACORE_CALL GetFormFontSize(int32_t) {
    return 9;
}
void VELACORE_CALL SetConfigParamsInterfaceByProtocol(ConfigParamsForm*, uint32_t) {}

} // extern "C"
