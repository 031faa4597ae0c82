// VerifyReadParameterCrc on arbitrary blocks, flags and block types: agrees
// with a reference check built on the bit-at-a-time CRC and leaves the
// host's record exactly as it was.
#include "fuzz_support.hpp"
#include "support/crc16_reference.hpp"
#include "velacore.h"

#include <algorithm>
#include <array>

namespace {

using velacore::fuzz::check;
using Block = std::array<std::uint8_t, VELACORE_PARAMETER_BLOCK_AREA_SIZE>;

std::uint16_t wordAt(const Block& block, std::size_t offset) {
    return static_cast<std::uint16_t>(block[offset] | block[offset + 1] << 8);
}
void setWord(Block& block, std::size_t offset, std::uint16_t value) {
    block[offset] = static_cast<std::uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The block as the check sees it before the CRC: its covered length, the
// word it compares with and the offset where that word is stored.
struct Prepared {
    Block block;
    std::size_t covered;
    std::uint16_t expected;
    std::size_t storedAt;
};

Prepared prepare(std::uint16_t invert, std::uint16_t type, const Block& area) {
    Prepared p{area, 0, 0, 0};
    if (type < 3) {
        p.covered = 580;
        p.storedAt = 580;
    } else {
        const std::uint16_t w8 = wordAt(p.block, 8);
        setWord(p.block, 8, wordAt(p.block, 582));
        setWord(p.block, 582, w8);
        p.covered = type == 3 ? 600 : 790;
        p.storedAt = 790;
    }
    p.expected = wordAt(area, p.storedAt);
    if (invert != 0) {
        if (type <= 3) {
            p.expected = static_cast<std::uint16_t>(~p.expected);
        } else {
            setWord(p.block, 580, static_cast<std::uint16_t>(~wordAt(p.block, 580)));
        }
    }
    return p;
}

std::uint16_t crcOf(const Prepared& p) {
    return velacore::test::crc16Bitwise(0xFFFF, p.block.data(), p.covered);
}

VelaBool expectedResult(std::uint16_t invert, std::uint16_t type, const Block& area) {
    Prepared p = prepare(invert, type, area);
    if (crcOf(p) == p.expected) {
        return 1;
    }
    if (type == 1) {
        setWord(p.block, 8, 1);
        return crcOf(p) == p.expected;
    }
    return 0;
}

// Stores the word that makes the first (or, for type 1, the second) attempt
// pass, so that both answers are reached; the stored word is never covered.
void storeMatchingWord(std::uint16_t invert, std::uint16_t type, Block& area, bool secondAttempt) {
    Prepared p = prepare(invert, type, area);
    if (secondAttempt) {
        setWord(p.block, 8, 1);
    }
    std::uint16_t word = crcOf(p);
    if (invert != 0 && type <= 3) {
        word = static_cast<std::uint16_t>(~word);
    }
    setWord(area, p.storedAt, word);
}

// One record for the whole session: the host data around the block area is a
// fixed pattern, and `original` is what the record must still hold after
// every call.
struct Records {
    std::unique_ptr<ReadBackRecord> record = std::make_unique<ReadBackRecord>();
    std::unique_ptr<ReadBackRecord> original = std::make_unique<ReadBackRecord>();
};

Records& records() {
    static Records r = [] {
        Records made;
        auto* bytes = reinterpret_cast<std::uint8_t*>(made.record.get());
        for (std::size_t i = 0; i < sizeof(ReadBackRecord); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
        }
        *made.original = *made.record;
        return made;
    }();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    init_crc16_table();
    records();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::InputReader input(data, size);
    const auto invert = input.integer<std::uint16_t>();
    const auto type = input.integer<std::uint16_t>();
    const auto steer = input.integer<std::uint8_t>();
    const auto fill = input.integer<std::uint8_t>();
    Block area;
    area.fill(fill);
    const std::vector<std::uint8_t> bytes = input.bytes(area.size());
    std::copy(bytes.begin(), bytes.end(), area.begin());
    if (steer % 3 != 0) {
        storeMatchingWord(invert, type, area, steer % 3 == 2);
    }

    Records& r = records();
    std::copy(area.begin(), area.end(), r.record->blockArea.bytes);
    std::copy(area.begin(), area.end(), r.original->blockArea.bytes);

    const VelaBool result = VerifyReadParameterCrc(invert, type, *r.record);

    check(result == expectedResult(invert, type, area), "intact or not");
    check(std::memcmp(r.record.get(), r.original.get(), sizeof(ReadBackRecord)) == 0,
          "the host's record changed");
    return 0;
}
