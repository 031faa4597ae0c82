// Mappings between the host's selection-list positions and the values that
// stand at them: scanner model numbers and scan counts.
#include "velacore.h"

#include <cstdint>

extern "C" {

ScannerModel VELACORE_CALL ScannerModelListIndexToModelNum(std::int32_t listPosition) {
    // The whole 32-bit position counts: 2^16 + 1 is not position 1.
    switch (listPosition) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 5;
    default: return 0;
    }
}

std::int32_t VELACORE_CALL ScannerModelNumToListIndex(ScannerModel model) {
    switch (model) {
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    default: return 0;
    }
}

std::int32_t VELACORE_CALL ScanCountToListIndex(std::uint16_t scanCount) {
    // No upper limit; only the count 0 would go below position 0.
    return scanCount == 0 ? 0 : static_cast<std::int32_t>(scanCount) - 1;
}

std::int16_t VELACORE_CALL ListIndexToScanCount(std::int16_t listPosition) {
    // Wraps at 16 bits: 0xFFFF gives 0 and 32767 gives -32768.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(listPosition) + 1u);
}

std::int16_t VELACORE_CALL ScancountValueToListIndex(std::int16_t scanCount) {
    // Only the counts 1 to 16 have a position; 0 wraps to 0xFFFF and fails.
    const auto position = static_cast<std::uint16_t>(static_cast<std::uint16_t>(scanCount) - 1u);
    return position <= 15 ? static_cast<std::int16_t>(position) : std::int16_t{0};
}

} // extern "C"
