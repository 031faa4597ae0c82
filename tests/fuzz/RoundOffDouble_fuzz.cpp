// RoundOffDouble against the x87 extended format itself: the product in
// extended, its truncation to 64 and then 32 bits, the quotient in extended
// rounded to double. The call runs under every x87 precision and rounding
// mode a caller may have set; the result must not change, and the caller's
// floating-point control must be as it was after the call.
#include "fuzz_support.hpp"
#include "velacore.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <xmmintrin.h>

static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double");

namespace {

using velacore::fuzz::check;

std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
void setX87ControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

// Exceptions masked, round to nearest, 64-bit significand.
constexpr std::uint16_t extendedNearest = 0x037F;
constexpr unsigned mxcsrControlBits = 0xFFC0;

double reference(double x, double f) {
    setX87ControlWord(extendedNearest);
    check(x87ControlWord() == extendedNearest, "x87 at 64-bit precision for the reference");
    const long double product = static_cast<long double>(x) * static_cast<long double>(f);
    std::int64_t whole = std::numeric_limits<std::int64_t>::min();
    if (!std::isnan(product) && product >= -0x1p63L && product < 0x1p63L) {
        whole = static_cast<std::int64_t>(product);
    }
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
    return static_cast<double>(static_cast<long double>(low) / static_cast<long double>(f));
}

bool isSignalling(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return std::isnan(value) && (bits & (std::uint64_t{1} << 51)) == 0;
}

bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

constexpr double commonFactors[] = {1.0,  10.0,  100.0,  1000.0,  1e6, 1e9, 546366561.0,
                                    -1.0, -10.0, -100.0, -1000.0, 0.5, 3.0, 57.29577951308232};
constexpr std::uint16_t precisionBits[] = {0x0000, 0x0200, 0x0300}; // 24, 53, 64 bits
constexpr int roundingModes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::InputReader input(data, size);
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
    if (f == 0 || (x == 0 && std::isinf(f)) || isSignalling(x) || isSignalling(f)) {
        return 0;
    }

    const int rounding = roundingModes[callerState / 3 % 4];
    std::fesetround(rounding);
    const auto callerWord =
        static_cast<std::uint16_t>((x87ControlWord() & ~0x0300u) | precisionBits[callerState % 3]);
    setX87ControlWord(callerWord);
    const unsigned callerMxcsr = _mm_getcsr() & mxcsrControlBits;

    const double result = RoundOffDouble(x, f);

    const std::uint16_t wordAfter = x87ControlWord();
    const unsigned mxcsrAfter = _mm_getcsr() & mxcsrControlBits;
    const int roundingAfter = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double want = reference(x, f);

    check(wordAfter == callerWord, "the x87 control word changed");
    check(mxcsrAfter == callerMxcsr, "the SSE control bits changed");
    check(roundingAfter == rounding, "the rounding mode changed");
    if (!sameDouble(result, want)) {
        std::fprintf(stderr, "RoundOffDouble(%a, %a) with x87 control 0x%04X: %a, expected %a\n", x,
                     f, callerWord, result, want);
        velacore::fuzz::fail("result differs from the extended computation");
    }
    return 0;
}
