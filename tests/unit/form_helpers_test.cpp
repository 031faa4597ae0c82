/*
 * Checks the helpers behind a configuration form: the font size and scale factor for a pixel
 * density, and the steps that show and enable controls for a protocol code. Scale factors are
 * judged by isNearestToQuotient, which uses integer arithmetic for the decision, over the
 * densities from sweptDensities and under changed floating-point modes. For the form, fake
 * controls write each operation to one shared log, so a test can compare the exact order of calls
 * across controls as well as the state they leave.
 */
#include "libconfig/form_helpers.hpp"
#include "velacore.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#if defined(_WIN32) && defined(__i386__)
#include <float.h>
#endif

namespace {

using velacore::scaledPixelPerInch;

// ---------------------------------------------------------------------------
// Font size
// ---------------------------------------------------------------------------

TEST(FormFontSize, SignedThresholds) {
    struct Case {
        std::int32_t pixelsPerInch;
        std::int32_t fontSize;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // The size changes between 96 and 97 and between 120 and 121. Negative densities count as
    // small: read as unsigned, they would land in the topmost step and give 7.
    for (const Case c :
         {Case{kMin, 9}, Case{-121, 9}, Case{-1, 9}, Case{0, 9}, Case{72, 9}, Case{96, 9},
          Case{97, 8}, Case{110, 8}, Case{120, 8}, Case{121, 7}, Case{144, 7}, Case{kMax, 7}})
        EXPECT_EQ(GetFormFontSize(c.pixelsPerInch), c.fontSize) << c.pixelsPerInch;
}

// ---------------------------------------------------------------------------
// Scale factor
// ---------------------------------------------------------------------------

// Whether value is the single-precision number nearest to pixelsPerInch / 96
// (ties to even), decided in integers alone.
bool isNearestToQuotient(std::int32_t pixelsPerInch, float value) {
    // Zero must come out as +0; the steps below need a nonzero value to take apart.
    if (pixelsPerInch == 0)
        return value == 0.0f && !std::signbit(value);
    if (std::signbit(value) != (pixelsPerInch < 0) || !std::isnormal(value))
        return false;
    int exponent = 0;
    // The fraction lies from 0.5 up to 1 and a float has 24 significant bits, so the scaled
    // fraction is a whole number from 2^23 to 2^24 - 1.
    const float fraction = std::frexp(std::fabs(value), &exponent); // exact
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    const int scale = exponent - 24; // value = significand * 2^scale
    // Keeps the shift below between 0 and 41. True quotients fit easily: 1 / 96 has scale -30 and
    // 2^31 / 96 has scale 1.
    if (scale > 1 || scale < -40)
        return false;
    // Negated after widening, because the magnitude of the smallest int32_t, 2^31, does not fit an
    // int32_t.
    const std::uint64_t magnitude =
        pixelsPerInch < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(pixelsPerInch)
                          : static_cast<std::uint64_t>(pixelsPerInch);
    // Both sides times 2^(1 - scale) * 96: the exact quotient becomes
    // magnitude * 2^(1 - scale), the value 96 * 2 * significand, and one unit
    // in the last place 192.
    const std::uint64_t exact = magnitude << (1 - scale);
    // For 120 and 1.25 the significand is 10,485,760 and the scale -23: 120 * 2^24 and 192 *
    // 10,485,760 are both 2,013,265,920, so the distance is 0.
    const std::uint64_t candidate = 192 * significand;
    const std::uint64_t distance = exact > candidate ? exact - candidate : candidate - exact;
    // Below a power of two the next value down is half as far away.
    if (significand == (std::uint64_t{1} << 23) && exact < candidate)
        return 2 * distance <= 96;
    // Half a unit is 96, so twice the distance is held against 192; at exactly half, only an even
    // significand is right.
    return 2 * distance < 192 || (2 * distance == 192 && significand % 2 == 0);
}

TEST(ScaledPixelPerInch, CommonDensities) {
    struct Case {
        std::int32_t pixelsPerInch;
        float scale;
    };
    for (const Case c :
         {Case{72, 0.75f}, Case{96, 1.0f}, Case{100, 1.04166666666666666667f}, Case{120, 1.25f},
          Case{144, 1.5f}, Case{192, 2.0f}, Case{0, 0.0f}, Case{-96, -1.0f}}) {
        EXPECT_EQ(scaledPixelPerInch(c.pixelsPerInch), c.scale) << c.pixelsPerInch;
        EXPECT_TRUE(isNearestToQuotient(c.pixelsPerInch, c.scale)) << c.pixelsPerInch;
        // The reference itself tells the neighbours apart.
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        // One step up or down must be refused, or the sweep below would accept results that are
        // off by a unit.
        EXPECT_FALSE(isNearestToQuotient(c.pixelsPerInch, std::nextafter(c.scale, kInfinity)));
        EXPECT_FALSE(isNearestToQuotient(c.pixelsPerInch, std::nextafter(c.scale, -kInfinity)));
    }
}

std::vector<std::int32_t> sweptDensities() {
    std::vector<std::int32_t> densities;
    for (std::int32_t p = -100'000; p <= 100'000; ++p)
        densities.push_back(p);
    // Counted in 64 bits, since the last step goes past the largest int32_t.
    for (std::int64_t p = std::numeric_limits<std::int32_t>::min();
         p <= std::numeric_limits<std::int32_t>::max(); p += 65'521)
        densities.push_back(static_cast<std::int32_t>(p));
    // Powers of two up to 2^30 with their neighbours, in both signs. The two ends of the range
    // follow separately, because 2^31 has no positive int32_t.
    for (int bit = 0; bit < 31; ++bit)
        for (const std::int64_t offset : {-1, 0, 1}) {
            const std::int64_t p = (std::int64_t{1} << bit) + offset;
            densities.push_back(static_cast<std::int32_t>(p));
            densities.push_back(static_cast<std::int32_t>(-p));
        }
    densities.push_back(std::numeric_limits<std::int32_t>::max());
    densities.push_back(std::numeric_limits<std::int32_t>::min());
    return densities;
}

TEST(ScaledPixelPerInch, SweepIsNearestAndMatchesDoubleDivision) {
    for (const std::int32_t p : sweptDensities()) {
        const float scale = scaledPixelPerInch(p);
        ASSERT_TRUE(isNearestToQuotient(p, scale)) << p << " gave " << scale;
        // Dividing in double and narrowing agrees for every density when the
        // rounding is to nearest.
        ASSERT_EQ(scale, static_cast<float>(static_cast<double>(p) / 96.0)) << p;
    }
}

TEST(ScaledPixelPerInch, IgnoresTheCallersRoundingMode) {
    const std::vector<std::int32_t> densities = sweptDensities();
    std::vector<float> toNearest;
    // The reference is taken before the mode is changed; the sweep above has its own check that
    // these values are the nearest ones.
    for (const std::int32_t p : densities)
        toNearest.push_back(scaledPixelPerInch(p));
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        // Mismatches are counted rather than asserted one by one, since a failing ASSERT would
        // return with the changed mode still set.
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < densities.size(); ++i)
            mismatches += scaledPixelPerInch(densities[i]) != toNearest[i] ? 1 : 0;
        // Restored before the result is reported, so that the test framework does not run in the
        // changed mode.
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(mismatches, 0u) << "rounding mode " << mode;
    }
}

#if defined(_WIN32) && defined(__i386__)
TEST(ScaledPixelPerInch, IgnoresX87PrecisionControl) {
    const std::vector<std::int32_t> densities = sweptDensities();
    std::vector<float> expected;
    for (const std::int32_t p : densities)
        expected.push_back(scaledPixelPerInch(p));
    // A zero mask changes nothing and only reads the control word.
    const unsigned int saved = _controlfp(0, 0);
    for (const unsigned int precision : {_PC_24, _PC_53}) {
        // The mask limits the change to the precision bits; rounding and exception settings stay
        // as they were.
        _controlfp(precision, _MCW_PC);
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < densities.size(); ++i)
            mismatches += scaledPixelPerInch(densities[i]) != expected[i] ? 1 : 0;
        _controlfp(saved, _MCW_PC);
        EXPECT_EQ(mismatches, 0u) << "precision " << precision;
    }
}
#endif

