/*
 * Checks four functions that analyse configuration records: which zone sets a record names,
 * whether their scan counts differ, how many items are to be sent, and whether one of two output
 * flags is active. The zone set flags link the first three: Config_GetDefinedDzsFromZinp fills
 * them, and the scan and send counts read them. Most tests set the flags by hand to isolate one
 * function, and one test passes them from the first function to the second. Throughout, a flag
 * byte counts only when it is exactly 1.
 */
#include "velacore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The cases below write 69 and 70 as plain numbers, so they rely on this count being 70.
constexpr int kZoneSets = VELACORE_ZONE_SET_COUNT;

// Bytes that the functions never read get a pattern, so that reading one by
// mistake shows.
template <typename Record> void fillPattern(Record& record) {
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    // 7 is odd, so the pattern runs through 256 different bytes before it repeats: 0xA5, 0xA2,
    // 0xAB and so on. A read at a wrong offset thus rarely finds the expected value.
    for (std::size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(0xA5 ^ (i * 7));
}

template <typename Record> std::vector<unsigned char> bytesOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return {bytes, bytes + sizeof record};
}

// Collects the flags that are 1. A byte other than 0 or 1 fails the test here but does not stop
// it, and is left out of the set.
std::set<int> markedZoneSets(const ZoneSetFlags& flags) {
    std::set<int> marked;
    for (int i = 0; i < kZoneSets; ++i) {
        EXPECT_TRUE(flags.inUse[i] == 0 || flags.inUse[i] == 1) << "zone set " << i;
        if (flags.inUse[i] == 1)
            marked.insert(i);
    }
    return marked;
}

// ---------------------------------------------------------------------------
// Config_GetDefinedDzsFromZinp
// ---------------------------------------------------------------------------

struct ZoneInputCase {
    std::string name;
    // 0 means that the entries decide. 1 to 70 names the single zone set selector - 1 and the
    // entries are ignored; a larger number names none.
    uint16_t selector;
    uint16_t defaultEntry;                         // zone-set number of every entry ...
    std::vector<std::pair<int, uint16_t>> entries; // ... but these (entry, number)
    std::set<int> expectedMarked;
    // With selector 0 this is the number of different zone sets marked. With another selector it
    // is 1, even for 71, where nothing is marked.
    uint16_t expectedResult;
};

ZoneInputRecord makeZoneInput(const ZoneInputCase& c) {
    ZoneInputRecord record;
    // The pattern has to come first, as it covers the whole record; the fields that matter are
    // then written over it.
    fillPattern(record);
    record.selector = c.selector;
    for (ZoneInputEntry& entry : record.entries)
        entry.zoneSet = c.defaultEntry;
    for (const auto& [index, zoneSet] : c.entries)
        record.entries[index].zoneSet = zoneSet;
    return record;
}

std::vector<std::pair<int, uint16_t>> everyEntryNamesItself() {
    std::vector<std::pair<int, uint16_t>> entries;
    // The numbers run backwards: entry 0 names zone set 69 and entry 69 names 0. Each zone set is
    // named once, and none by the entry with its own index.
    for (int i = 0; i < kZoneSets; ++i)
        entries.emplace_back(i, static_cast<uint16_t>(kZoneSets - 1 - i));
    return entries;
}

std::set<int> allZoneSets() {
    std::set<int> all;
    for (int i = 0; i < kZoneSets; ++i)
        all.insert(i);
    return all;
}

TEST(DefinedZoneSets, MarksWhatTheRecordNames) {
    // A default of 70 names no zone set, so only the listed entries count. Entries 0 and 10 both
    // naming 3 and entry 69 naming 7 mark {3, 7} and return 2. 0x0103 would pass for 3 if only its
    // low byte were read.
    const std::vector<ZoneInputCase> cases = {
        {"all entries name zone set 0", 0, 0, {}, {0}, 1},
        {"selector 1 ignores the entries", 1, 5, {{0, 9}}, {0}, 1},
        {"selector 70 is zone set 69", 70, 5, {}, {69}, 1},
        {"selector 35", 35, 0, {}, {34}, 1},
        {"selector 71 names none", 71, 5, {}, {}, 1},
        {"selector 65535 names none", 65535, 5, {}, {}, 1},
        {"same zone set counts once", 0, 70, {{0, 3}, {10, 3}, {69, 7}}, {3, 7}, 2},
        {"numbers of 70 and above name none", 0, 70, {{1, 71}, {2, 0x8000}, {3, 0xFFFF}}, {}, 0},
        {"high byte of the number counts", 0, 70, {{4, 0x0103}, {5, 0x0200}}, {}, 0},
        {"last entry, last zone set", 0, 70, {{69, 69}}, {69}, 1},
        {"every zone set once", 0, 70, everyEntryNamesItself(), allZoneSets(), 70},
    };
    for (const ZoneInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoneInputRecord record = makeZoneInput(c);
        const std::vector<unsigned char> before = bytesOf(record);
        for (const uint8_t previous : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{0xFF}}) {
            // Flags that were set before the call are cleared unless marked.
            ZoneSetFlags flags;
            std::memset(&flags, previous, sizeof flags);
            EXPECT_EQ(Config_GetDefinedDzsFromZinp(record, &flags), c.expectedResult);
            EXPECT_EQ(markedZoneSets(flags), c.expectedMarked) << "flags before: " << +previous;
        }
        EXPECT_EQ(bytesOf(record), before) << "the caller's record changed";
    }
}

