/*
 * Pins RoundOffDouble and the beam angle tables to exact bit patterns. The expected values follow
 * one path: value times factor in extended precision, cut toward zero to a 64-bit integer, its low
 * 32 bits read as a signed number, and that number divided by the factor. Hand-picked pairs come
 * first, then tables read through zoneTable. The last tests rerun the library under unusual
 * floating-point states and against an x87 reference, and skip themselves on targets without that
 * hardware.
 */
#include "libconfig/beam_angles.hpp"
#include "velacore.h"

#include "support/double_bits.hpp"
#include "support/floating_point_state.hpp"
#include "support/x87_reference.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using velacore::kBeamCount;
using velacore::test::bitsOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// 0.0 and -0.0 compare equal as doubles and NaN equals nothing, so results are mostly compared as
// bits.
constexpr std::uint64_t kPositiveZero = 0;
constexpr std::uint64_t kNegativeZero = 0x8000000000000000u;
// The double nearest 180/pi: radians back to degrees.
constexpr double kRadiansToDegrees = 57.29577951308232;

std::vector<double> zoneTable(ZoneKind kind, double factor) {
    std::vector<double> table(static_cast<std::size_t>(Get_Beams_perZone(kind)));
    BeamAngle_InitZoneBeams(kind, table.data(), factor);
    return table;
}

// FNV-1a over the little-endian bytes of the doubles.
std::uint64_t fingerprint(const std::vector<double>& values) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const double value : values) {
        const std::uint64_t word = bitsOf(value);
        // Shifting takes the lowest byte first on a host of either byte order, so the stored
        // fingerprints do not depend on the machine.
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xFFu;
            hash *= 0x100000001b3u;
        }
    }
    return hash;
}

TEST(RoundOffDouble, CutsTowardZeroAfterTheExtendedProduct) {
    struct Case {
        double value;
        double factor;
        double result;
    };
    // The double 0.3 lies just below 0.3: a product rounded to double would reach 3, but the
    // extended one stays below and gives 2 / 10. From 2^31 on the low 32 bits decide: 3000000000 -
    // 4294967296 = -1294967296.
    for (const Case c : {
             Case{0.3, 10, 0.2}, // 3 - 2^-53 in extended, cut to 2
             Case{0.6, 10, 0.5}, Case{0.7, 10, 0.6}, Case{0.5, 10, 0.5}, Case{0.1, 10, 0.1},
             Case{2.71828, 100, 2.71}, Case{-2.71828, 100, -2.71}, Case{2.71828, -100, 2.71},
             Case{2147483647.9, 1, 2147483647},
             Case{2147483648.0, 1, -2147483648.0}, // wraps at 2^31
             Case{3000000000.0, 1, -1294967296.0}, // modulo 2^32
             Case{-2147483649.0, 1, 2147483647.0}, // wraps below -2^31
             Case{4294967296.0 + 5, 1, 5},         // 2^32 + 5
             Case{-4294967296.0 - 5, 1, -5},
             Case{0x1p62 + 0x1p40 + 0x1p20 * 3, 1, 0x1p20 * 3}, // inside 64 bits
             Case{-0x1p63, 1, 0},                               // -2^63 itself: low bits 0
             Case{0x1.8p1023, 0x1p-1023, 0x1p1023},             // subnormal factor
             Case{0x1.8p-1023, 0x1p1023, 0x1p-1023},            // subnormal value and result
         })
        EXPECT_EQ(bitsOf(RoundOffDouble(c.value, c.factor)), bitsOf(c.result))
            << c.value << " * " << c.factor << " gave " << RoundOffDouble(c.value, c.factor);
}

