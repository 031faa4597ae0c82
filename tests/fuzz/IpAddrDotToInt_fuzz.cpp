// IpAddrDotToInt on arbitrary texts: never reads past the terminating zero,
// never changes the caller's text, and for every text that fits the 16
// characters of its work copy gives the sum of the first four dotted parts.
#include "fuzz_support.hpp"
#include "velacore.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using velacore::fuzz::check;

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading white space, one optional sign, decimal digits modulo 2^32.
std::uint32_t partValue(std::string_view part) {
    std::size_t i = 0;
    while (i < part.size() && isSpace(part[i])) {
        ++i;
    }
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < part.size() && isDigit(part[i]); ++i) {
        value = value * 10u + static_cast<std::uint32_t>(part[i] - '0');
    }
    return negative ? 0u - value : value;
}

std::uint32_t expectedValue(std::string_view text) {
    std::uint32_t value = 0;
    std::size_t position = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        while (position < text.size() && text[position] == '.') {
            ++position;
        }
        if (position == text.size()) {
            break;
        }
        const std::size_t end = std::min(text.find('.', position), text.size());
        value += partValue(text.substr(position, end - position)) << shift;
        position = end;
    }
    return value;
}

constexpr std::size_t workCopyCharacters = 16;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    check(IpAddrDotToInt(nullptr) == 0, "a null text reads as 0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::ExactText text(data, size);
    const std::string before(text.get(), text.length() + 1);

    const auto result = static_cast<std::uint32_t>(IpAddrDotToInt(text.get()));

    check(before.compare(0, before.size(), text.get(), text.length() + 1) == 0,
          "the caller's text changed");
    if (text.length() <= workCopyCharacters) {
        if (result != expectedValue(std::string_view(before.data(), text.length()))) {
            std::fprintf(stderr, "text \"%s\": got 0x%08X, expected 0x%08X\n", before.c_str(),
                         result, expectedValue(std::string_view(before.data(), text.length())));
            velacore::fuzz::fail("address value differs from the sum of the dotted parts");
        }
    }
    return 0;
}
