// Network address texts.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

int32_t VELACORE_CALL GetHostAddrSize(uint32_t) {
    return 0;
}
int32_t VELACORE_CALL IpAddrDotToInt(const char*) {
    return 0;
}
const char* VELACORE_CALL MacAddrToString(const uint8_t*) {
    return "";
}
VelaBool VELACORE_CALL Is_LinkLocalIp(char*) {
    return 0;
}

} // extern "C"
