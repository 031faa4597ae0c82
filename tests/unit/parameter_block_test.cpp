#include "velacore.h"

#include "support/crc16_reference.hpp"
#include "support/random_bytes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Word {
    std::size_t offset;
    std::uint16_t value;
};

// A host record on the heap (it is 191,336 bytes), all zero in its block area
// and filled with a pattern outside it. Every check is followed by a
// comparison with a snapshot taken just before it.
class ParameterBlockCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        init_crc16_table();
        for (std::size_t i = 0; i < sizeof record_->hostData; ++i)
            record_->hostData[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }

    void setWord(std::size_t offset, std::uint16_t value) {
        record_->blockArea.bytes[offset] = static_cast<std::uint8_t>(value);
        record_->blockArea.bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }

    void setBlock(const std::vector<Word>& words) {
        std::memset(record_->blockArea.bytes, 0, sizeof record_->blockArea.bytes);
        for (const Word& word : words)
            setWord(word.offset, word.value);
    }

    std::uint8_t* block() { return record_->blockArea.bytes; }

    VelaBool verify(std::uint16_t flag, std::uint16_t type) {
        *snapshot_ = *record_;
        const VelaBool result = VerifyReadParameterCrc(flag, type, *record_);
        EXPECT_EQ(std::memcmp(record_.get(), snapshot_.get(), sizeof(ReadBackRecord)), 0)
            << "record changed by type " << type << " flag " << flag;
        return result;
    }

  private:
    std::unique_ptr<ReadBackRecord> record_ = std::make_unique<ReadBackRecord>();
    std::unique_ptr<ReadBackRecord> snapshot_ = std::make_unique<ReadBackRecord>();
};

struct Case {
    std::vector<Word> words;
    std::vector<std::uint16_t> types;
    std::vector<std::uint16_t> flags;
    VelaBool result;
};

void PrintTo(const Word& word, std::ostream* out) {
    *out << word.value << "@" << word.offset;
}

TEST_F(ParameterBlockCheck, ResultsByTypeAndFlag) {
    const std::vector<std::uint16_t> anySet = {1, 2, 0x8000, 0xFFFF};
    const std::vector<std::uint16_t> longTypes = {4, 5, 0x7FFF, 0x8000, 0xFFFF};
    const std::vector<Case> cases = {
        // Short blocks: the stored word at 580, complemented when the flag is set.
        {{{580, 0xBB47}}, {0, 1, 2}, {0}, 1},
        {{{580, 0xBB47}}, {0, 1, 2}, anySet, 0},
        {{{580, 0x44B8}}, {0, 1, 2}, anySet, 1},
        {{{580, 0x44B8}}, {0, 1, 2}, {0}, 0},
        // The short block ends at 582: a stored word at 790 means nothing.
        {{{790, 0xBB47}}, {0, 1, 2}, {0}, 0},
        // Type 3: stored at 790, not 600; complemented when the flag is set.
        {{{790, 0x5B32}}, {3}, {0}, 1},
        {{{600, 0x5B32}}, {3}, {0}, 0},
        {{{790, 0xA4CD}}, {3}, anySet, 1},
        {{{790, 0x5B32}}, {3}, anySet, 0},
        // Long blocks: the flag complements the covered word at 580 instead.
        {{{790, 0xAA23}}, longTypes, {0}, 1},
        {{{790, 0xAA23}}, longTypes, anySet, 0},
        {{{790, 0x55DC}}, longTypes, anySet, 0},
        {{{790, 0x394F}}, longTypes, anySet, 1},
        {{{790, 0x394F}}, longTypes, {0}, 0},
        // Type 3's stored word lies outside the bytes a long block covers.
        {{{790, 0xAA23}}, {3}, {0}, 0},
        {{{790, 0x5B32}}, longTypes, {0}, 0},
    };
    for (const Case& c : cases) {
        setBlock(c.words);
        for (const std::uint16_t type : c.types)
            for (const std::uint16_t flag : c.flags)
                EXPECT_EQ(verify(flag, type), c.result)
                    << ::testing::PrintToString(c.words) << " type " << type << " flag " << flag;
    }
}

TEST_F(ParameterBlockCheck, SecondAttemptForTypeOneAlone) {
    // 0x912C is the CRC of the first 580 bytes with the word 1 at 8.
    for (const std::uint16_t wordAt8 : {0x0000, 0x0002, 0x0100, 0xFFFF}) {
        setBlock({{8, wordAt8}, {580, 0x912C}});
        EXPECT_EQ(verify(0, 1), 1) << wordAt8;
        EXPECT_EQ(verify(0, 0), 0) << wordAt8;
        EXPECT_EQ(verify(0, 2), 0) << wordAt8;
        // The retry compares with the complemented word as well.
        setBlock({{8, wordAt8}, {580, 0x912C ^ 0xFFFF}});
        EXPECT_EQ(verify(1, 1), 1) << wordAt8;
        EXPECT_EQ(verify(1, 0), 0) << wordAt8;
    }
    setBlock({{8, 1}, {580, 0x912C}});
    for (const std::uint16_t type : {0, 1, 2})
        EXPECT_EQ(verify(0, type), 1) << type;
    // A block that fails both attempts.
    setBlock({{8, 5}, {580, 0x1234}});
    EXPECT_EQ(verify(0, 1), 0);
}

TEST_F(ParameterBlockCheck, WordsAt8And582AreExchanged) {
    setBlock({{8, 1}, {790, 0x29BD}});
    EXPECT_EQ(verify(0, 3), 1);
    setBlock({{582, 1}, {790, 0x29BD}});
    EXPECT_EQ(verify(0, 3), 0);
}

// Over random blocks: a block whose stored word was computed the scanner's way
// passes, a change to any covered byte fails it, and bytes outside the covered
// range do not count.
TEST_F(ParameterBlockCheck, RandomBlocksAndUncoveredBytes) {
    struct Layout {
        std::uint16_t type;
        std::size_t covered;
        std::size_t stored;
    };
    std::mt19937 generator(11);
    for (const Layout layout : {Layout{0, 580, 580}, Layout{2, 580, 580}, Layout{3, 600, 790},
                                Layout{4, 790, 790}, Layout{0xFFFF, 790, 790}}) {
        for (const std::uint16_t flag : {0, 1}) {
            for (std::size_t i = 0; i < 792; ++i)
                block()[i] = velacore::test::randomByte(generator);
            // The bytes the scanner's CRC ran over.
            std::uint8_t sent[792];
            std::memcpy(sent, block(), sizeof sent);
            if (layout.type >= 3) {
                std::swap(sent[8], sent[582]);
                std::swap(sent[9], sent[583]);
            }
            if (layout.type > 3 && flag != 0) {
                sent[580] ^= 0xFF;
                sent[581] ^= 0xFF;
            }
            std::uint16_t stored = velacore::test::crc16Bitwise(0xFFFF, sent, layout.covered);
            if (layout.type <= 3 && flag != 0)
                stored ^= 0xFFFF;
            setWord(layout.stored, stored);
            EXPECT_EQ(verify(flag, layout.type), 1) << layout.type;

            for (std::size_t i = layout.covered; i < 792; ++i)
                if (i != layout.stored && i != layout.stored + 1)
                    block()[i] ^= 0x5A;
            EXPECT_EQ(verify(flag, layout.type), 1) << layout.type;

            const std::size_t changed = generator() % layout.covered;
            block()[changed] ^= 0x01;
            EXPECT_EQ(verify(flag, layout.type), 0) << layout.type << " byte " << changed;
        }
    }
}

} // namespace
