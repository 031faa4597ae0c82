// A process that never fills the CRC-16 table: what the host gets when it
// computes or checks before init_crc16_table.
#include "entry_routine.hpp"
#include "libconfig/crc16.hpp"
#include "velacore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The table is shared by the whole process, so a test in the same executable that calls
// init_crc16_table would break the expectations here.
TEST(Crc16EmptyTable, EveryEntryIsZero) {
    // The index is an int because a std::uint8_t counter would wrap from 255 to 0 and the loop
    // would not end.
    for (int index = 0; index < 256; ++index)
        EXPECT_EQ(velacore::crc16TableEntry(static_cast<std::uint8_t>(index)), 0u) << index;
}

// The loader's calls, the unload's included, never fill or clear the table.
TEST(Crc16EmptyTable, EntryRoutineLeavesTheTableEmpty) {
    for (const std::uint32_t reason : {velacore::kProcessAttach, velacore::kThreadAttach,
                                       velacore::kThreadDetach, velacore::kProcessDetach}) {
        // The table is read again after each reason, so a failure names the call that changed it.
        ASSERT_EQ(velacore::entryRoutine(nullptr, reason, nullptr), 1);
        for (int index = 0; index < 256; ++index)
            ASSERT_EQ(velacore::crc16TableEntry(static_cast<std::uint8_t>(index)), 0u)
                << "reason " << reason << " entry " << index;
    }
}

// With zero entries a step has nothing to XOR in: 0x1234 becomes 0x3400 after one byte, whatever
// that byte is.
TEST(Crc16EmptyTable, StepsOnlyShiftTheRegister) {
    const std::vector<std::uint8_t> data = {'1', '2', '3', '4',  '5',  '6',
                                            '7', '8', '9', 0x00, 0xFF, 0x80};
    struct Case {
        std::uint16_t start;
        std::uint16_t oneByte;
    };
    for (const Case c :
         {Case{0xFFFF, 0xFF00}, Case{0x0000, 0x0000}, Case{0x1234, 0x3400}, Case{0x80FE, 0xFE00}}) {
        // With length 0 the start value must come back and the null pointer must not be read.
        EXPECT_EQ(calculate_crc16_step(c.start, nullptr, 0), c.start);
        EXPECT_EQ(calculate_crc16_step(c.start, data.data(), 1), c.oneByte) << c.start;
        // Two shifts of eight push out all 16 start bits, so from length 2 on the result is 0.
        for (std::uint32_t length = 2; length <= data.size(); ++length)
            EXPECT_EQ(calculate_crc16_step(c.start, data.data(), length), 0)
                << c.start << " length " << length;
    }
}

// Every computed value is 0, so a block passes exactly when its expected word
// is 0.
TEST(Crc16EmptyTable, BlockPassesOnlyWithExpectedWordZero) {
    struct Case {
        std::uint16_t flag;
        std::uint16_t type;
        std::size_t storedAt;
        std::uint16_t stored;
        VelaBool result;
    };
    auto record = std::make_unique<ReadBackRecord>();
    record->blockArea.bytes[100] = 0x5A; // data does not matter
    // The flag 1 rows of types 0, 1 and 3 fit a stored word that is inverted first: 0xFFFF becomes
    // 0 and passes, 0x0000 becomes 0xFFFF and fails. The type 4 rows use the word as stored under
    // both flags.
    for (const Case c :
         {Case{0, 0, 580, 0x0000, 1}, Case{0, 1, 580, 0x0000, 1}, Case{0, 2, 580, 0xBB47, 0},
          Case{1, 0, 580, 0xFFFF, 1}, Case{1, 1, 580, 0x0000, 0}, Case{0, 3, 790, 0x0000, 1},
          Case{1, 3, 790, 0xFFFF, 1}, Case{0, 4, 790, 0x0000, 1}, Case{1, 4, 790, 0x0000, 1},
          Case{1, 4, 790, 0xFFFF, 0}, Case{0, 4, 790, 0xAA23, 0}}) {
        // The word is stored low byte first.
        record->blockArea.bytes[c.storedAt] = static_cast<std::uint8_t>(c.stored);
        record->blockArea.bytes[c.storedAt + 1] = static_cast<std::uint8_t>(c.stored >> 8);
        EXPECT_EQ(VerifyReadParameterCrc(c.flag, c.type, *record), c.result)
            << "flag " << c.flag << " type " << c.type << " stored " << c.stored;
        // Clearing the word keeps one row's value out of the next row's record.
        record->blockArea.bytes[c.storedAt] = 0;
        record->blockArea.bytes[c.storedAt + 1] = 0;
    }
}

} // namespace