TEST(DefinedZoneSets, WritesNothingBeyondTheSeventyFlags) {
    // The flags sit between two guards, and the input marks all 70, so the first and the last flag
    // are both written right beside a guard.
    struct {
        unsigned char before[8];
        ZoneSetFlags flags;
        unsigned char after[8];
    } area;
    std::memset(&area, 0xEE, sizeof area);
    ZoneInputCase everything{"", 0, 70, everyEntryNamesItself(), {}, 0};
    EXPECT_EQ(Config_GetDefinedDzsFromZinp(makeZoneInput(everything), &area.flags), 70);
    for (const unsigned char b : area.before)
        EXPECT_EQ(b, 0xEE);
    for (const unsigned char b : area.after)
        EXPECT_EQ(b, 0xEE);
}

// ---------------------------------------------------------------------------
// IsMultiScanCount
// ---------------------------------------------------------------------------

struct ScanCountEntry {
    uint16_t first, second, third;
};

void setEntry(ScanCountRecord& record, int zoneSet, ScanCountEntry entry) {
    // A zone set's three words are not stored together: the first has an array of its own, the
    // other two share a tail element.
    record.first[zoneSet] = entry.first;
    record.tail[zoneSet].second = entry.second;
    record.tail[zoneSet].third = entry.third;
}

struct MultiScanCase {
    std::string name;
    std::vector<std::pair<int, uint8_t>> flags;          // (zone set, flag byte); others 0
    std::vector<std::pair<int, ScanCountEntry>> entries; // others equal to the reference
    VelaBool expected;
};

TEST(MultiScanCount, ComparesZoneSetsInUseWithZoneSetZero) {
    // Three different words, so that swapping two of them or comparing the wrong pair shows up.
    constexpr ScanCountEntry reference{0x1234, 0x5678, 0x9ABC};
    constexpr ScanCountEntry other{0x0001, 0x0002, 0x0003};
    // The comparison is with zone set 0, not between neighbours: 1 and 2 may agree with each other
    // and still give 1. Zone set 0 serves as the reference even when its own flag is 0, and a
    // differing entry counts only if its zone set is in use.
    const std::vector<MultiScanCase> cases = {
        {"nothing in use", {}, {{1, other}, {69, other}}, 0},
        {"zone set 0 alone", {{0, 1}}, {{1, other}, {69, other}}, 0},
        {"in use and equal", {{0, 1}, {1, 1}, {69, 1}}, {{2, other}}, 0},
        {"equal to each other, not to zone set 0", {{1, 1}, {2, 1}}, {{1, other}, {2, other}}, 1},
        {"flag 2 is not in use", {{1, 2}}, {{1, other}}, 0},
        {"flag 0xFF is not in use", {{5, 0xFF}}, {{5, other}}, 0},
        {"last zone set differs", {{69, 1}}, {{69, other}}, 1},
        {"first word alone differs", {{7, 1}}, {{7, {0x1235, 0x5678, 0x9ABC}}}, 1},
        {"second word alone differs", {{7, 1}}, {{7, {0x1234, 0x5679, 0x9ABC}}}, 1},
        {"third word alone differs", {{7, 1}}, {{7, {0x1234, 0x5678, 0x9ABD}}}, 1},
        {"words swapped differ", {{7, 1}}, {{7, {0x5678, 0x1234, 0x9ABC}}}, 1},
        {"high byte of a word", {{7, 1}}, {{7, {0x1234, 0x5678, 0x9BBC}}}, 1},
        {"zone set 0's own entry is the reference", {{0, 1}}, {{0, other}}, 0},
    };
    for (const MultiScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneSetFlags flags{};
        for (const auto& [zoneSet, flag] : c.flags)
            flags.inUse[zoneSet] = flag;
        ScanCountRecord record;
        fillPattern(record);
        // Starts with all entries equal, so the differences come from the case alone.
        for (int i = 0; i < kZoneSets; ++i)
            setEntry(record, i, reference);
        for (const auto& [zoneSet, entry] : c.entries)
            setEntry(record, zoneSet, entry);

        const std::vector<unsigned char> before = bytesOf(record);
        EXPECT_EQ(IsMultiScanCount(&flags, record), c.expected);
        EXPECT_EQ(bytesOf(record), before) << "the caller's record changed";
    }
}

TEST(MultiScanCount, ReadsTheZoneSetFlagsAsCalculated) {
    // The flags as Config_GetDefinedDzsFromZinp leaves them.
    ZoneInputRecord zoneInput{};
    // A zeroed entry would name zone set 0, so the unused ones get 70. The zeroed selector makes
    // the entries count.
    for (ZoneInputEntry& entry : zoneInput.entries)
        entry.zoneSet = 70;
    zoneInput.entries[0].zoneSet = 4;
    zoneInput.entries[1].zoneSet = 9;
    ZoneSetFlags flags;
    ASSERT_EQ(Config_GetDefinedDzsFromZinp(zoneInput, &flags), 2);

    ScanCountRecord record{};
    record.first[9] = 2; // zone set 9 differs from zone set 0
    EXPECT_EQ(IsMultiScanCount(&flags, record), 1);
    // Back to equal, so that zone set 10 is the only one that differs.
    record.first[9] = 0;
    record.first[10] = 2; // not in use
    EXPECT_EQ(IsMultiScanCount(&flags, record), 0);
}