TEST(RoundOffDouble, ZerosAndValuesBeyondTheRange) {
    struct Case {
        double value;
        double factor;
        std::uint64_t resultBits;
    };
    // An integer 0 has no sign, so a zero result takes its sign from the factor alone: -0.5 * 1 is
    // cut to 0 and 0 / 1 is +0, while 0.5 * -1 ends as 0 / -1, which is -0.
    for (const Case c : {
             Case{0.5, 1, kPositiveZero},
             Case{0.5, -1, kNegativeZero},
             Case{-0.5, 1, kPositiveZero},
             Case{-0.0, 1, kPositiveZero},
             Case{0.0, -1, kNegativeZero},
             Case{1e19, 1, kPositiveZero}, // beyond 2^63: -2^63, low bits 0
             Case{-1e19, 1, kPositiveZero},
             Case{0x1p63, 1, kPositiveZero},
             Case{1e300, 1e300, kPositiveZero}, // the extended product does not overflow
             Case{kNaN, 1000, kPositiveZero},
             Case{kInfinity, 1000, kPositiveZero},
             Case{-kInfinity, 1000, kPositiveZero},
             Case{kNaN, -1000, kNegativeZero},
             Case{5, kInfinity, kPositiveZero},
             Case{5, -kInfinity, kNegativeZero},
             Case{0x1p-1074, 1, kPositiveZero},
         })
        EXPECT_EQ(bitsOf(RoundOffDouble(c.value, c.factor)), c.resultBits)
            << c.value << " * " << c.factor;
    // A NaN value is lost in the conversion to an integer, but a NaN factor is also the divisor
    // and so reaches the result.
    EXPECT_TRUE(std::isnan(RoundOffDouble(1, kNaN)));
    EXPECT_TRUE(std::isnan(RoundOffDouble(kNaN, kNaN)));
}

// Quotients below the normal range: rounded to extended, then to a subnormal double.
TEST(RoundOffDouble, QuotientsOutsideTheNormalRange) {
    const double hugeFactor = 0x1.8p1023;
    // 2.5 * 2^-1023 * f = 3.75: m = 3, and 3 / f = 2^-1022 exactly.
    EXPECT_EQ(bitsOf(RoundOffDouble(2.5 * 0x1p-1023, hugeFactor)), 0x0010000000000000u);
    // 1 / 1.5 * 2^-1023, rounded to extended and then to a subnormal double.
    EXPECT_EQ(bitsOf(RoundOffDouble(0x1p-1023, hugeFactor)), 0x0005555555555555u);
    // The signs cancel in the product, 1.5, which is cut to 1; dividing by the negative factor
    // then sets the sign bit.
    EXPECT_EQ(bitsOf(RoundOffDouble(-0x1p-1023, -hugeFactor)), 0x8005555555555555u);
}

// One beam followed through its stages: degrees, radians, table entry. The first two are kept as
// bits so that an error in the last place shows.
struct BeamRow {
    int beam;
    std::uint64_t angleBits;
    std::uint64_t radiansBits;
    // Cut, not rounded: beam 338 has 1.5707963 radians, so 1570.796 becomes 1570 and 1.57 is
    // stored.
    double storedFor1000;
};

// Angles in degrees, radians, and the stored values for the factor 1000.
const BeamRow kRows[] = {
    {0, 0x406c266666666666u, 0x400f71a045962636u, 3.93},
    {1, 0x406c199999999999u, 0x400f63540d144a85u, 3.923},
    {2, 0x406c0ccccccccccc, 0x400f5507d4926ed4u, 3.916},
    {100, 0x4067266666666666u, 0x4009dbda32dc5515u, 3.232},
    {338, 0x40567fffffffffffu, 0x3ff921fb54442d17u, 1.57},
    {562, 0x3fd99999999997ecu, 0x3f7c987103b76015u, 0.006},
    {563, 0xbd1ae00000000000u, 0xbcbe0508a4a6c416u, 0.0},
    {564, 0xbfd9999999999b48u, 0xbf7c987103b763d6u, -0.006},
    {675, 0xc04666666666666au, 0xbfe90562e34075bau, -0.781},
    {676, 0xc04699999999999du, 0xbfe93e93c547e47bu, -0.788},
};

TEST(BeamAngles, RowsForTheFactor1000) {
    using velacore::beamAngleDegrees;
    using velacore::degreesToRadians;
    using velacore::kLastBeamAngle;
    const std::vector<double> table = zoneTable(0, 1000);
    for (const BeamRow& row : kRows) {
        // The angles start at 225.2 and fall by 0.4 per beam, so beam 338 is nominally 90 and beam
        // 563 nominally 0. The formula's rounding error is part of the expected bits.
        const double angle = beamAngleDegrees(row.beam);
        EXPECT_EQ(bitsOf(angle), row.angleBits) << row.beam;
        // The last beam takes the angle -45.2, not the formula's.
        const double radians = degreesToRadians(row.beam == 676 ? kLastBeamAngle : angle);
        EXPECT_EQ(bitsOf(radians), row.radiansBits) << row.beam;
        EXPECT_EQ(bitsOf(table[static_cast<std::size_t>(row.beam)]), bitsOf(row.storedFor1000))
            << row.beam;
    }
    EXPECT_EQ(beamAngleDegrees(338), 89.99999999999999);
    EXPECT_EQ(beamAngleDegrees(563), -2.3869795029440866e-14);
    EXPECT_EQ(beamAngleDegrees(676), -45.200000000000024);
}

