// Runs in a Wine prefix of its own whose display is set to
// VELACORE_TEST_PIXELS_PER_INCH, against the shared library itself.
#include "velacore.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaledPixelPerInchOnAScaledDisplay, FollowsTheDisplaysDensity) {
    const float expected = static_cast<float>(VELACORE_TEST_PIXELS_PER_INCH) / 96.0f;
    EXPECT_EQ(GetScaledPixelPerInch(), expected);
    EXPECT_EQ(GetScaledPixelPerInch(), expected) << "the same at every call";
}

} // namespace
