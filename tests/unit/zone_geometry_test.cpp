/*
 * Checks the beam counts, maximum ranges, measurement error and range clamping of scanner zones.
 * Kinds 1 and 2 are warning zones, with about half the beams and a maximum that depends on the
 * model alone; the other kinds take their maximum from the safety setting as well.
 * GetZoneMaxRange_II picks between the two maxima and, on request, adds the measurement error for
 * the range it picked. Clamped ranges are compared bit by bit, and the last test repeats the
 * calculations under unusual floating-point states where the target has them.
 */
#include "velacore.h"

#include "support/double_bits.hpp"
#include "support/floating_point_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using velacore::test::bitsOf;

TEST(ZoneGeometry, BeamsPerZone) {
    struct Case {
        ZoneKind kind;
        uint16_t beams;
    };
    for (const Case c : {Case{1, 339}, Case{2, 339}, Case{0, 677}, Case{3, 677}, Case{0x8000, 677},
                         Case{0xFFFF, 677}})
        EXPECT_EQ(Get_Beams_perZone(c.kind), c.beams) << c.kind;
}

TEST(ZoneGeometry, BeamsPerHalfZone) {
    struct Case {
        ZoneKind kind;
        uint16_t half;
        uint16_t beams;
    };
    // Halves 0 and 1 get the smaller part, higher values the larger one. The parts add up to the
    // whole zone: 338 + 339 = 677 and 169 + 170 = 339. 0xFFFF and 0x8000 must land in the larger
    // part, which a signed comparison would get wrong.
    for (const Case c : {Case{0, 0, 338}, Case{0, 1, 338}, Case{0, 2, 339}, Case{0, 0xFFFF, 339},
                         Case{0xFFFF, 3, 339}, Case{1, 0, 169}, Case{1, 1, 169}, Case{1, 2, 170},
                         Case{2, 0xFFFF, 170}, Case{2, 0x8000, 170}})
        EXPECT_EQ(Get_Beams_perHalfZone(c.kind, c.half), c.beams) << c.kind << " " << c.half;
}

// Every setting 0 to 3 and some others, against every interesting model.
TEST(ZoneGeometry, MaximaWithAndWithoutTheError) {
    const std::vector<ScannerModel> larger = {3, 4, 5};
    // Model 6 and above fall back to the smaller ranges, so the larger group is 3 to 5 and not
    // everything from 3 up.
    const std::vector<ScannerModel> smaller = {0, 1, 2, 6, 0x7FFF, 0x8000, 0xFFFF};
    struct Row {
        uint16_t setting;
        double largerMax, smallerMax, largerWithError, smallerWithError;
    };
    // Only setting 0 depends on the model. Its 400 is above 300 and gains 11, giving 411, while
    // 300 itself gains 10, giving 310. Settings past 3 act like setting 1; 0x100 would give 400 on
    // the larger models if only its low byte, 0, were read.
    const Row safetyRows[] = {
        {0, 400, 300, 411, 310},      {1, 300, 300, 310, 310},      {2, 250, 250, 260, 260},
        {3, 175, 175, 185, 185},      {4, 300, 300, 310, 310},      {0x100, 300, 300, 310, 310},
        {0x8000, 300, 300, 310, 310}, {0xFFFF, 300, 300, 310, 310},
    };
    for (const Row& row : safetyRows) {
        // None of these is a warning kind, so they share the safety maxima.
        for (const ZoneKind kind : {ZoneKind{0}, ZoneKind{3}, ZoneKind{0xFFFF}}) {
            for (const ScannerModel model : larger) {
                EXPECT_EQ(GetSafetyZoneMaxRange_II(row.setting, model), row.largerMax);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 0, row.setting, model), row.largerMax);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 1, row.setting, model), row.largerWithError)
                    << row.setting << " " << model;
            }
            for (const ScannerModel model : smaller) {
                EXPECT_EQ(GetSafetyZoneMaxRange_II(row.setting, model), row.smallerMax);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 0, row.setting, model), row.smallerMax);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 1, row.setting, model), row.smallerWithError)
                    << row.setting << " " << model;
            }
        }
    }
    // Warning zones: the setting plays no part.
    for (const ZoneKind kind : {ZoneKind{1}, ZoneKind{2}}) {
        // The error still follows the model: 1500 + 11 = 1511 for the larger models, but 1000 + 10
        // = 1010 for the smaller ones, although 1000 is also above 300.
        for (const uint16_t setting : {0, 1, 2, 3, 4, 0xFFFF}) {
            for (const ScannerModel model : larger) {
                EXPECT_EQ(GetWarningZoneMaxRange_II(model), 1500.0);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 0, setting, model), 1500.0);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 1, setting, model), 1511.0);
            }
            for (const ScannerModel model : smaller) {
                EXPECT_EQ(GetWarningZoneMaxRange_II(model), 1000.0);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 0, setting, model), 1000.0);
                EXPECT_EQ(GetZoneMaxRange_II(kind, 1, setting, model), 1010.0);
            }
        }
    }
}

