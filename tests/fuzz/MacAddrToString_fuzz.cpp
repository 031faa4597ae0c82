// MacAddrToString reads exactly six bytes and gives their 17-character text.
#include "fuzz_support.hpp"
#include "support/exact_buffers.hpp"
#include "velacore.h"

namespace {
using velacore::fuzz::check;
constexpr std::size_t addressBytes = 6;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // What a null address gives is the library's choice; it must not be read.
    if (const char* text = MacAddrToString(nullptr)) {
        check(strnlen(text, 18) <= 17, "the text for a null address is a short text");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < addressBytes) {
        return 0;
    }
    const velacore::test::ExactBuffer address(data, addressBytes);
    const velacore::test::ExactBuffer before(data, addressBytes);

    const char* text = MacAddrToString(address.data());

    char want[18];
    std::snprintf(want, sizeof want, "%02X-%02X-%02X-%02X-%02X-%02X", data[0], data[1], data[2],
                  data[3], data[4], data[5]);
    check(text != nullptr, "a text comes back");
    check(std::strcmp(text, want) == 0, "six bytes as XX-XX-XX-XX-XX-XX");
    check(address == before, "the address changed");
    return 0;
}
