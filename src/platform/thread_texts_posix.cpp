// Per-thread texts on POSIX systems: the C library's thread-local storage,
// which it gives back itself when a thread ends or the library is unloaded.
#include "platform/thread_texts.hpp"

namespace velacore::platform {
namespace {

thread_local ThreadTexts tTexts{};

} // namespace

ThreadTexts* threadTexts() noexcept {
    return &tTexts;
}

void releaseThreadTexts() noexcept {}

} // namespace velacore::platform
