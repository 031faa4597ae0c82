// IpAddrDotToInt on arbitrary texts: never reads past the terminating zero,
// never changes the caller's text, and for every text that fits the 16
// characters of its work copy gives the sum of the first four dotted parts.
#include "fuzz_support.hpp"
#include "support/exact_buffers.hpp"
#include "support/ipv4_text_model.hpp"
#include "velacore.h"

#include <string>
#include <string_view>

namespace {

using velacore::fuzz::check;
using velacore::test::kAddressTextCharacters;
using velacore::test::modelAddressValue;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    check(IpAddrDotToInt(nullptr) == 0, "a null text reads as 0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::test::ExactText text(data, size);
    const std::string before = text.bytes();

    const auto result = static_cast<std::uint32_t>(IpAddrDotToInt(text.data()));

    check(text.bytes() == before, "the caller's text changed");
    if (text.length() <= kAddressTextCharacters) {
        const std::uint32_t expected =
            modelAddressValue(std::string_view(before.data(), text.length()));
        if (result != expected) {
            std::fprintf(stderr, "text \"%s\": got 0x%08X, expected 0x%08X\n", before.c_str(),
                         result, expected);
            velacore::fuzz::fail("address value differs from the sum of the dotted parts");
        }
    }
    return 0;
}