// The test prefix under Wine and Linux both have the standard density.
TEST(ScaledPixelPerInch, StandardDensityGivesOneAtEveryCall) {
    EXPECT_EQ(GetScaledPixelPerInch(), 1.0f);
    EXPECT_EQ(GetScaledPixelPerInch(), 1.0f);
}

// ---------------------------------------------------------------------------
// The configuration form's controls
// ---------------------------------------------------------------------------

// A host control that records what is done to it, in the order of the whole
// form.
struct FakeControl {
    HostControl base; // first, as the host's controls begin with their operations
    char name;
    // Not owned. The controls of one form point to the same string, which is what preserves the
    // order between them.
    std::string* log;
    // Both states start as true, so a test that wants to see something enabled must first have it
    // disabled.
    bool visible = true;
    bool enabled = true;
};

FakeControl& fake(HostControl* control) {
    // Valid only for controls made as FakeControl, and only while base is the first member, so
    // that both share one address.
    return *reinterpret_cast<FakeControl*>(control);
}

void VELACORE_CALL recordVisible(HostControl* control, uint8_t visible) {
    FakeControl& c = fake(control);
    *c.log += std::string(1, c.name) + ".visible(" + std::to_string(visible) + ") ";
    // The log keeps the number passed, while the state takes any nonzero value as true.
    c.visible = visible != 0;
}

