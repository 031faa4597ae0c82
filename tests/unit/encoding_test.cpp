/*
 * Checks EnDecodeData, which XORs a block with the two bytes of a 16-bit key in turn and writes
 * the result to a destination that may be the source itself. Short blocks are compared with
 * written-out results, longer ones with expectedByte, a separate model that works from the offset
 * alone. Guard bytes next to the destination show whether a call wrote outside the length it was
 * given.
 */
#include "velacore.h"

#include "support/random_bytes.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The largest length a uint16_t can carry, so the casts to uint16_t below lose nothing.
constexpr std::size_t kMaxLength = 65535;
// Put into destinations before a call; a guard that still holds it afterwards counts as not
// written.
constexpr uint8_t kUntouched = 0xC3;

// What the encoding gives at one offset: even offsets take the key's low
// byte, odd offsets its high byte, whatever the length.
uint8_t expectedByte(const std::vector<uint8_t>& source, std::size_t offset, uint16_t key) {
    // With key 0xABCD, offset 0 is combined with 0xCD and offset 1 with 0xAB. The shift needs no
    // mask, because the key has only 16 bits.
    const unsigned keyByte = (offset % 2 == 0) ? (key & 0xFFu) : (key >> 8);
    return static_cast<uint8_t>(source[offset] ^ keyByte);
}

using velacore::test::randomBytes;

