/*
 * Checks the conversions between list positions and scanner models, and between list positions and
 * scan counts. The model pair shares one mapping, positions 1 to 3 against models 2, 3 and 5, with
 * 0 as the answer for the other inputs tried. The scan count conversions treat values outside 1 to
 * 16 differently, so their edges are tested separately.
 */
#include "velacore.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ListMappings, ModelListPositions) {
    struct Case {
        int32_t position;
        ScannerModel model;
    };
    // 65537 and 65538 hold 1 and 2 in their low 16 bits. A conversion that cut the position to 16
    // bits would return models 2 and 3 here instead of 0.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 5}, Case{0, 0}, Case{4, 0}, Case{-1, 0},
                         Case{65537, 0}, Case{65538, 0}, Case{INT32_MIN, 0}})
        EXPECT_EQ(ScannerModelListIndexToModelNum(c.position), c.model) << c.position;
}

TEST(ListMappings, ModelNumbers) {
    struct Case {
        ScannerModel model;
        int32_t position;
    };
    // 0x0102 has 2 as its low byte, so comparing that byte alone would give position 1.
    for (const Case c : {Case{2, 1}, Case{3, 2}, Case{5, 3}, Case{0, 0}, Case{1, 0}, Case{4, 0},
                         Case{6, 0}, Case{static_cast<ScannerModel>(-2), 0}, Case{0x0102, 0}})
        EXPECT_EQ(ScannerModelNumToListIndex(c.model), c.position) << c.model;
}

TEST(ListMappings, ModelRoundTrips) {
    for (int32_t position = 1; position <= 3; ++position)
        EXPECT_EQ(ScannerModelNumToListIndex(ScannerModelListIndexToModelNum(position)), position);
    for (ScannerModel model : {2, 3, 5})
        EXPECT_EQ(ScannerModelListIndexToModelNum(ScannerModelNumToListIndex(model)), model);
}

TEST(ListMappings, ScanCountToListIndexHasNoUpperLimit) {
    struct Case {
        uint16_t count;
        int32_t position;
    };
    // The count is read as unsigned and the result is wider than 16 bits: 0xFFFF gives 65534.
    // Count 0 stays at 0 instead of becoming -1.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{16, 15}, Case{17, 16}, Case{0x8000, 0x7FFF},
                         Case{0xFFFF, 65534}})
        EXPECT_EQ(ScanCountToListIndex(c.count), c.position) << c.count;
}

TEST(ListMappings, ListIndexToScanCountWrapsAt16Bits) {
    struct Case {
        int16_t position;
        int16_t count;
    };
    // 32767 + 1 does not fit in 16 signed bits and comes out as -32768.
    for (const Case c :
         {Case{0, 1}, Case{15, 16}, Case{-1, 0}, Case{32767, -32768}, Case{-32768, -32767}})
        EXPECT_EQ(ListIndexToScanCount(c.position), c.count) << c.position;
}

TEST(ListMappings, ScancountValueToListIndexKnowsOneToSixteen) {
    for (int16_t count = 1; count <= 16; ++count)
        EXPECT_EQ(ScancountValueToListIndex(count), count - 1);
    // Here 17 gives 0, where ScanCountToListIndex gives 16. Result 0 therefore means either count
    // 1 or a count outside the list.
    for (int16_t count : {0, 17, 100, 32767, -1, -32768})
        EXPECT_EQ(ScancountValueToListIndex(count), 0) << count;
}

TEST(ListMappings, ScanCountZeroDoesNotComeBack) {
    // Counts 0 and 1 share position 0, so 0 goes to 0 and returns as 1.
    EXPECT_EQ(ListIndexToScanCount(static_cast<int16_t>(ScanCountToListIndex(0))), 1);
}

} // namespace
