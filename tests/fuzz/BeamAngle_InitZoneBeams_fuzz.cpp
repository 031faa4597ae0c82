// BeamAngle_InitZoneBeams for any zone kind and factor, under any caller's
// x87 precision and rounding mode: writes exactly the zone's 339 or 677
// values into a heap array of exactly that size, each equal to the x87
// extended computation of its beam angle.
#include "fuzz_support.hpp"
#include "velacore.h"
#include "x87_reference.hpp"

#include <array>
#include <vector>

namespace {

using namespace velacore::fuzz;

constexpr std::size_t beamCount = 677;
constexpr std::size_t warningBeamCount = 339;

// The beam-angle table by the steps of its definition, in x87 extended.
std::array<double, beamCount> referenceTable(double factor) {
    useExtendedNearest();
    constexpr double start = 225.2;
    constexpr double step = 0.4;
    constexpr double last = -45.2;
    constexpr long double degreesToRadians = 0.017453292519943295769L;
    const auto cut = [factor](double degrees) {
        const auto radians =
            static_cast<double>(static_cast<long double>(degrees) * degreesToRadians);
        return roundOffReference(radians, factor);
    };
    std::array<double, beamCount> table{};
    for (std::size_t i = 0; i < beamCount; ++i) {
        // i * step and the difference are exact in extended: one rounding.
        const long double exact = static_cast<long double>(start) -
                                  static_cast<long double>(i) * static_cast<long double>(step);
        table[i] = cut(static_cast<double>(exact));
    }
    table[beamCount - 1] = cut(last);
    return table;
}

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
    if (factor == 0 || isSignalling(factor)) {
        return 0;
    }
    const bool warningZone = static_cast<std::uint16_t>(kind - 1) < 2;
    const std::size_t count = warningZone ? warningBeamCount : beamCount;
    std::vector<double> beams(count); // exactly the zone's size

    {
        const CallerFloatingPointState caller(callerState);
        BeamAngle_InitZoneBeams(kind, beams.data(), factor);
        check(caller.unchanged(), "the caller's floating-point control changed");
    }

    const std::array<double, beamCount> table = referenceTable(factor);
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
