// Word-wise XOR encoding of data blocks.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

void VELACORE_CALL EnDecodeData(const uint8_t*, uint16_t, uint16_t, uint8_t*) {}

} // extern "C"