void VELACORE_CALL recordEnabled(HostControl* control, uint8_t enabled) {
    FakeControl& c = fake(control);
    *c.log += std::string(1, c.name) + ".enabled(" + std::to_string(enabled) + ") ";
    c.enabled = enabled != 0;
}

void VELACORE_CALL recordFurther(HostControl* control, int32_t argument) {
    FakeControl& c = fake(control);
    *c.log += std::string(1, c.name) + ".further(" + std::to_string(argument) + ") ";
}

constexpr HostControlOps kRecordingOps{&recordVisible, &recordEnabled, &recordFurther};

// The framework builds a new fixture for each test, so logs and states do not carry over between
// tests.
class ConfigParamsInterface : public ::testing::Test {
  protected:
    std::string log;
    FakeControl conditional{{&kRecordingOps}, 'c', &log};
    FakeControl switched{{&kRecordingOps}, 's', &log};
    FakeControl shown{{&kRecordingOps}, 'v', &log};
    // The second entry is null: these tests give the form three controls, and the steps they
    // expect involve no other.
    ConfigParamsForm form{&conditional.base, nullptr, &switched.base, &shown.base};

    std::string apply(std::uint32_t protocolCode) {
        // Only the log is cleared. The controls keep their states from call to call, which the
        // tests on kept state rely on.
        log.clear();
        SetConfigParamsInterfaceByProtocol(&form, protocolCode);
        return log;
    }
};

// Whole logs are compared, so the order counts: the shown control comes first, and the switched
// one gets its further step before it is disabled.
constexpr const char* kBelowSix = "v.visible(0) s.further(0) s.enabled(0) c.enabled(0) ";
constexpr const char* kSixOrMore = "v.visible(1) s.enabled(1) ";
constexpr const char* kSixOrMoreWithConditional = "v.visible(1) s.enabled(1) c.enabled(1) ";

TEST_F(ConfigParamsInterface, StepsByHighAndLowHalf) {
    struct Case {
        std::uint32_t protocolCode;
        const char* operations;
    };
    // The high half is compared with six as an unsigned number, so 0xFFFF counts as more. The low
    // half matters only from six on, where 2 and 5 also enable the conditional control. It is
    // taken in full: 0x0105 is not 5, although its low byte is.
    for (const Case c : {
             Case{0x0005'0000, kBelowSix},
             Case{0x0005'0002, kBelowSix},
             Case{0x0005'0003, kBelowSix},
             Case{0x0005'0005, kBelowSix},
             Case{0x0000'0000, kBelowSix},
             Case{0x0005'FFFF, kBelowSix},
             Case{0x0006'0000, kSixOrMore},
             Case{0x0006'0003, kSixOrMore},
             Case{0x0006'0105, kSixOrMore},
             Case{0x0006'0002, kSixOrMoreWithConditional},
             Case{0x0006'0005, kSixOrMoreWithConditional},
             Case{0xFFFF'0000, kSixOrMore},
             Case{0xFFFF'FFFF, kSixOrMore},
             Case{0xFFFF'0002, kSixOrMoreWithConditional},
             Case{0xFFFF'0005, kSixOrMoreWithConditional},
             Case{0x0007'0003, kSixOrMore},
         })
        EXPECT_EQ(apply(c.protocolCode), c.operations) << std::hex << c.protocolCode;
}

TEST_F(ConfigParamsInterface, ConditionalControlKeepsItsStateForOtherLowHalves) {
    // Disables the conditional control first, as it starts enabled and an untouched state could
    // not otherwise be told from an enabling step.
    apply(0x0005'0005);
    EXPECT_FALSE(shown.visible);
    EXPECT_FALSE(switched.enabled);
    EXPECT_FALSE(conditional.enabled);

    for (const std::uint32_t code : {0x0006'0000u, 0x0006'0003u}) {
        apply(code);
        EXPECT_TRUE(shown.visible);
        EXPECT_TRUE(switched.enabled);
        EXPECT_FALSE(conditional.enabled) << std::hex << code;
    }
    apply(0x0006'0002);
    EXPECT_TRUE(conditional.enabled);
}

TEST_F(ConfigParamsInterface, RepeatedCallRepeatsTheSameSteps) {
    for (const std::uint32_t code : {0x0005'0002u, 0x0006'0005u, 0x0006'0000u}) {
        const std::string first = apply(code);
        const bool visible = shown.visible;
        const bool switchedEnabled = switched.enabled;
        const bool conditionalEnabled = conditional.enabled;
        // The second call meets controls already in their final state and must still perform the
        // same operations, not skip those that would change nothing.
        EXPECT_EQ(apply(code), first) << std::hex << code;
        EXPECT_EQ(shown.visible, visible);
        EXPECT_EQ(switched.enabled, switchedEnabled);
        EXPECT_EQ(conditional.enabled, conditionalEnabled);
    }
}

} // namespace