// Whole tables against fingerprints of an independent exact computation.
TEST(BeamAngles, WholeTables) {
    struct Case {
        double factor;
        std::uint64_t safetyZone;
        std::uint64_t warningZone;
    };
    // 1000 and -1000 share the warning fingerprint but not the safety one. At this factor only
    // beam 563 is cut to zero, and that zero takes the factor's sign; being odd, the beam is
    // absent from a warning zone.
    for (const Case c : {Case{1.0, 0xccff854cb5afe978u, 0x321fac4e97bd4e60u},
                         Case{1000.0, 0xadd8c651be0eca82u, 0xc3a739a06b7a55e3u},
                         Case{-1000.0, 0xe3ef3e529d0c5802u, 0xc3a739a06b7a55e3u},
                         Case{1e9, 0x996bf0c0b810bacau, 0xaec7d9926ae33baau},
                         Case{kRadiansToDegrees, 0x5ab725a6c9f1299bu, 0xcbdfece3aabd129bu},
                         Case{546366562.0, 0x02b43850d2842a43u, 0x133eecda4f78594eu},
                         Case{0.001, 0x23bdf29918fe0045u, 0x48344bcd72817505u},
                         Case{3e15, 0x472b7a787f303999u, 0xb595b7801dbd5824u}}) {
        EXPECT_EQ(fingerprint(zoneTable(0, c.factor)), c.safetyZone) << c.factor;
        EXPECT_EQ(fingerprint(zoneTable(1, c.factor)), c.warningZone) << c.factor;
    }
}

TEST(BeamAngles, FactorOne) {
    const std::vector<double> table = zoneTable(0, 1);
    for (std::size_t beam = 0; beam < table.size(); ++beam) {
        // Whole radians: beam 133 is at 172 degrees, 3.002 radians, and beam 134 at 171.6, 2.995.
        // The negative angles at the end stay above -1 radian and are cut to 0 too.
        const double expected = beam <= 133 ? 3 : beam <= 276 ? 2 : beam <= 419 ? 1 : 0;
        EXPECT_EQ(bitsOf(table[beam]), bitsOf(expected)) << beam; // zeros are positive
    }
}

TEST(BeamAngles, WarningZonesTakeEverySecondBeam) {
    for (const double factor : {1.0, 1000.0, -1000.0, 1e9, kRadiansToDegrees}) {
        const std::vector<double> safety = zoneTable(0, factor);
        const std::vector<double> warning = zoneTable(1, factor);
        // Fatal on failure, since the indexing below relies on this size. Element 338 is beam 2 *
        // 338 = 676, so the shorter table still ends on the last beam.
        ASSERT_EQ(warning.size(), 339u);
        for (std::size_t element = 0; element < warning.size(); ++element)
            EXPECT_EQ(bitsOf(warning[element]), bitsOf(safety[2 * element])) << element;
        EXPECT_EQ(bitsOf(warning[338]), bitsOf(safety[676]));
        EXPECT_EQ(bitsOf(zoneTable(2, factor)), bitsOf(warning));
        // Kinds above 2 are served like kind 0, with the full table.
        for (const ZoneKind kind : {3, 0x8000, 0xFFFF})
            EXPECT_EQ(bitsOf(zoneTable(kind, factor)), bitsOf(safety)) << kind;
    }
}

