// Check of a parameter block read back from the scanner.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

VelaBool VELACORE_CALL VerifyReadParameterCrc(uint16_t, uint16_t, ReadBackRecord) {
    return 0;
}

} // extern "C"
