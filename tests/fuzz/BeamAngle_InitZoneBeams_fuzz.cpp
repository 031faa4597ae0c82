// BeamAngle_InitZoneBeams for any zone kind and factor, under any caller's
// x87 precision and rounding mode: writes exactly the zone's 339 or 677
// values into a heap array of exactly that size, each equal to the x87
// extended computation of its beam angle.
#include "fuzz_support.hpp"
#include "support/double_bits.hpp"
#include "support/floating_point_state.hpp"
#include "support/x87_reference.hpp"
#include "velacore.h"

#include <array>
#include <bit>
#include <cstdio>
#include <vector>

static_assert(VELACORE_TEST_HAS_X87_LONG_DOUBLE, "the x87 extended format is the reference");

namespace {

using namespace velacore::fuzz;
using namespace velacore::test;

constexpr std::size_t warningBeamCount = 339;

constexpr double commonFactors[] = {
    1.0, 10.0, 1000.0, 1e6, 1e9, -1.0, -1000.0, 546366562.0, 57.29577951308232, 0.001};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    const auto shape = input.integer<std::uint8_t>();
    const auto callerState = input.integer<std::uint8_t>();
    const auto kind = input.integer<ZoneKind>();
    const double factor = shape & 1 ? std::bit_cast<double>(input.integer<std::uint64_t>())
                                    : input.pick(commonFactors);
    // Left to the library: a zero factor and signalling NaNs.
    if (factor == 0 || isSignallingNaN(factor)) {
        return 0;
    }
    const bool warningZone = static_cast<std::uint16_t>(kind - 1) < 2;
    const std::size_t count = warningZone ? warningBeamCount : kReferenceBeamCount;
    std::vector<double> beams(count); // exactly the zone's size

    {
        const ScopedCallerState caller(everyPrecisionAndRounding()[callerState % 12]);
        BeamAngle_InitZoneBeams(kind, beams.data(), factor);
        check(caller.unchanged(), "the caller's floating-point control changed");
    }

    std::array<double, kReferenceBeamCount> table{};
    {
        const ScopedX87Extended x87;
        check(readX87ControlWord() == kX87Reference, "x87 at 64-bit precision for the reference");
        table = x87BeamTable(factor);
    }
    for (std::size_t j = 0; j < count; ++j) {
        const double want = table[warningZone ? 2 * j : j];
        if (!sameDouble(beams[j], want)) {
            std::fprintf(stderr, "kind %u, factor %a: element %zu is %a, expected %a\n",
                         unsigned{kind}, factor, j, beams[j], want);
            fail("beam value differs from the extended computation");
        }
    }
    return 0;
}