// ---------------------------------------------------------------------------
// Config_GetSendItemCount
// ---------------------------------------------------------------------------

struct SendCountCase {
    std::string name;
    std::vector<int> zoneSetsInUse;
    // Byte offsets into SendSelectionFlags, which the test writes through a byte pointer.
    std::vector<int> selectedPositions; // bytes at 1; the others 0
    uint16_t expected;
};

TEST(SendItemCount, CountsSelectedItems) {
    // Zone set z owns the positions 76 + 3z to 78 + 3z and 286 + 3z to 288 + 3z, which count only
    // while z is in use. Position 510 is the extra item: another counted item brings it along
    // once, except 514 to 516. So 511 and 513 give 2 + 1 = 3, while 514 alone gives 1.
    const std::vector<SendCountCase> cases = {
        {"nothing selected", {}, {}, 0},
        {"extra item alone", {}, {510}, 1},
        {"first single item brings the extra item", {}, {0}, 2},
        {"extra item counted once", {}, {0, 510}, 2},
        {"item before the extra item", {}, {512}, 2},
        {"items 511 and 513", {}, {511, 513}, 3},
        {"item 496", {}, {496}, 2},
        {"item 509", {}, {509}, 2},
        {"items after the extra item do not bring it", {}, {514, 515, 516}, 3},
        {"item 514 alone", {}, {514}, 1},
        {"never-read position", {0, 1, 2}, {6, 40, 75}, 0},
        {"zone set item, zone set not in use", {}, {76}, 0},
        {"zone set item, zone set in use", {0}, {76}, 2},
        {"second three of zone set 0", {0}, {286, 287, 288}, 4},
        {"last item of zone set 69", {69}, {76 + 3 * 69 + 2, 286 + 3 * 69 + 2}, 3},
        {"items of another zone set", {5}, {76 + 3 * 6, 286 + 3 * 4 + 2}, 0},
        {"all single items",
         {},
         {0, 1, 2, 3, 4, 5, 496, 500, 509, 510, 511, 512, 513, 514, 515, 516},
         16},
    };
    for (const SendCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneSetFlags flags{};
        for (const int zoneSet : c.zoneSetsInUse)
            flags.inUse[zoneSet] = 1;
        SendSelectionFlags selection{};
        auto* bytes = reinterpret_cast<uint8_t*>(&selection);
        for (const int position : c.selectedPositions)
            bytes[position] = 1;
        EXPECT_EQ(Config_GetSendItemCount(&flags, &selection), c.expected);
    }
}

TEST(SendItemCount, CountsOnlyBytesOfOne) {
    ZoneSetFlags flags;
    std::memset(&flags, 2, sizeof flags); // 2 is not "in use"
    SendSelectionFlags selection;
    std::memset(&selection, 2, sizeof selection);
    // Single items do not depend on the zone set flags, so a total of 0 shows that a merely
    // nonzero selection byte does not count.
    EXPECT_EQ(Config_GetSendItemCount(&flags, &selection), 0);
    std::memset(&selection, 0xFF, sizeof selection);
    EXPECT_EQ(Config_GetSendItemCount(&flags, &selection), 0);
}

TEST(SendItemCount, EverythingSelected) {
    ZoneSetFlags flags;
    std::memset(&flags, 1, sizeof flags);
    SendSelectionFlags selection;
    std::memset(&selection, 1, sizeof selection);
    // 6 items at 0 to 5, 21 at 496 to 516, and 70 * 6 = 420 for the zone sets make 447. Taking
    // zone set 0 out of use removes its 6.
    EXPECT_EQ(Config_GetSendItemCount(&flags, &selection), 447);
    flags.inUse[0] = 0;
    EXPECT_EQ(Config_GetSendItemCount(&flags, &selection), 441);
}

// ---------------------------------------------------------------------------
// IsNonSafetyOutputActive
// ---------------------------------------------------------------------------

TEST(NonSafetyOutput, ExactlyOneFlagOfOneAndTheOtherZero) {
    struct Case {
        uint8_t first, second;
        VelaBool expected;
    };
    // A test for nonzero would accept (2, 0), and a test for inequality would accept (1, 2); both
    // must give 0.
    for (const Case c :
         {Case{1, 0, 1}, Case{0, 1, 1}, Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 0}, Case{0, 2, 0},
          Case{1, 2, 0}, Case{2, 1, 0}, Case{0xFF, 0, 0}, Case{0, 0xFF, 0}, Case{3, 3, 0}})
        EXPECT_EQ(IsNonSafetyOutputActive(c.first, c.second), c.expected)
            << +c.first << ", " << +c.second;
}

} // namespace
