// CRC-16 (polynomial 0x755B) and its process-wide table.
#include "libconfig/crc16.hpp"

#include "velacore.h"

#include <cstdint>

namespace {

// All zero until the host asks for the fill; written once, then only read.
std::uint32_t crc16Table[velacore::kCrc16TableSize];

void fillCrc16Table() noexcept {
    for (std::uint32_t index = 0; index < velacore::kCrc16TableSize; ++index) {
        std::uint32_t data = index << 8;
        std::uint32_t reg = 0;
        for (int bit = 0; bit < 8; ++bit) {
            reg = ((data ^ reg) & 0x8000u) ? ((reg << 1) ^ velacore::kCrc16Polynomial) : (reg << 1);
            data <<= 1;
        }
        // Not masked: the bits above 15 never reach an index or a result.
        crc16Table[index] = reg;
    }
}

// Bits above 15 of reg never reach the index (bits 8 to 15) or the result, so
// neither the register nor the entries need masking. The index is
// ((reg >> 8) ^ byte) & 0xFF, formed as bits 8 to 15 of reg ^ (byte << 8): the
// byte's shift stays off the register's dependency chain and the compiler
// takes bits 8 to 15 in one instruction, which shortens every step.
inline std::uint32_t crc16Step(std::uint32_t reg, std::uint8_t byte) noexcept {
    const std::uint32_t index = ((reg ^ (std::uint32_t{byte} << 8)) >> 8) & 0xFFu;
    return crc16Table[index] ^ (reg << 8);
}

} // namespace

namespace velacore {

std::uint32_t crc16TableEntry(std::uint8_t index) noexcept {
    return crc16Table[index];
}

} // namespace velacore

extern "C" {

void VELACORE_CALL init_crc16_table(void) {
    // Filled once per process: a later call neither writes nor waits, so it
    // cannot disturb a computation running on another thread.
    static const bool filled = (fillCrc16Table(), true);
    static_cast<void>(filled);
}

uint16_t VELACORE_CALL calculate_crc16_step(uint16_t startValue, const uint8_t* data,
                                            uint32_t length) {
    std::uint32_t reg = startValue;
    const std::uint8_t* byte = data;
    const std::uint8_t* const mainEnd = data + (length & ~std::uint32_t{15});
    while (byte < mainEnd) {
        reg = crc16Step(reg, byte[0]);
        reg = crc16Step(reg, byte[1]);
        reg = crc16Step(reg, byte[2]);
        reg = crc16Step(reg, byte[3]);
        reg = crc16Step(reg, byte[4]);
        reg = crc16Step(reg, byte[5]);
        reg = crc16Step(reg, byte[6]);
        reg = crc16Step(reg, byte[7]);
        reg = crc16Step(reg, byte[8]);
        reg = crc16Step(reg, byte[9]);
        reg = crc16Step(reg, byte[10]);
        reg = crc16Step(reg, byte[11]);
        reg = crc16Step(reg, byte[12]);
        reg = crc16Step(reg, byte[13]);
        reg = crc16Step(reg, byte[14]);
        reg = crc16Step(reg, byte[15]);
        byte += 16;
    }
    // The remaining 0 to 15 bytes, first to last: enter where exactly that
    // many steps are left.
    switch (length & 15u) {
    case 15: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 14: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 13: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 12: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 11: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 10: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 9: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 8: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 7: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 6: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 5: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 4: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 3: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 2: reg = crc16Step(reg, *byte++); [[fallthrough]];
    case 1: reg = crc16Step(reg, *byte++); break;
    default: break;
    }
    return static_cast<std::uint16_t>(reg);
}

} // extern "C"
