// Default passwords of the user levels.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

DefaultPwdRecord* VELACORE_CALL Get_DefaultPwd(uint8_t) {
    return nullptr;
}

} // extern "C"
