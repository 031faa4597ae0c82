// Default passwords of the user levels 1 to 4. The passwords themselves are
// build settings (VELACORE_DEFAULT_PWD_1 .. _4), generated into a header.
#include "libconfig/passwords.hpp"

#include "platform/host_heap.hpp"
#include "velacore_default_passwords.hpp"

#include <cstdint>
#include <cstring>

namespace velacore {

DefaultPwdRecord* newDefaultPwdRecord(std::uint8_t userLevel,
                                      void* (*allocate)(std::size_t) noexcept) {
    void* storage = allocate(sizeof(DefaultPwdRecord));
    // No exception may cross into the host: a failed allocation reaches it as
    // a null pointer.
    if (storage == nullptr)
        return nullptr;

    auto* record = static_cast<DefaultPwdRecord*>(storage);
    std::memset(record, 0, sizeof *record);
    if (userLevel >= 1 && userLevel <= settings::kDefaultPasswordLevels) {
        static_assert(sizeof settings::kDefaultPasswords[0] == sizeof record->password);
        std::memcpy(record->password, settings::kDefaultPasswords[userLevel - 1],
                    sizeof record->password);
    }
    record->level = userLevel;
    return record;
}

} // namespace velacore

extern "C" {

DefaultPwdRecord* VELACORE_CALL Get_DefaultPwd(std::uint8_t userLevel) {
    return velacore::newDefaultPwdRecord(userLevel, velacore::platform::allocateForHost);
}

} // extern "C"
