#include "entry_routine.hpp"

#include <gtest/gtest.h>

#include <cstdint>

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

} // namespace
