// Drive queries.
// PLACEHOLDER: not built yet.
#include "velacore.h"

extern "C" {

int32_t VELACORE_CALL GetDriveFileSystemName(const char*, const char**) {
    return 1;
}
VelaBool VELACORE_CALL Sys_GetDiskFreeSpaceEx(const char*, uint64_t*) {
    return 0;
}

} // extern "C"
