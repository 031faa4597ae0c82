// Is_LinkLocalIp on arbitrary texts: stays inside the text, gives the answer
// of the first two dotted parts and zeroes exactly the dot behind each of
// them.
#include "fuzz_support.hpp"
#include "velacore.h"

#include <string_view>
#include <vector>

namespace {

using velacore::fuzz::check;

struct Outcome {
    VelaBool linkLocal;
    std::vector<char> text; // with its terminating zero
};

// Finds the dotted part that starts at or after `position`, zeroes the dot
// that ends it, and returns where it starts (or npos for none); `position`
// moves past the zeroed dot.
std::size_t takeDottedPart(std::vector<char>& text, std::size_t& position) {
    while (text[position] == '.') {
        ++position;
    }
    if (text[position] == '\0') {
        return std::string_view::npos;
    }
    const std::size_t start = position;
    while (text[position] != '\0' && text[position] != '.') {
        ++position;
    }
    if (text[position] == '.') {
        text[position++] = '\0';
    }
    return start;
}

Outcome expected(const char* original, std::size_t length) {
    Outcome outcome{0, std::vector<char>(original, original + length + 1)};
    std::size_t position = 0;
    const std::size_t first = takeDottedPart(outcome.text, position);
    const std::size_t second = takeDottedPart(outcome.text, position);
    outcome.linkLocal = first != std::string_view::npos && second != std::string_view::npos &&
                        std::strncmp(&outcome.text[first], "169", 3) == 0 &&
                        std::strncmp(&outcome.text[second], "254", 3) == 0;
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // What a null text gives is the library's choice; it must not be read.
    check(Is_LinkLocalIp(nullptr) <= 1, "a flag is 0 or 1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::ExactText text(data, size);
    const Outcome want = expected(text.get(), text.length());

    const VelaBool result = Is_LinkLocalIp(text.get());

    check(result == want.linkLocal, "link-local answer");
    check(std::memcmp(text.get(), want.text.data(), want.text.size()) == 0,
          "the text changed other than at the dots behind the first two dotted parts");
    return 0;
}
