// Word-wise XOR encoding of data blocks with the host's 16-bit key.
#include "velacore.h"

#include <cstddef>
#include <cstdint>

extern "C" {

void VELACORE_CALL EnDecodeData(const std::uint8_t* source, std::uint16_t key, std::uint16_t length,
                                std::uint8_t* destination) {
    // Byte-wise access: neither block needs alignment, and destination may be
    // source (each word is read before it is written, offsets ascending).
    const auto keyLow = static_cast<std::uint8_t>(key & 0xFFu);
    const auto keyHigh = static_cast<std::uint8_t>(key >> 8);
    const std::size_t size = length;
    std::size_t offset = 0;
    for (; offset + 1 < size; offset += 2) {
        const std::uint8_t low = source[offset];
        const std::uint8_t high = source[offset + 1];
        destination[offset] = static_cast<std::uint8_t>(low ^ keyLow);
        destination[offset + 1] = static_cast<std::uint8_t>(high ^ keyHigh);
    }
    if (offset < size)
        destination[offset] = static_cast<std::uint8_t>(source[offset] ^ keyLow);
}

} // extern "C"