// Exactly the zone's count of doubles is written, nothing beyond.
TEST(BeamAngles, WritesNoByteBeyondTheCount) {
    constexpr std::size_t kGuardDoubles = 8;
    constexpr unsigned char kGuard = 0xA5;
    for (const ZoneKind kind : {0, 1, 2, 3}) {
        const std::size_t count = Get_Beams_perZone(kind);
        // The area fits the longest table plus the guard whatever the kind. For 339 doubles the
        // check starts at byte 2712, so it also catches a full-length write for a half table.
        std::vector<unsigned char> area((kBeamCount + kGuardDoubles) * sizeof(double), kGuard);
        double* beams = reinterpret_cast<double*>(area.data());
        BeamAngle_InitZoneBeams(kind, beams, 1000);
        for (std::size_t byte = count * sizeof(double); byte < area.size(); ++byte)
            ASSERT_EQ(area[byte], kGuard) << "kind " << kind << " byte " << byte;
        double last = 0;
        std::memcpy(&last, area.data() + (count - 1) * sizeof(double), sizeof last);
        EXPECT_EQ(last, -0.788) << kind;
    }
}

TEST(BeamAngles, NegativeFactorGivesNegativeZeros) {
    // 546366561 is the largest whole factor at which no product wraps: beam 0, the largest angle,
    // gives about 2147483646.8, just below 2^31.
    for (const double factor : {1.0, 1000.0, kRadiansToDegrees, 546366561.0}) {
        const std::vector<double> positive = zoneTable(0, factor);
        const std::vector<double> negative = zoneTable(0, -factor);
        for (std::size_t beam = 0; beam < positive.size(); ++beam) {
            // Negating the factor flips both the product and the divisor, which cancels for a
            // nonzero integer. For an integer 0 only the divisor's sign is left.
            if (positive[beam] == 0)
                EXPECT_EQ(bitsOf(negative[beam]), kNegativeZero) << factor << " " << beam;
            else
                EXPECT_EQ(bitsOf(negative[beam]), bitsOf(positive[beam])) << factor << " " << beam;
        }
    }
}

TEST(BeamAngles, ProductsThatWrap) {
    // Beam 0 has about 3.9304814755 radians. The first factor gives the integer 2147483646; the
    // next gives 2147483650, which wraps to 2147483650 - 4294967296 = -2147483646.
    EXPECT_EQ(zoneTable(0, 546366561.0)[0], 3.930481473956822);
    EXPECT_EQ(zoneTable(0, 546366562.0)[0], -3.9304814667629677);
    const std::vector<double> table = zoneTable(0, 1e9);
    // At 1e9 an angle above 2.147483648 radians wraps, which holds up to beam 255 with 2.1502.
    // Beam 0 gives 3930481475 - 4294967296 = -364485821; beam 256 with 2.1433 radians is left as
    // it is.
    for (std::size_t beam = 0; beam <= 255; ++beam)
        EXPECT_LT(table[beam], 0) << beam;
    EXPECT_EQ(table[0], -0.364485821);
    EXPECT_EQ(table[255], -2.144721658);
    EXPECT_EQ(table[256], 2.143264321);
}

// Back to degrees: the extended products of 180, 216 and 214 degrees lie just
// below the whole numbers; a double product would not.
TEST(BeamAngles, FactorNearest180OverPi) {
    const std::vector<double> table = zoneTable(0, kRadiansToDegrees);
    // Beam 113 is at 225.2 - 113 * 0.4 = 180 degrees, and its product just below 180 is cut to
    // 179.
    EXPECT_EQ(table[113], 3.12413936106985);  // 179 / f
    EXPECT_EQ(table[23], 3.7524578917878086); // 215 / f
    EXPECT_EQ(table[28], 3.717551306747922);  // 213 / f
}

TEST(BeamAngles, NominalZeroAngle) {
    // The formula leaves beam 563 at about -4.17e-16 radians. Times 2e15 that is -0.83, cut to 0;
    // times 3e15 it is -1.25, cut to -1, so -1 / 3e15 is stored.
    for (const double factor : {1.0, 10.0, 1000.0, 1e9, 1e15, 2e15})
        EXPECT_EQ(bitsOf(zoneTable(0, factor)[563]), kPositiveZero) << factor;
    EXPECT_EQ(zoneTable(0, 3e15)[563], -3.333333333333333e-16);
}

