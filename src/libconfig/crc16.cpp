// CRC-16 (polynomial 0x755B) and its process-wide table.
#include "libconfig/crc16.hpp"

#include "velacore.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace {

using Crc16Table = std::array<std::uint32_t, velacore::kCrc16TableSize>;

constexpr Crc16Table makeCrc16Table() noexcept {
    Crc16Table table{};
    for (std::uint32_t index = 0; index < velacore::kCrc16TableSize; ++index) {
        std::uint32_t data = index << 8;
        std::uint32_t reg = 0;
        for (int bit = 0; bit < 8; ++bit) {
            reg = ((data ^ reg) & 0x8000u) ? ((reg << 1) ^ velacore::kCrc16Polynomial) : (reg << 1);
            data <<= 1;
        }
        // Not masked: the bits above 15 never reach an index or a result.
        table[index] = reg;
    }
    return table;
}

constexpr Crc16Table kEmptyTable{};
constexpr Crc16Table kFilledTable = makeCrc16Table();

// The process-wide table: all zero until the host asks for the fill, then the
// filled one for good. Filling is publishing the finished table, so a later
// call neither writes the entries nor waits, and a computation running on
// another thread sees either table whole. No guard or lock is involved, which
// would tie the runtime's thread machinery to the library's load and unload.
std::atomic<const std::uint32_t*> gCrc16Table{kEmptyTable.data()};

// Bits above 15 of reg never reach the index (bits 8 to 15) or the result, so
// neither the register nor the entries need masking. The index is
// ((reg >> 8) ^ byte) & 0xFF, formed as bits 8 to 15 of reg ^ (byte << 8): the
// byte's shift stays off the register's dependency chain and the compiler
// takes bits 8 to 15 in one instruction, which shortens every step.
inline std::uint32_t crc16Step(const std::uint32_t* table, std::uint32_t reg,
                               std::uint8_t byte) noexcept {
    const std::uint32_t index = ((reg ^ (std::uint32_t{byte} << 8)) >> 8) & 0xFFu;
    return table[index] ^ (reg << 8);
}

} // namespace

namespace velacore {

std::uint32_t crc16TableEntry(std::uint8_t index) noexcept {
    return gCrc16Table.load(std::memory_order_acquire)[index];
}

} // namespace velacore

extern "C" {

void VELACORE_CALL init_crc16_table(void) {
    gCrc16Table.store(kFilledTable.data(), std::memory_order_release);
}

std::uint16_t VELACORE_CALL calculate_crc16_step(std::uint16_t startValue, const std::uint8_t* data,
                                                 std::uint32_t length) {
    const std::uint32_t* const table = gCrc16Table.load(std::memory_order_acquire);
    std::uint32_t reg = startValue;
    const std::uint8_t* byte = data;
    const std::uint8_t* const mainEnd = data + (length & ~std::uint32_t{15});
    while (byte < mainEnd) {
        reg = crc16Step(table, reg, byte[0]);
        reg = crc16Step(table, reg, byte[1]);
        reg = crc16Step(table, reg, byte[2]);
        reg = crc16Step(table, reg, byte[3]);
        reg = crc16Step(table, reg, byte[4]);
        reg = crc16Step(table, reg, byte[5]);
        reg = crc16Step(table, reg, byte[6]);
        reg = crc16Step(table, reg, byte[7]);
        reg = crc16Step(table, reg, byte[8]);
        reg = crc16Step(table, reg, byte[9]);
        reg = crc16Step(table, reg, byte[10]);
        reg = crc16Step(table, reg, byte[11]);
        reg = crc16Step(table, reg, byte[12]);
        reg = crc16Step(table, reg, byte[13]);
        reg = crc16Step(table, reg, byte[14]);
        reg = crc16Step(table, reg, byte[15]);
        byte += 16;
    }
    // The remaining 0 to 15 bytes, first to last: enter where exactly that
    // many steps are left.
    switch (length & 15u) {
    case 15: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 14: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 13: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 12: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 11: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 10: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 9: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 8: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 7: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 6: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 5: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 4: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 3: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 2: reg = crc16Step(table, reg, *byte++); [[fallthrough]];
    case 1: reg = crc16Step(table, reg, *byte++); break;
    default: break;
    }
    return static_cast<std::uint16_t>(reg);
}

} // extern "C"
