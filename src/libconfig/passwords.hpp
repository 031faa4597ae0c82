// Internal seam of the default-password record, so that a failing allocator
// can be put in its place.
#pragma once

#include "velacore.h"

#include <cstddef>
#include <cstdint>

namespace velacore {

// A new record for the level from allocate(8): the level's default password
// (seven zero bytes for levels other than 1 to 4) and the level. nullptr when
// allocate gives nullptr.
DefaultPwdRecord* newDefaultPwdRecord(std::uint8_t userLevel,
                                      void* (*allocate)(std::size_t) noexcept);

} // namespace velacore