TEST(BeamAngles, SpecialFactors) {
    for (const double value : zoneTable(0, kNaN))
        EXPECT_TRUE(std::isnan(value));
    // An infinite product leaves the integer 0, and 0 divided by infinity is a zero with the
    // factor's sign.
    for (const double value : zoneTable(0, kInfinity))
        EXPECT_EQ(bitsOf(value), kPositiveZero);
    for (const double value : zoneTable(1, -kInfinity))
        EXPECT_EQ(bitsOf(value), kNegativeZero);
}

// Value and factor pairs that reach every path: exact and near-whole products,
// wraps, overflow of 64 bits, subnormals, huge factors, specials.
[[maybe_unused]] std::vector<std::array<double, 2>> randomPairs(std::size_t count) {
    // The fixed seed repeats the engine's sequence in each run. How a distribution maps it is up
    // to the standard library, so no expected results are stored for these pairs.
    std::mt19937_64 random(0x5EED'BEA4u);
    const auto fromParts = [&random](int minExponent, int maxExponent) {
        std::uniform_int_distribution<int> exponent(minExponent, maxExponent);
        const std::uint64_t fraction = random() & 0x000FFFFFFFFFFFFFu;
        // Exponent bits of 0x3FF with 52 random fraction bits give a number in [1, 2), which ldexp
        // scales. Exponents near -1074 end as subnormals, where the low bits are rounded off.
        const double significand = std::bit_cast<double>(0x3FF0000000000000u | fraction);
        const double value = std::ldexp(significand, exponent(random));
        return (random() & 1u) != 0 ? -value : value;
    };
    std::vector<std::array<double, 2>> pairs;
    while (pairs.size() < count) {
        double value = 0, factor = 0;
        switch (random() % 6) {
        case 0: // everyday values and decimal factors
            factor = std::pow(10.0, static_cast<double>(random() % 10));
            if ((random() & 1u) != 0)
                factor = -factor;
            value = fromParts(-12, 12);
            break;
        case 1: { // near a multiple of 1/factor
            factor = fromParts(-10, 40);
            // The shift leaves 44 bits, so whole runs from -2^43 to 2^43 - 1, exact in a double.
            // The product then lies on or beside a whole number, where the cut is most sensitive.
            const auto whole = static_cast<double>(static_cast<std::int64_t>(random() >> 20) -
                                                   (std::int64_t{1} << 43));
            value = whole / factor;
            // step starts between -3 and 3 and moves toward 0, one neighbouring double at a time:
            // 2 goes up twice, -3 goes down three times.
            for (int step = static_cast<int>(random() % 7) - 3; step != 0;
                 step += step > 0 ? -1 : 1)
                value = std::nextafter(value, step > 0 ? kInfinity : -kInfinity);
            break;
        }
        case 2: // products beyond 32 and 64 bits
            factor = fromParts(0, 30);
            value = fromParts(0, 60);
            break;
        case 3: // tiny values and subnormals with huge factors
            value = fromParts(-1074, -1000);
            factor = fromParts(1000, 1023);
            break;
        case 4: // subnormal factors and huge quotients
            // Clear exponent bits make the factor subnormal, or zero if the fraction is zero too;
            // the filter below drops that zero.
            factor = std::bit_cast<double>(random() & 0x000FFFFFFFFFFFFFu);
            value = fromParts(1000, 1023);
            break;
        default: // any bits at all
            value = std::bit_cast<double>(random());
            factor = std::bit_cast<double>(random());
            break;
        }
        if (factor == 0 || std::isnan(value) || std::isnan(factor))
            continue;
        pairs.push_back({value, factor});
    }
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.3,
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               0x1p31,
                               0x1p63,
                               -0x1p63,
                               1e19,
                               kInfinity,
                               -kInfinity,
                               kNaN,
                               -kNaN};
    // 18 values with 16 nonzero factors make 288 pairs, less 4 of a zero with an infinite factor:
    // 284 come on top of count.
    for (const double value : specials) {
        for (const double factor : specials) {
            // A zero factor and 0 times infinity are left open.
            if (factor == 0 || (value == 0 && std::isinf(factor)))
                continue;
            pairs.push_back({value, factor});
        }
    }
    return pairs;
}

#if VELACORE_TEST_HAS_X86_FP_STATE

