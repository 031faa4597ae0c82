#include "entry_routine.hpp"
#include "velacore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

namespace {

class EntryRoutine : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EntryRoutine, AcceptsTheReason) {
    int anchor = 0;
    EXPECT_EQ(velacore::entryRoutine(&anchor, GetParam(), &anchor), 1);
    EXPECT_EQ(velacore::entryRoutine(nullptr, GetParam(), nullptr), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryReason, EntryRoutine,
                         ::testing::Values(velacore::kProcessDetach, velacore::kProcessAttach,
                                           velacore::kThreadAttach, velacore::kThreadDetach, 4u,
                                           0x7FFFFFFFu, 0xFFFFFFFFu));

// An unload gives back the texts of every thread, also of one still running;
// a later call, as after the next load, makes them afresh.
TEST(EntryRoutine, UnloadGivesBackEveryThreadsTextsAndLaterCallsMakeThemAfresh) {
    const std::uint8_t first[6] = {0x00, 0x1B, 0xA5, 0xFF, 0x0A, 0x10};
    const std::uint8_t second[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01};
    ASSERT_STREQ(MacAddrToString(first), "00-1B-A5-FF-0A-10");

    std::string otherBefore;
    std::string otherAfter;
    std::thread other([&] {
        otherBefore = MacAddrToString(second);
        // Process detach from the loader while this thread still runs.
        EXPECT_EQ(velacore::entryRoutine(nullptr, velacore::kProcessDetach, nullptr), 1);
        otherAfter = MacAddrToString(second);
    });
    other.join();
    EXPECT_EQ(otherBefore, "DE-AD-BE-EF-00-01");
    EXPECT_EQ(otherAfter, "DE-AD-BE-EF-00-01");
    EXPECT_STREQ(MacAddrToString(second), "DE-AD-BE-EF-00-01");
    EXPECT_EQ(velacore::entryRoutine(nullptr, velacore::kProcessDetach, nullptr), 1);
    EXPECT_STREQ(MacAddrToString(first), "00-1B-A5-FF-0A-10");
}

} // namespace
