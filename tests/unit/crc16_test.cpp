/*
 * Checks the CRC-16 step function with a filled table in three ways: against fixed values, against
 * the bit-by-bit reference crc16Bitwise, and through properties such as carrying a result into the
 * next block. The table is shared by the process and has to be filled before anything is computed.
 * The Crc16 fixture does that before each of its tests, while the concurrency test has its threads
 * fill it themselves. Filling again must therefore leave both entries and results as they were.
 */
#include "libconfig/crc16.hpp"
#include "velacore.h"

#include "support/crc16_reference.hpp"
#include "support/random_bytes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using velacore::test::crc16Bitwise;
using velacore::test::randomBytes;

// The length is narrowed to 32 bits, so inputs must stay below 4 GiB. An empty vector may pass a
// null pointer, which goes with length 0.
std::uint16_t crc(std::uint16_t start, const std::vector<std::uint8_t>& bytes) {
    return calculate_crc16_step(start, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// Zero, all ones, the lowest bit alone, the highest bit alone and two mixed patterns.
constexpr std::array<std::uint16_t, 6> kStartValues = {0x0000, 0xFFFF, 0x0001,
                                                       0x8000, 0x1234, 0xA5C3};

// Defined first so that, in the default order, its threads race the
// process's first fill as well as later ones.
TEST(Crc16Concurrency, ThreadsFillAndComputeAtOnce) {
    // 4107 bytes are 256 blocks of 16 plus 11, so both the unrolled passes and the remainder run.
    const auto data = randomBytes(4096 + 11, 7);
    const std::uint16_t expected = crc16Bitwise(0xFFFF, data.data(), data.size());
    auto record = std::make_unique<ReadBackRecord>();
    // The CRC of 790 zero bytes from 0xFFFF, stored at 790: a type-4 block that passes.
    record->blockArea.bytes[790] = 0x23;
    // Low byte first: 0x23 followed by 0xAA is the word 0xAA23.
    record->blockArea.bytes[791] = 0xAA;

    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::atomic<bool> go{false};
    // Threads count mismatches here and the main thread asserts once after the joins.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Spinning holds the threads back until all are created, so that their first fills
            // overlap.
            while (!go.load(std::memory_order_acquire)) {
            }
            for (int round = 0; round < kRounds; ++round) {
                init_crc16_table();
                // This thread's own fill has returned, so the result must be right even while
                // other threads are filling again.
                if (crc(0xFFFF, data) != expected)
                    ++mismatches;
                // Thread t verifies the record in rounds t, t + 50, t + 100 and t + 150, which
                // staggers the checks across the threads.
                if (round % 50 == t % 50 && VerifyReadParameterCrc(0, 4, *record) != 1)
                    ++mismatches;
            }
        });
    }
    go.store(true, std::memory_order_release);
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// Filling before each test lets any one of them run alone or in any order.
class Crc16 : public ::testing::Test {
  protected:
    void SetUp() override { init_crc16_table(); }
};

TEST_F(Crc16, CatalogueCheckValues) {
    struct Case {
        std::vector<std::uint8_t> data;
        std::uint16_t fromZero;
        std::uint16_t fromFfff;
    };
    const std::vector<std::uint8_t> digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // Empty data returns the start value. For the byte 0x00 from 0xFFFF, the shifted register
    // 0xFF00 XOR entry 255, 0xA41F, gives 0x5B1F.
    for (const Case& c :
         {Case{{}, 0x0000, 0xFFFF}, Case{{0x00}, 0x0000, 0x5B1F}, Case{digits, 0x20FE, 0x375D}}) {
        EXPECT_EQ(crc(0x0000, c.data), c.fromZero) << c.data.size();
        EXPECT_EQ(crc(0xFFFF, c.data), c.fromFfff) << c.data.size();
    }
}

TEST_F(Crc16, TableSamples) {
    struct Case {
        std::uint8_t index;
        std::uint16_t value;
    };
    // The samples combine by XOR: entry 3 is entry 1 XOR entry 2, 0x755B ^ 0xEAB6 = 0x9FED.
    for (const Case c :
         {Case{0, 0x0000},  Case{1, 0x755B},  Case{2, 0xEAB6},  Case{3, 0x9FED},  Case{4, 0xA037},
          Case{5, 0xD56C},  Case{6, 0x4A81},  Case{7, 0x3FDA},  Case{8, 0x3535},  Case{9, 0x406E},
          Case{10, 0xDF83}, Case{11, 0xAAD8}, Case{12, 0x9502}, Case{13, 0xE059}, Case{14, 0x7FB4},
          Case{15, 0x0AEF}, Case{16, 0x6A6A}, Case{32, 0xD4D4}, Case{64, 0xDCF3}, Case{128, 0xCCBD},
          Case{255, 0xA41F}}) {
        // Entries are wider than 16 bits and may carry higher bits, so the mask is needed to
        // compare the CRC part.
        EXPECT_EQ(velacore::crc16TableEntry(c.index) & 0xFFFFu, c.value) << int{c.index};
        // The low half of entry i is the CRC of the single byte i from 0.
        EXPECT_EQ(calculate_crc16_step(0, &c.index, 1), c.value) << int{c.index};
    }
}