// The results of the library under the caller's default state.
std::vector<std::uint64_t> libraryResults(const std::vector<std::array<double, 2>>& pairs,
                                          const std::vector<double>& factors) {
    // Kept as bits so that vector equality accepts identical NaNs and tells 0 from -0.
    std::vector<std::uint64_t> out;
    out.reserve(pairs.size() + factors.size() * (kBeamCount + 339));
    for (const auto& [value, factor] : pairs)
        out.push_back(bitsOf(RoundOffDouble(value, factor)));
    std::array<double, kBeamCount> table{};
    for (const double factor : factors) {
        for (const ZoneKind kind : {0, 1}) {
            BeamAngle_InitZoneBeams(kind, table.data(), factor);
            // Kind 1 fills only the first 339 elements and the rest still holds kind 0, so the
            // loop stops at the kind's own count.
            for (std::size_t element = 0; element < Get_Beams_perZone(kind); ++element)
                out.push_back(bitsOf(table[element]));
        }
    }
    return out;
}

TEST(BeamAngles, SameResultsUnderEveryCallerState) {
    const std::vector<std::array<double, 2>> pairs = randomPairs(4000);
    const std::vector<double> factors = {
        1.0, 10.0, 1000.0, -1000.0, 1e9, kRadiansToDegrees, 546366562.0, 0.001, 3e15};
    const std::vector<std::uint64_t> expected = libraryResults(pairs, factors);
    for (const velacore::test::CallerState& state : velacore::test::unusualCallerStates()) {
        std::vector<std::uint64_t> got;
        {
            // The inner block ends the scope before EXPECT_EQ, so the comparison and gtest's
            // output run outside the unusual state.
            velacore::test::ScopedCallerState scope(state);
            got = libraryResults(pairs, factors);
        }
        EXPECT_EQ(got, expected) << state.name;
    }
}

#else
TEST(BeamAngles, SameResultsUnderEveryCallerState) {
    GTEST_SKIP() << "this target has no x87 or MXCSR";
}
#endif

#if VELACORE_TEST_HAS_X87_LONG_DOUBLE

TEST(RoundOffDouble, MatchesTheX87) {
    const std::vector<std::array<double, 2>> pairs = randomPairs(200000);
    std::vector<double> reference;
    reference.reserve(pairs.size());
    {
        // The references are gathered while the scope lives; the library is called after it ends
        // and so has to match without the extended setting.
        velacore::test::ScopedX87Extended x87;
        for (const auto& [value, factor] : pairs)
            reference.push_back(velacore::test::x87RoundOffDouble(value, factor));
    }
    int mismatches = 0;
    // Stops after 20 mismatches, as an error in a common path could otherwise report over 200000
    // pairs.
    for (std::size_t index = 0; index < pairs.size() && mismatches < 20; ++index) {
        const auto& [value, factor] = pairs[index];
        const double got = RoundOffDouble(value, factor);
        if (bitsOf(got) != bitsOf(reference[index])) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << value << " * " << factor << ": " << got
                          << ", the x87 gives " << reference[index];
        }
    }
}

TEST(BeamAngles, MatchTheX87) {
    std::mt19937_64 random(0xB0A3u);
    std::vector<double> factors = {1.0, 10.0, 1000.0, -1000.0, 1e9, kRadiansToDegrees, 0.001};
    for (int k = 0; k <= 9; ++k)
        factors.push_back(std::pow(10.0, k));
    std::uniform_real_distribution<double> exponent(-3, 15);
    // A uniform exponent spreads the factors evenly over the powers of ten from 0.001 to 1e15.
    // Even the largest product, about 3.93e15, stays inside 64 bits, though it wraps at 32.
    for (int count = 0; count < 200; ++count)
        factors.push_back(((random() & 1u) != 0 ? -1 : 1) * std::pow(10.0, exponent(random)));
    for (const double factor : factors) {
        std::array<double, velacore::test::kReferenceBeamCount> reference{};
        {
            velacore::test::ScopedX87Extended x87;
            reference = velacore::test::x87BeamTable(factor);
        }
        EXPECT_EQ(bitsOf(zoneTable(0, factor)), bitsOf(reference)) << factor;
    }
}

#else
TEST(RoundOffDouble, MatchesTheX87) {
    GTEST_SKIP() << "this target has no 80-bit x87 long double";
}
TEST(BeamAngles, MatchTheX87) {
    GTEST_SKIP() << "this target has no 80-bit x87 long double";
}
#endif

} // namespace
