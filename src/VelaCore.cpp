// Entry routine of the VelaCore library.
#include "entry_routine.hpp"

#include "platform/thread_texts.hpp"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace velacore {

std::int32_t entryRoutine(void* /*module*/, std::uint32_t reason, void* reserved) noexcept {
    // Unloaded while the process goes on: give back the texts of every thread,
    // those still running included. When the process itself ends (reserved
    // set) the other threads are gone already and the system takes back the
    // whole address space, so nothing is done then.
    if (reason == kProcessDetach && reserved == nullptr)
        platform::releaseThreadTexts();
    return 1;
}

} // namespace velacore

#if defined(_WIN32) && !defined(VELACORE_STATIC)
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    return velacore::entryRoutine(module, reason, reserved);
}
#endif
