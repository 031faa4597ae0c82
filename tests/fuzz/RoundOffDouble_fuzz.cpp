// RoundOffDouble against the x87 extended format itself: the product in
// extended, its truncation to 64 and then 32 bits, the quotient in extended
// rounded to double. The call runs under every x87 precision and rounding
// mode a caller may have set; the result must not change, and the caller's
// floating-point control must be as it was after the call.
#include "fuzz_support.hpp"
#include "support/double_bits.hpp"
#include "support/floating_point_state.hpp"
#include "support/x87_reference.hpp"
#include "velacore.h"

#include <bit>
#include <cmath>
#include <cstdio>

static_assert(VELACORE_TEST_HAS_X87_LONG_DOUBLE, "the x87 extended format is the reference");

namespace {

using namespace velacore::fuzz;
using namespace velacore::test;

constexpr double commonFactors[] = {1.0,  10.0,  100.0,  1000.0,  1e6, 1e9, 546366561.0,
                                    -1.0, -10.0, -100.0, -1000.0, 0.5, 3.0, 57.29577951308232};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    const auto shape = input.integer<std::uint8_t>();
    const auto callerState = input.integer<std::uint8_t>();
    double x = 0;
    double f = 0;
    switch (shape % 4) {
    case 0: // any two doubles
        x = std::bit_cast<double>(input.integer<std::uint64_t>());
        f = std::bit_cast<double>(input.integer<std::uint64_t>());
        break;
    case 1: // any value, a usual factor
        f = input.pick(commonFactors);
        x = std::bit_cast<double>(input.integer<std::uint64_t>());
        break;
    case 2: { // a few units in the last place around a multiple of 1/f
        f = input.pick(commonFactors);
        const auto multiple = input.integer<std::int64_t>() >> (shape / 4 % 32);
        x = static_cast<double>(multiple) / f;
        for (auto steps = input.integer<std::uint8_t>() % 9 - 4; steps != 0;
             steps += steps < 0 ? 1 : -1) {
            x = std::nextafter(x, steps < 0 ? -INFINITY : INFINITY);
        }
        break;
    }
    default: // whole-number factors of any size
        f = static_cast<double>(input.integer<std::int32_t>());
        x = std::bit_cast<double>(input.integer<std::uint64_t>());
        break;
    }
    // Left to the library: a zero factor, 0 times infinity, signalling NaNs.
    if (f == 0 || (x == 0 && std::isinf(f)) || isSignallingNaN(x) || isSignallingNaN(f)) {
        return 0;
    }

    double result = 0;
    std::uint16_t callerWord = 0;
    {
        const ScopedCallerState caller(everyPrecisionAndRounding()[callerState % 12]);
        callerWord = caller.x87ControlWord();
        result = RoundOffDouble(x, f);
        check(caller.unchanged(), "the caller's floating-point control changed");
    }
    double want = 0;
    {
        const ScopedX87Extended x87;
        check(readX87ControlWord() == kX87Reference, "x87 at 64-bit precision for the reference");
        want = x87RoundOffDouble(x, f);
    }
    if (!sameDouble(result, want)) {
        std::fprintf(stderr, "RoundOffDouble(%a, %a) with x87 control 0x%04X: %a, expected %a\n", x,
                     f, callerWord, result, want);
        fail("result differs from the extended computation");
    }
    return 0;
}
