/*
 * Checks the eight-byte records that Get_DefaultPwd hands out: seven bytes from the build's
 * settings for levels 1 to 4, zeros for the other levels, and the level itself in the last byte.
 * The caller owns each record, so the tests hold it in a smart pointer whose deleter gives it back
 * as the host would. The last test goes one step lower and passes newDefaultPwdRecord an allocator
 * that fails.
 */
#include "libconfig/passwords.hpp"
#include "support/host_release.hpp"
#include "velacore.h"
#include "velacore_default_passwords.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using RecordBytes = std::array<unsigned char, 8>;

// Releases a record the way the host does.
void release(DefaultPwdRecord* record) {
#if defined(_WIN32)
    // The record must come from the process heap, not from this C runtime.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, record));
#endif
    EXPECT_TRUE(velacore::test::releaseAsHost(record));
}

// Leaving a scope that holds a Record also tests its release. unique_ptr skips the deleter for
// null, so a failed ASSERT_NE does not reach release().
struct RecordDeleter {
    void operator()(DefaultPwdRecord* record) const { release(record); }
};
using Record = std::unique_ptr<DefaultPwdRecord, RecordDeleter>;

RecordBytes bytesOf(const DefaultPwdRecord* record) {
    // Copying the raw bytes lets the tests compare the layout the host sees, not just named
    // fields.
    RecordBytes bytes;
    std::memcpy(bytes.data(), record, bytes.size());
    return bytes;
}

// The build's settings for levels 1 to 4, then the level.
RecordBytes expectedRecord(unsigned level) {
    RecordBytes bytes{};
    // The range check comes before the subtraction because level is unsigned and 0 - 1 would wrap.
    // Copying 7 bytes leaves bytes[7] for the level.
    if (level >= 1 && level <= 4)
        std::memcpy(bytes.data(), velacore::settings::kDefaultPasswords[level - 1], 7);
    bytes[7] = static_cast<unsigned char>(level);
    return bytes;
}

TEST(DefaultPwd, RecordsOfEveryLevel) {
    struct Case {
        uint8_t level;
        RecordBytes expected;
    };
    // These expectations are written out by hand, so they do not depend on expectedRecord() being
    // right.
    for (const Case& c :
         {Case{0, {0, 0, 0, 0, 0, 0, 0, 0}}, Case{5, {0, 0, 0, 0, 0, 0, 0, 5}},
          Case{6, {0, 0, 0, 0, 0, 0, 0, 6}}, Case{255, {0, 0, 0, 0, 0, 0, 0, 255}}}) {
        const Record record(Get_DefaultPwd(c.level));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(bytesOf(record.get()), c.expected) << "level " << +c.level;
    }
    // The counter is wider than uint8_t, which would wrap from 255 to 0 and never end the loop.
    for (unsigned level = 0; level <= 255; ++level) {
        const Record record(Get_DefaultPwd(static_cast<uint8_t>(level)));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(bytesOf(record.get()), expectedRecord(level)) << "level " << level;
        EXPECT_EQ(record->level, level);
    }
}

TEST(DefaultPwd, LevelsOneToFourHaveSevenCharacters) {
    for (uint8_t level = 1; level <= 4; ++level) {
        const Record record(Get_DefaultPwd(level));
        ASSERT_NE(record, nullptr);
        // With no zero among the eight bytes, the text has no terminator inside the record: byte 7
        // is the level.
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_NE(bytesOf(record.get())[i], 0) << "level " << +level << ", byte " << i;
    }
}

TEST(DefaultPwd, EveryCallGivesItsOwnRecord) {
    const Record first(Get_DefaultPwd(2));
    const Record second(Get_DefaultPwd(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(bytesOf(first.get()), bytesOf(second.get()));

    // Overwriting the first record would show up in the second, or in a later call, if they shared
    // storage.
    std::memset(first.get(), 'Z', sizeof(DefaultPwdRecord));
    EXPECT_EQ(bytesOf(second.get()), expectedRecord(2));
    const Record later(Get_DefaultPwd(2));
    EXPECT_EQ(bytesOf(later.get()), expectedRecord(2));
}

void* noMemory(std::size_t) noexcept {
    return nullptr;
}

TEST(DefaultPwd, FailedAllocationReachesTheHostAsNull) {
    // Level 1 has text to copy and level 0 has none; both must return null without writing to the
    // record.
    EXPECT_EQ(velacore::newDefaultPwdRecord(1, noMemory), nullptr);
    EXPECT_EQ(velacore::newDefaultPwdRecord(0, noMemory), nullptr);
}

} // namespace