TEST(EnDecodeData, ShortBlocks) {
    struct Case {
        std::vector<uint8_t> source;
        uint16_t key;
        std::vector<uint8_t> expected;
    };
    // Odd lengths end on the key's low byte: at length 3 and key 0xABCD the last byte is 0x56 ^
    // 0xCD. A source of zeros shows the key bytes themselves, and 0xFF under 0xFFFF cancels to
    // zero.
    const std::vector<Case> cases = {
        {{}, 0xFFFF, {}},
        {{0x12}, 0xABCD, {0x12 ^ 0xCD}},
        {{0x12, 0x34}, 0xABCD, {0x12 ^ 0xCD, 0x34 ^ 0xAB}},
        {{0x12, 0x34, 0x56}, 0xABCD, {0x12 ^ 0xCD, 0x34 ^ 0xAB, 0x56 ^ 0xCD}},
        {{0x00, 0x00, 0x00, 0x00}, 0x0102, {0x02, 0x01, 0x02, 0x01}},
        {{0xDE, 0xAD, 0xBE, 0xEF, 0x01}, 0x0000, {0xDE, 0xAD, 0xBE, 0xEF, 0x01}},
        {{0xFF, 0xFF, 0xFF}, 0xFFFF, {0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        // One byte of guard on either side.
        std::vector<uint8_t> destination(c.source.size() + 2, kUntouched);
        EnDecodeData(c.source.data(), c.key, static_cast<uint16_t>(c.source.size()),
                     destination.data() + 1);
        EXPECT_EQ(destination.front(), kUntouched);
        EXPECT_EQ(destination.back(), kUntouched);
        const std::vector<uint8_t> result(destination.begin() + 1, destination.end() - 1);
        EXPECT_EQ(result, c.expected) << "length " << c.source.size();
    }
}

TEST(EnDecodeData, LengthZeroTouchesNothing) {
    uint8_t source[2] = {1, 2};
    uint8_t destination[2] = {kUntouched, kUntouched};
    EnDecodeData(source, 0xFFFF, 0, destination);
    EXPECT_EQ(destination[0], kUntouched);
    EXPECT_EQ(destination[1], kUntouched);
    EnDecodeData(source, 0xFFFF, 0, source);
    EXPECT_EQ(source[0], 1);
    EXPECT_EQ(source[1], 2);
    // Nothing is read or written, so null blocks are accepted too.
    EnDecodeData(nullptr, 0xFFFF, 0, destination);
    EnDecodeData(source, 0xFFFF, 0, nullptr);
    EnDecodeData(nullptr, 0xFFFF, 0, nullptr);
    EXPECT_EQ(destination[0], kUntouched);
    EXPECT_EQ(destination[1], kUntouched);
}

// Every byte below the length is written, none at or beyond it, for lengths
// around both ends of the range (65,535 included).
TEST(EnDecodeData, WritesExactlyTheLength) {
    constexpr uint16_t key = 0x5AA5;
    const std::vector<uint8_t> source = randomBytes(kMaxLength + 1, 1);
    const std::vector<uint8_t> sourceCopy = source;
    // The expected byte depends on the offset but not on the length, so the prefix of one
    // full-length result is the reference for each shorter length.
    std::vector<uint8_t> full(kMaxLength);
    for (std::size_t i = 0; i < kMaxLength; ++i)
        full[i] = expectedByte(source, i, key);

    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 2048; ++length)
        lengths.push_back(length);
    for (std::size_t length = kMaxLength - 256; length <= kMaxLength; ++length)
        lengths.push_back(length);
    // The stretch between the two dense ranges is only sampled; the odd step makes successive
    // lengths alternate between odd and even.
    for (std::size_t length = 2049; length < kMaxLength - 256; length += 1021)
        lengths.push_back(length);

    // The extra byte gives length 65,535 a guard position too, at index 65,535.
    std::vector<uint8_t> destination(kMaxLength + 1);
    for (const std::size_t length : lengths) {
        // Resets everything up to and including the guard, so that bytes left by an earlier call
        // cannot pass for this one's.
        std::fill(destination.begin(), destination.begin() + length + 1, kUntouched);
        EnDecodeData(source.data(), key, static_cast<uint16_t>(length), destination.data());
        ASSERT_TRUE(std::equal(destination.begin(), destination.begin() + length, full.begin()))
            << "length " << length;
        ASSERT_EQ(destination[length], kUntouched) << "length " << length;
    }
    EXPECT_EQ(source, sourceCopy);
}

// Neither block needs alignment; in place gives what a separate block gets.
TEST(EnDecodeData, UnalignedAndInPlace) {
    // The 16 spare bytes leave room for the largest offset: 7 + 4095 = 4102 of 4112 bytes.
    const std::vector<uint8_t> original = randomBytes(4096 + 16, 2);
    for (const std::size_t sourceOffset : {0u, 1u, 2u, 3u, 5u, 7u}) {
        for (const std::size_t destinationOffset : {0u, 1u, 3u, 6u}) {
            for (const std::size_t length : {1u, 2u, 3u, 63u, 64u, 4095u}) {
                SCOPED_TRACE(::testing::Message() << "source +" << sourceOffset << ", destination +"
                                                  << destinationOffset << ", length " << length);
                const uint16_t key = 0x9E37;
                // Copied from the offset on, so that index 0 is the first byte of the block: the
                // key bytes alternate by position in the block, not by address.
                const std::vector<uint8_t> source(original.begin() + sourceOffset,
                                                  original.begin() + sourceOffset + length);
                std::vector<uint8_t> destinationArea(length + destinationOffset + 1, kUntouched);
                EnDecodeData(original.data() + sourceOffset, key, static_cast<uint16_t>(length),
                             destinationArea.data() + destinationOffset);
                for (std::size_t i = 0; i < destinationOffset; ++i)
                    ASSERT_EQ(destinationArea[i], kUntouched);
                ASSERT_EQ(destinationArea.back(), kUntouched);
                for (std::size_t i = 0; i < length; ++i)
                    ASSERT_EQ(destinationArea[destinationOffset + i], expectedByte(source, i, key))
                        << "offset " << i;

                std::vector<uint8_t> inPlaceArea = original;
                EnDecodeData(inPlaceArea.data() + sourceOffset, key, static_cast<uint16_t>(length),
                             inPlaceArea.data() + sourceOffset);
                ASSERT_TRUE(std::equal(inPlaceArea.begin() + sourceOffset,
                                       inPlaceArea.begin() + sourceOffset + length,
                                       destinationArea.begin() + destinationOffset));
                ASSERT_TRUE(std::equal(inPlaceArea.begin(), inPlaceArea.begin() + sourceOffset,
                                       original.begin()));
                ASSERT_TRUE(std::equal(inPlaceArea.begin() + sourceOffset + length,
                                       inPlaceArea.end(),
                                       original.begin() + sourceOffset + length));
            }
        }
    }
}

TEST(EnDecodeData, EncodingTwiceRestoresTheBlock) {
    const std::vector<uint8_t> original = randomBytes(kMaxLength, 3);
    // 0x00FF changes bytes at even offsets only and 0xFF00 those at odd offsets, so each half of
    // the key is also tried alone.
    for (const uint16_t key : {uint16_t{0x0000}, uint16_t{0x00FF}, uint16_t{0xFF00},
                               uint16_t{0xFFFF}, uint16_t{0x1234}}) {
        std::vector<uint8_t> encoded(kMaxLength);
        std::vector<uint8_t> block = original;
        EnDecodeData(block.data(), key, static_cast<uint16_t>(kMaxLength), encoded.data());
        if (key == 0)
            EXPECT_EQ(encoded, original) << "a zero key copies";
        else
            EXPECT_NE(encoded, original);
        // XOR with the same key byte cancels itself: 0x12 ^ 0xCD = 0xDF, and 0xDF ^ 0xCD = 0x12.
        // This second pass runs in place over the full length.
        EnDecodeData(encoded.data(), key, static_cast<uint16_t>(kMaxLength), encoded.data());
        EXPECT_EQ(encoded, original) << "key " << key;
    }
}

} // namespace