TEST(ZoneGeometry, OnlyTheWholeFlagOneAddsTheError) {
    // 0x10001 and 0xFFFF0001 have 1 in their low 16 bits; they must not count as 1, so all 32 bits
    // are compared.
    for (const int32_t flag : {0, 2, -1, 0x10001, static_cast<int32_t>(0xFFFF0001u), INT32_MIN})
        EXPECT_EQ(GetZoneMaxRange_II(0, flag, 0, 5), 400.0) << flag;
    EXPECT_EQ(GetZoneMaxRange_II(0, 1, 0, 5), 411.0);
}

TEST(ZoneGeometry, MeasurementError) {
    struct Case {
        double range;
        ScannerModel model;
        double error;
    };
    // The next double after 300 shows that the limit is strict: 300 gives 10 and this value gives
    // 11. NaN fails the comparison and so gets 10.
    const double above300 = std::nextafter(300.0, kInfinity);
    for (const Case c :
         {Case{300, 5, 10}, Case{above300, 5, 11}, Case{above300, 3, 11}, Case{above300, 4, 11},
          Case{1500, 2, 10}, Case{1500, 6, 10}, Case{1500, 0xFFFF, 10}, Case{kNaN, 5, 10},
          Case{-kNaN, 5, 10}, Case{kInfinity, 5, 11}, Case{kInfinity, 2, 10},
          Case{-kInfinity, 5, 10}, Case{0, 5, 10}, Case{-0.0, 5, 10}})
        EXPECT_EQ(GetMeasurementError(c.range, c.model), c.error) << c.range << " " << c.model;
}

// One input pair and its expected result, shared by the clamp test and the caller state test.
struct ClampCase {
    double beamRange;
    double maximum;
    double result;
};

const std::vector<ClampCase>& clampCases() {
    // The low limit is tested first: anything below 9, or NaN, becomes 9, even when the maximum is
    // 5. Otherwise a range above the maximum becomes maximum - 0.6, so 320 against 310 gives
    // 309.4, and anything else passes unchanged, including 309.5. The lowered value is not raised
    // to 9 again: 10 against 5 gives 4.4. A NaN maximum lowers nothing, because comparisons with
    // it are false.
    static const std::vector<ClampCase> cases = {
        {8.99, 310, 9},
        {-0.0, 310, 9},
        {0.0, 310, 9},
        {-kInfinity, 310, 9},
        {kNaN, 310, 9},
        {-kNaN, kNaN, 9},
        {std::nextafter(9.0, 0.0), 310, 9},
        {std::numeric_limits<double>::denorm_min(), 310, 9},
        {9, 9, 9},
        {9, 310, 9},
        {310, 310, 310},
        {320, 310, 309.4},
        {320, 300, 299.4},
        {309.5, 310, 309.5},
        {std::nextafter(310.0, kInfinity), 310, 309.4},
        {10, 5, 4.4},
        {5, 5, 9},
        {9, std::nextafter(9.0, 0.0), 8.399999999999999}, // below 9 once taken off
        {10, 0.6, 0.0},
        {10, -kInfinity, -kInfinity},
        {kInfinity, 1500, 1499.4},
        {kInfinity, kInfinity, kInfinity},
        {9, kNaN, 9},
        {1e300, kNaN, 1e300},
        {kInfinity, kNaN, kInfinity},
    };
    return cases;
}

