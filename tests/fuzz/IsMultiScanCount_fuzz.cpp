// IsMultiScanCount on arbitrary flags (a heap block of exactly 70 bytes) and
// scan-count records: compares the zone sets in use with zone set 0 and
// changes neither argument.
#include "fuzz_support.hpp"
#include "support/exact_buffers.hpp"
#include "velacore.h"

namespace {

using velacore::fuzz::check;
// Checks the library's yes-or-no answer against expectedAnswer, a plain model of the same
// comparison. A shape byte steers each run: bit 0 keeps raw flag bytes, bit 1 makes most entries
// equal to zone set 0's.
constexpr std::size_t zoneSets = VELACORE_ZONE_SET_COUNT;

VelaBool expectedAnswer(const std::uint8_t* inUse, const ScanCountRecord& record) {
    // Packs the three words into one number, so a single comparison covers them all: 1, 2 and 3
    // give 0x000100020003.
    const auto entry = [&](std::size_t set) {
        return std::uint64_t{record.first[set]} << 32 |
               std::uint64_t{record.tail[set].second} << 16 | record.tail[set].third;
    };
    // Starts at 1 because set 0 is the reference; its own in-use flag plays no part.
    for (std::size_t set = 1; set < zoneSets; ++set) {
        if (inUse[set] == 1 && entry(set) != entry(0)) {
            return 1;
        }
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::InputReader input(data, size);
    const auto shape = input.integer<std::uint8_t>();
    velacore::test::ExactBuffer inUse(sizeof(ZoneSetFlags));
    std::memset(inUse.data(), 0, inUse.size());
    const std::vector<std::uint8_t> flagBytes = input.bytes(inUse.size());
    // The remainder gives 0, 1 or 2, and 2 tests a nonzero flag that does not mean in use.
    for (std::size_t i = 0; i < flagBytes.size(); ++i) {
        inUse.data()[i] = shape & 1 ? flagBytes[i] : flagBytes[i] % 3;
    }
    const auto record = std::make_unique<ScanCountRecord>();
    std::memset(record.get(), 0, sizeof(ScanCountRecord));
    // The words as given; without enough input, most entries equal zone set 0's.
    for (std::size_t set = 0; set < zoneSets; ++set) {
        record->first[set] = input.integer<std::uint16_t>();
        record->tail[set].second = input.integer<std::uint16_t>();
        record->tail[set].third = input.integer<std::uint16_t>();
    }
    // Random words would almost always differ, so the answer 0 would be rare. Here a set keeps its
    // own words only if its first is a multiple of 4: 8 stays, 9 is replaced.
    if (shape & 2) {
        for (std::size_t set = 1; set < zoneSets; ++set) {
            if (record->first[set] % 4 != 0) {
                record->first[set] = record->first[0];
                record->tail[set] = record->tail[0];
            }
        }
    }
    // The model reads this copy, so a record altered by the call cannot sway the expected answer.
    const ScanCountRecord original = *record;
    const velacore::test::ExactBuffer inUseBefore(inUse.data(), inUse.size());

    const VelaBool answer =
        IsMultiScanCount(reinterpret_cast<const ZoneSetFlags*>(inUse.data()), *record);

    check(answer == expectedAnswer(inUse.data(), original), "multiple scan counts");
    check(inUse == inUseBefore, "the flags changed");
    check(std::memcmp(record.get(), &original, sizeof original) == 0, "the host's record changed");
    return 0;
}
