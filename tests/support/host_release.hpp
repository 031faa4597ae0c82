// Releases a record that Get_DefaultPwd handed over, the way a host with any
// C runtime of its own does: HeapFree on the process heap on Windows, free
// elsewhere.
#pragma once

#include "velacore.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace velacore::test {

// False when the system refuses the release (a block not of the process heap).
inline bool releaseAsHost(DefaultPwdRecord* record) {
#if defined(_WIN32)
    return HeapFree(GetProcessHeap(), 0, record) != 0;
#else
    std::free(record);
    return true;
#endif
}

} // namespace velacore::test
