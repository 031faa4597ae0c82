// Check of a parameter block read back from the scanner.
#include "velacore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Block offsets of the words that the check handles itself.
constexpr std::size_t kExchangedWordLow = 8; // also the word set for type 1's second attempt
constexpr std::size_t kExchangedWordHigh = 582;
constexpr std::size_t kShortBlockCrcWord = 580; // types 0 to 2; inverted word of types 4 and up
constexpr std::size_t kLongBlockCrcWord = 790;  // types 3 and up

// Bytes the CRC covers: the block length less its last two bytes.
constexpr std::size_t kShortBlockCovered = 580; // 582-byte block, types 0 to 2
constexpr std::size_t kType3Covered = 600;      // 602-byte block
constexpr std::size_t kLongBlockCovered = 790;  // 792-byte block, types 4 and up

constexpr std::uint16_t kCrcStart = 0xFFFF;

std::uint16_t readWord(const std::uint8_t* bytes, std::size_t offset) noexcept {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void writeWord(std::uint8_t* bytes, std::size_t offset, std::uint16_t value) noexcept {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

extern "C" {

VelaBool VELACORE_CALL VerifyReadParameterCrc(std::uint16_t invertFlag, std::uint16_t blockType,
                                              ReadBackRecord record) {
    const std::uint8_t* const area = record.blockArea.bytes;
    const bool invert = invertFlag != 0;
    const bool shortBlock = blockType < 3;
    const std::size_t covered =
        shortBlock ? kShortBlockCovered : (blockType == 3 ? kType3Covered : kLongBlockCovered);
    std::uint16_t expected = readWord(area, shortBlock ? kShortBlockCrcWord : kLongBlockCrcWord);

    // The adjustments go into a copy of the covered bytes alone; the
    // parameter itself is left as it arrived.
    std::uint8_t block[kLongBlockCovered];
    std::memcpy(block, area, covered);
    if (!shortBlock) {
        const std::uint16_t low = readWord(block, kExchangedWordLow);
        writeWord(block, kExchangedWordLow, readWord(block, kExchangedWordHigh));
        writeWord(block, kExchangedWordHigh, low);
    }
    if (invert) {
        if (blockType <= 3)
            expected = static_cast<std::uint16_t>(~expected);
        else
            writeWord(block, kShortBlockCrcWord,
                      static_cast<std::uint16_t>(~readWord(block, kShortBlockCrcWord)));
    }

    const auto length = static_cast<std::uint32_t>(covered);
    if (calculate_crc16_step(kCrcStart, block, length) == expected)
        return 1;
    if (blockType != 1)
        return 0;
    // A type-1 block also passes when its CRC was taken with the word 1 at 8.
    writeWord(block, kExchangedWordLow, 1);
    return calculate_crc16_step(kCrcStart, block, length) == expected ? 1 : 0;
}

} // extern "C"
