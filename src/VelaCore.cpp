// Entry routine of the VelaCore library.
#include "entry_routine.hpp"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace velacore {

std::int32_t entryRoutine(void* /*module*/, std::uint32_t /*reason*/, void* /*reserved*/) noexcept {
    return 1;
}

} // namespace velacore

#if defined(_WIN32) && !defined(VELACORE_STATIC)
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    return velacore::entryRoutine(module, reason, reserved);
}
#endif