TEST(ZoneGeometry, VerifyBeamRange) {
    // Comparing bits tells 0.0 from -0.0, which == treats as equal. That matters for 10 against
    // 0.6.
    for (const ClampCase& c : clampCases())
        EXPECT_EQ(bitsOf(VerifyBeamRange(c.beamRange, c.maximum)), bitsOf(c.result))
            << c.beamRange << " " << c.maximum << " gave "
            << VerifyBeamRange(c.beamRange, c.maximum);
}

// maximum - 0.6, rounded once to nearest: values where the other rounding
// modes would give a neighbour.
TEST(ZoneGeometry, MaximumLessSixTenthsIsRoundedToNearest) {
    struct Case {
        double maximum;
        std::uint64_t resultBits;
    };
    // The largest double exceeds each maximum here, so the subtraction always runs. At 0x1p60
    // neighbouring doubles are more than 100 apart, so taking off 0.6 changes nothing. Just below
    // 0x1p53 they are 1 apart, and the result rounds to 0x1p53 - 1.
    for (const Case c : {Case{300, 0x4072B66666666666u}, Case{310, 0x4073566666666666u},
                         Case{1e6, 0x412E847ECCCCCCCDu}, Case{0x1p60, 0x43B0000000000000u},
                         Case{0x1p53, 0x433FFFFFFFFFFFFFu}})
        EXPECT_EQ(bitsOf(VerifyBeamRange(std::numeric_limits<double>::max(), c.maximum)),
                  c.resultBits)
            << c.maximum;
}

#if VELACORE_TEST_HAS_X86_FP_STATE

// The caller's floating-point state changes nothing.
TEST(ZoneGeometry, SameResultsUnderEveryCallerState) {
    // Ranges and maxima go into one list, since each value is later used in both roles.
    std::vector<double> inputs;
    for (const ClampCase& c : clampCases()) {
        inputs.push_back(c.beamRange);
        inputs.push_back(c.maximum);
    }
    // 0x1p-1060 and 1e-310 are subnormal, so a state that treats such numbers as zero could change
    // their results.
    for (const double maximum : {300.0, 310.0, 1e6, 0x1p53, 123.456, 0x1p-1060, 1e-310})
        inputs.push_back(maximum);

    // Runs the whole set of calculations in a fixed order, so two runs can be compared entry by
    // entry.
    const auto results = [&inputs] {
        std::vector<std::uint64_t> out;
        for (const double beamRange : inputs) {
            for (const double maximum : inputs)
                out.push_back(bitsOf(VerifyBeamRange(beamRange, maximum)));
            for (const ScannerModel model : {2, 5})
                out.push_back(bitsOf(GetMeasurementError(beamRange, model)));
        }
        for (const uint16_t setting : {0, 1, 2, 3, 4})
            for (const ZoneKind kind : {0, 1})
                out.push_back(bitsOf(GetZoneMaxRange_II(kind, 1, setting, 5)));
        return out;
    };
    // The reference run comes before any unusual state is set.
    const std::vector<std::uint64_t> expected = results();
    for (const velacore::test::CallerState& state : velacore::test::unusualCallerStates()) {
        // Declared outside the inner block so that the comparison and its messages come after the
        // scope has ended.
        std::vector<std::uint64_t> got;
        {
            velacore::test::ScopedCallerState scope(state);
            got = results();
        }
        EXPECT_EQ(got, expected) << state.name;
    }
}

#else
// Keeps the test's name on targets without these registers, where it is reported as skipped.
TEST(ZoneGeometry, SameResultsUnderEveryCallerState) {
    GTEST_SKIP() << "this target has no x87 or MXCSR";
}
#endif

} // namespace