TEST_F(Crc16, TableKeepsTheConstructionsUpperBits) {
    // Entry 2, 0xEAB6, shifted left once is 0x1D56C; XOR 0x755B gives 0x1A037, with the bit that
    // passed position 15 still present.
    EXPECT_EQ(velacore::crc16TableEntry(4), 0x1A037u);
    int withUpperBits = 0;
    for (int index = 0; index < 256; ++index) {
        const std::uint32_t entry = velacore::crc16TableEntry(static_cast<std::uint8_t>(index));
        EXPECT_EQ(entry >> 22, 0u) << index; // at most bits 16 to 21 above the value
        withUpperBits += (entry >> 16) != 0;
    }
    // So all but four of the 256 entries have bits above the low 16.
    EXPECT_EQ(withUpperBits, 252);
}

TEST_F(Crc16, LengthZeroReadsNothing) {
    // The null pointer would fault if even one byte were read.
    for (const std::uint16_t start : kStartValues)
        EXPECT_EQ(calculate_crc16_step(start, nullptr, 0), start);
}

TEST_F(Crc16, MatchesBitwiseFormForEveryShortLength) {
    const auto data = randomBytes(64, 1);
    for (const std::uint16_t start : kStartValues)
        for (std::uint32_t length = 0; length <= 64; ++length)
            EXPECT_EQ(calculate_crc16_step(start, data.data(), length),
                      crc16Bitwise(start, data.data(), length))
                << "start " << start << " length " << length;
}

TEST_F(Crc16, MatchesBitwiseFormForLongBlocks) {
    // 580 and 790 are the offsets at which the record tests store their CRC word. 65535 and 65536
    // straddle the 16-bit limit, where a 16-bit length would wrap to 0.
    for (const std::size_t length : {580u, 600u, 790u, 1000u, 4096u, 65535u, 65536u, 100003u}) {
        const auto data = randomBytes(length, static_cast<std::uint32_t>(length));
        for (const std::uint16_t start : {0x0000, 0xFFFF, 0x8001})
            EXPECT_EQ(crc(static_cast<std::uint16_t>(start), data),
                      crc16Bitwise(static_cast<std::uint16_t>(start), data.data(), data.size()))
                << "length " << length;
    }
}

// Every remainder after the unrolled passes, from unaligned starts as well.
TEST_F(Crc16, MatchesBitwiseFormForEveryRemainder) {
    // The furthest byte needed is offset 3 plus length 63, so 128 bytes are enough.
    const auto data = randomBytes(128, 2);
    for (std::uint32_t remainder = 0; remainder < 16; ++remainder)
        for (std::uint32_t passes = 0; passes <= 3; ++passes)
            for (std::size_t offset = 0; offset < 4; ++offset) {
                const std::uint32_t length = passes * 16 + remainder;
                // Four consecutive offsets cover each alignment modulo 4, wherever the vector's
                // buffer starts.
                const std::uint8_t* block = data.data() + offset;
                EXPECT_EQ(calculate_crc16_step(0xFFFF, block, length),
                          crc16Bitwise(0xFFFF, block, length))
                    << "length " << length << " offset " << offset;
            }
}

TEST_F(Crc16, ResultCarriesIntoTheNextBlock) {
    std::mt19937 generator(3);
    const auto data = randomBytes(2000, 4);
    for (int trial = 0; trial < 200; ++trial) {
        // The + 1 lets length reach the full 2000 bytes and split reach length, so empty first and
        // second parts can occur.
        const auto length = static_cast<std::uint32_t>(generator() % (data.size() + 1));
        const auto split = static_cast<std::uint32_t>(generator() % (length + 1));
        const auto start = static_cast<std::uint16_t>(generator());
        const std::uint16_t first = calculate_crc16_step(start, data.data(), split);
        EXPECT_EQ(calculate_crc16_step(first, data.data() + split, length - split),
                  calculate_crc16_step(start, data.data(), length))
            << "length " << length << " split " << split;
    }
}

TEST_F(Crc16, AppendedResultGivesZero) {
    std::mt19937 generator(5);
    for (int trial = 0; trial < 100; ++trial) {
        auto data = randomBytes(generator() % 300, static_cast<std::uint32_t>(trial));
        const auto start = static_cast<std::uint16_t>(generator());
        const std::uint16_t result = crc(start, data);
        // The high byte must go first, since it cancels the register's upper half. From 0x375D,
        // appending 0x37 leaves 0x5D00 and appending 0x5D then leaves 0. The record's stored word
        // has the opposite byte order.
        data.push_back(static_cast<std::uint8_t>(result >> 8));
        data.push_back(static_cast<std::uint8_t>(result));
        EXPECT_EQ(crc(start, data), 0) << "length " << data.size() - 2;
    }
}

TEST_F(Crc16, SecondFillChangesNothing) {
    std::array<std::uint32_t, 256> before{};
    for (int index = 0; index < 256; ++index)
        before[index] = velacore::crc16TableEntry(static_cast<std::uint8_t>(index));
    const auto data = randomBytes(1000, 6);
    const std::uint16_t result = crc(0xFFFF, data);

    // SetUp has already filled the table, so these are the second and third fills.
    init_crc16_table();
    init_crc16_table();

    for (int index = 0; index < 256; ++index)
        EXPECT_EQ(velacore::crc16TableEntry(static_cast<std::uint8_t>(index)), before[index]);
    EXPECT_EQ(crc(0xFFFF, data), result);
}

} // namespace
