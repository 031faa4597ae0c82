// Config_GetDefinedDzsFromZinp on arbitrary zone-input records: writes the
// 70 flags and nothing beyond them, marks what the selector or the entries
// name, and leaves the host's record as it was.
#include "fuzz_support.hpp"
#include "support/exact_buffers.hpp"
#include "velacore.h"

#include <algorithm>

namespace {

using velacore::fuzz::check;
constexpr std::size_t zoneSets = VELACORE_ZONE_SET_COUNT;

std::uint16_t expectedFlags(const ZoneInputRecord& record, std::uint8_t (&flags)[zoneSets]) {
    std::fill(std::begin(flags), std::end(flags), std::uint8_t{0});
    if (record.selector != 0) {
        if (record.selector <= zoneSets) {
            flags[record.selector - 1] = 1;
        }
        return 1;
    }
    for (const ZoneInputEntry& entry : record.entries) {
        if (entry.zoneSet < zoneSets) {
            flags[entry.zoneSet] = 1;
        }
    }
    return static_cast<std::uint16_t>(std::count(std::begin(flags), std::end(flags), 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::InputReader input(data, size);
    const auto previous = input.integer<std::uint8_t>();
    const auto record = std::make_unique<ZoneInputRecord>();
    const std::vector<std::uint8_t> bytes = input.bytes(sizeof(ZoneInputRecord));
    std::memset(record.get(), 0, sizeof(ZoneInputRecord));
    if (!bytes.empty()) {
        std::memcpy(record.get(), bytes.data(), bytes.size());
    }
    // Small zone-set numbers now and then, so that entries name zone sets.
    if (previous & 0x80) {
        for (ZoneInputEntry& entry : record->entries) {
            entry.zoneSet = static_cast<std::uint16_t>(entry.zoneSet % 80);
        }
        record->selector =
            static_cast<std::uint16_t>(record->selector % 4 == 0 ? 0 : record->selector % 80);
    }
    const ZoneInputRecord original = *record;

    // The flags as the host holds them: exactly 70 bytes, filled before.
    velacore::test::ExactBuffer flags(zoneSets);
    std::memset(flags.data(), previous, zoneSets);
    auto* inUse = reinterpret_cast<ZoneSetFlags*>(flags.data());

    const std::uint16_t count = Config_GetDefinedDzsFromZinp(*record, inUse);

    std::uint8_t want[zoneSets];
    check(count == expectedFlags(original, want), "number of zone sets");
    check(std::memcmp(flags.data(), want, zoneSets) == 0, "zone-set flags");
    check(std::memcmp(record.get(), &original, sizeof original) == 0, "the host's record changed");
    return 0;
}
