// CRC-16 (polynomial 0x755B) and its process-wide table.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

void VELACORE_CALL init_crc16_table(void) {}
uint16_t VELACORE_CALL calculate_crc16_step(uint16_t startValue, const uint8_t*, uint32_t) {
    return startValue;
}

} // extern "C"
