// The zone-kind rule shared by the beam table and the zone geometry.
#pragma once

#include "velacore.h"

#include <cstdint>

namespace velacore {

// Kinds 1 and 2 are warning zones, every other value a safety zone; the kind is
// tested on its unsigned 16-bit value.
constexpr bool isWarningZone(ZoneKind kind) {
    return static_cast<std::uint16_t>(kind - 1u) < 2u;
}

} // namespace velacore
