// Config_GetSendItemCount on arbitrary flags and selections, each in a heap
// block of exactly its size: counts the selected items and changes neither.
#include "fuzz_support.hpp"
#include "support/exact_buffers.hpp"
#include "velacore.h"

namespace {

using velacore::fuzz::check;
using velacore::test::ExactBuffer;
// Compares the library's count with a separate model, expectedCount. Each run takes a shape byte,
// then the in-use flags, then the selection from the input, and keeps copies of both buffers to
// compare after the call.
constexpr std::size_t zoneSets = VELACORE_ZONE_SET_COUNT;

// Three positions per zone set lie in each of two banks: set 0 has 76 to 78 and 286 to 288, set 69
// has 283 to 285 and 493 to 495. Positions 6 to 75 are never counted.
std::uint16_t expectedCount(const std::uint8_t* inUse, const std::uint8_t* selection) {
    unsigned count = 0;
    // Only the value 1 selects; 2 or 255 adds nothing.
    const auto add = [&](std::size_t position) { count += selection[position] == 1; };
    for (std::size_t p = 0; p <= 5; ++p) {
        add(p);
    }
    for (std::size_t set = 0; set < zoneSets; ++set) {
        if (inUse[set] == 1) {
            for (std::size_t j = 0; j < 3; ++j) {
                add(76 + 3 * set + j);
                add(286 + 3 * set + j);
            }
        }
    }
    for (std::size_t p = 511; p <= 513; ++p) {
        add(p);
    }
    for (std::size_t p = 496; p <= 509; ++p) {
        add(p);
    }
    // Position 510 also counts when anything before this step did, so the step must stay ahead of
    // 514 to 516: 511 alone gives 2, 514 alone gives 1.
    if (selection[510] == 1 || count != 0) {
        ++count;
    }
    for (std::size_t p = 514; p <= 516; ++p) {
        add(p);
    }
    return static_cast<std::uint16_t>(count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::InputReader input(data, size);
    const auto shape = input.integer<std::uint8_t>();
    ExactBuffer inUse(sizeof(ZoneSetFlags));
    ExactBuffer selection(sizeof(SendSelectionFlags));
    // Input may run out early; the bytes it does not reach stay 0.
    std::memset(inUse.data(), 0, inUse.size());
    std::memset(selection.data(), 0, selection.size());
    const std::vector<std::uint8_t> flagBytes = input.bytes(inUse.size());
    const std::vector<std::uint8_t> selectionBytes = input.rest();
    for (std::size_t i = 0; i < flagBytes.size(); ++i) {
        // Mostly 0 and 1, the values that mean something; any byte now and then.
        inUse.data()[i] = shape & 1 ? flagBytes[i] : flagBytes[i] % 3;
    }
    // Bounded by both sizes, since the rest of the input can be shorter or longer than the
    // selection.
    for (std::size_t i = 0; i < selection.size() && i < selectionBytes.size(); ++i) {
        selection.data()[i] = shape & 2 ? selectionBytes[i] : selectionBytes[i] % 3;
    }
    const ExactBuffer inUseBefore(inUse.data(), inUse.size());
    const ExactBuffer selectionBefore(selection.data(), selection.size());

    const std::uint16_t count =
        Config_GetSendItemCount(reinterpret_cast<const ZoneSetFlags*>(inUse.data()),
                                reinterpret_cast<const SendSelectionFlags*>(selection.data()));

    check(count == expectedCount(inUse.data(), selection.data()), "number of items to send");
    check(inUse == inUseBefore && selection == selectionBefore, "an argument changed");
    return 0;
}
