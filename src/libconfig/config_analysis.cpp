// Analysis of a scanner configuration before it is sent: the zone sets in
// use, whether their scan counts differ, and how many items go out.
#include "velacore.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kZoneSets = VELACORE_ZONE_SET_COUNT;

// Flags and selection bytes count only when exactly 1; 2 or 0xFF are "not set".
constexpr bool isSet(std::uint8_t flag) {
    return flag == 1;
}

// A zone set's scan-count entry as one key, first word highest.
constexpr std::uint64_t scanCountKey(const ScanCountRecord& record, std::size_t zoneSet) {
    return (std::uint64_t{record.first[zoneSet]} << 32) |
           (std::uint64_t{record.tail[zoneSet].second} << 16) |
           std::uint64_t{record.tail[zoneSet].third};
}

} // namespace

extern "C" {

VelaBool VELACORE_CALL IsMultiScanCount(const ZoneSetFlags* inUse, ScanCountRecord scanCounts) {
    // Zone set 0 is the reference whether it is in use or not.
    const std::uint64_t reference = scanCountKey(scanCounts, 0);
    for (std::size_t zoneSet = 1; zoneSet < kZoneSets; ++zoneSet) {
        if (isSet(inUse->inUse[zoneSet]) && scanCountKey(scanCounts, zoneSet) != reference)
            return 1;
    }
    return 0;
}

VelaBool VELACORE_CALL IsNonSafetyOutputActive(std::uint8_t first, std::uint8_t second) {
    return (first == 1 && second == 0) || (first == 0 && second == 1) ? 1 : 0;
}

std::uint16_t VELACORE_CALL Config_GetDefinedDzsFromZinp(ZoneInputRecord zoneInput,
                                                         ZoneSetFlags* inUse) {
    for (std::uint8_t& flag : inUse->inUse)
        flag = 0;

    // A selector picks one zone set (1 to 70) or none (71 and above); either
    // way the entries are not looked at and the count reported is 1.
    if (zoneInput.selector != 0) {
        if (zoneInput.selector <= kZoneSets)
            inUse->inUse[zoneInput.selector - 1u] = 1;
        return 1;
    }

    for (const ZoneInputEntry& entry : zoneInput.entries) {
        if (entry.zoneSet < kZoneSets)
            inUse->inUse[entry.zoneSet] = 1;
    }
    // Entries naming the same zone set count once.
    std::uint16_t marked = 0;
    for (const std::uint8_t flag : inUse->inUse)
        marked = static_cast<std::uint16_t>(marked + flag);
    return marked;
}

std::uint16_t VELACORE_CALL Config_GetSendItemCount(const ZoneSetFlags* inUse,
                                                    const SendSelectionFlags* selection) {
    std::uint16_t count = 0;
    const auto addIfSelected = [&count](std::uint8_t item) {
        if (isSet(item))
            ++count;
    };

    for (const std::uint8_t item : selection->singleItems)
        addIfSelected(item);
    for (std::size_t zoneSet = 0; zoneSet < kZoneSets; ++zoneSet) {
        if (!isSet(inUse->inUse[zoneSet]))
            continue;
        for (std::size_t j = 0; j < 3; ++j) {
            addIfSelected(selection->zoneSetFirst[zoneSet][j]);
            addIfSelected(selection->zoneSetSecond[zoneSet][j]);
        }
    }
    for (const std::uint8_t item : selection->itemsBeforeExtra)
        addIfSelected(item);
    for (const std::uint8_t item : selection->moreSingleItems)
        addIfSelected(item);

    // The extra item goes out when it is selected or when anything counted so
    // far goes out; the items after it do not bring it in.
    if (isSet(selection->extraItem) || count != 0)
        ++count;

    for (const std::uint8_t item : selection->itemsAfterExtra)
        addIfSelected(item);
    return count;
}

} // extern "C"
