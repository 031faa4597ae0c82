// calculate_crc16_step on arbitrary blocks: equals the bit-at-a-time CRC,
// continues across a split at any point, reads nothing past the block, and
// a result appended high byte first brings the register to 0.
#include "fuzz_support.hpp"
#include "support/crc16_reference.hpp"
#include "support/exact_buffers.hpp"
#include "velacore.h"

using velacore::fuzz::check;

// Runs once before the first input; until the table is filled, the step function cannot match the
// bitwise reference.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    init_crc16_table();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::InputReader input(data, size);
    // Two bytes give the start value and four the split, both little-endian; a shorter input
    // yields zero bits and an empty block.
    const auto start = input.integer<std::uint16_t>();
    const auto split = input.integer<std::uint32_t>();
    const std::vector<std::uint8_t> bytes = input.rest();
    const velacore::test::ExactBuffer block(bytes.data(), bytes.size());
    const auto length = static_cast<std::uint32_t>(block.size());

    const std::uint16_t whole = calculate_crc16_step(start, block.data(), length);
    check(whole == velacore::test::crc16Bitwise(start, block.data(), block.size()),
          "CRC differs from the bit-at-a-time form");

    // The modulus is length + 1 so that either part may be empty: with length 9, split 25 gives 5,
    // and 9 gives 9.
    const std::uint32_t first = split % (length + 1);
    const std::uint16_t carried = calculate_crc16_step(start, block.data(), first);
    check(calculate_crc16_step(carried, block.data() + first, length - first) == whole,
          "a split block gives another CRC");

    // Each byte cancels the register's high half: 0x375D with 0x37 leaves 0x005D, shifted to
    // 0x5D00, which 0x5D clears.
    const std::uint8_t appended[] = {static_cast<std::uint8_t>(whole >> 8),
                                     static_cast<std::uint8_t>(whole & 0xFF)};
    const velacore::test::ExactBuffer tail(appended, sizeof appended);
    check(calculate_crc16_step(whole, tail.data(), 2) == 0, "appended CRC does not give 0");

    // With no bytes to read, a null pointer must do.
    check(calculate_crc16_step(start, nullptr, 0) == start, "length 0 gives the start value");
    return 0;
}
