// Is_LinkLocalIp on arbitrary texts: stays inside the text, gives the answer
// of the first two dotted parts and zeroes exactly the dot behind each of
// them.
#include "fuzz_support.hpp"
#include "support/exact_buffers.hpp"
#include "support/ipv4_text_model.hpp"
#include "velacore.h"

#include <string>

namespace {
using velacore::fuzz::check;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // What a null text gives is the library's choice; it must not be read.
    check(Is_LinkLocalIp(nullptr) <= 1, "a flag is 0 or 1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::test::ExactText text(data, size);
    std::string wantText = text.bytes();
    const VelaBool want = velacore::test::modelLinkLocal(wantText) ? 1 : 0;

    const VelaBool result = Is_LinkLocalIp(text.data());

    check(result == want, "link-local answer");
    check(text.bytes() == wantText,
          "the text changed other than at the dots behind the first two dotted parts");
    return 0;
}
