// The cost of exact integer extended arithmetic against the hardware it
// replaces. Each benchmark times the library and its peers in the same loop
// and reports only the ratios:
//   vs_x87:    the same steps in x87 long double (64-bit precision, set here);
//   vs_double: the same steps in plain double (which gives other results).
#include "velacore.h"

#include "support/floating_point_state.hpp"
#include "support/x87_reference.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// 677 is what the library writes for any kind other than 1 and 2, so arrays of this size also hold
// the 339 values of a warning zone.
constexpr int kBeamCount = 677;

struct Pair {
    double value;
    double factor;
};

// The fixed seed gives the same 1024 pairs on every run. The range spans the table's angles in
// radians: -45.2 degrees is about -0.789 and 225.2 degrees about 3.930.
std::vector<Pair> typicalPairs() {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> radians(-0.8, 3.94);
    const double factors[] = {1.0, 10.0, 100.0, 1000.0, 1e6};
    std::vector<Pair> pairs(1024);
    for (Pair& pair : pairs)
        pair = {radians(random), factors[random() % 5]};
    return pairs;
}

double doubleRoundOff(double value, double factor) {
    const double product = value * factor;
    // The low 32 bits of INT64_MIN are zero, so a NaN or a product outside the range below ends as
    // 0 without an undefined conversion.
    std::int64_t whole = INT64_MIN;
    if (product > -0x1p63 && product < 0x1p63)
        whole = static_cast<std::int64_t>(product);
    // Keeps the low 32 bits as a signed number: a product of 3000000000 wraps to -1294967296
    // before the division.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
    return low / factor;
}

void doubleBeams(double* beams, double factor) {
    constexpr double kDegreesToRadians = 0.017453292519943295;
    std::array<double, kBeamCount> table;
    for (int beam = 0; beam < kBeamCount; ++beam) {
        // The fused step rounds once: beam 338 gives 225.2 - 135.2 = 90 degrees. The last beam
        // takes its literal, so its angle does not depend on the rounding of 676 steps.
        double angle = std::fma(-beam, 0.4, 225.2);
        if (beam == kBeamCount - 1)
            angle = -45.2;
        table[static_cast<std::size_t>(beam)] = doubleRoundOff(angle * kDegreesToRadians, factor);
    }
    // The copy out of the local table is part of the time measured for this peer.
    for (std::size_t beam = 0; beam < table.size(); ++beam)
        beams[beam] = table[beam];
}

template <typename Body> double seconds(Body&& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes the sums over all iterations, so the counters are ratios of total times. Without x87
// support that sum stays 0 and its counter is left out, which avoids a division by zero.
void report(benchmark::State& state, double library, double x87, double plain) {
#if VELACORE_TEST_HAS_X87_LONG_DOUBLE
    state.counters["vs_x87"] = library / x87;
#else
    static_cast<void>(x87);
#endif
    state.counters["vs_double"] = library / plain;
}

void BM_RoundOffDouble(benchmark::State& state) {
    const std::vector<Pair> pairs = typicalPairs();
    double library = 0, x87 = 0, plain = 0;
    for (auto _ : state) {
        library += seconds([&] {
            for (const Pair& pair : pairs)
                benchmark::DoNotOptimize(RoundOffDouble(pair.value, pair.factor));
        });
#if VELACORE_TEST_HAS_X87_LONG_DOUBLE
        // The precision object lives inside the timed body, so setting it up and destroying it
        // count once per pass over the pairs.
        x87 += seconds([&] {
            velacore::test::ScopedX87Extended precision;
            for (const Pair& pair : pairs)
                benchmark::DoNotOptimize(
                    velacore::test::x87RoundOffDouble(pair.value, pair.factor));
        });
#endif
        plain += seconds([&] {
            for (const Pair& pair : pairs)
                benchmark::DoNotOptimize(doubleRoundOff(pair.value, pair.factor));
        });
    }
    report(state, library, x87, plain);
}
BENCHMARK(BM_RoundOffDouble);

// Argument 0 makes the library write 677 angles and argument 1 makes it write 339; the peers are
// not given the kind.
void BM_BeamAngle_InitZoneBeams(benchmark::State& state) {
    const auto kind = static_cast<ZoneKind>(state.range(0));
    std::array<double, kBeamCount> beams{};
    double library = 0, x87 = 0, plain = 0;
    for (auto _ : state) {
        library += seconds([&] {
            BeamAngle_InitZoneBeams(kind, beams.data(), 1000.0);
            benchmark::DoNotOptimize(beams.data());
        });
#if VELACORE_TEST_HAS_X87_LONG_DOUBLE
        x87 += seconds([&] {
            velacore::test::ScopedX87Extended precision;
            beams = velacore::test::x87BeamTable(1000.0);
            benchmark::DoNotOptimize(beams.data());
        });
#endif
        plain += seconds([&] {
            doubleBeams(beams.data(), 1000.0);
            benchmark::DoNotOptimize(beams.data());
        });
        benchmark::ClobberMemory();
    }
    report(state, library, x87, plain);
}
BENCHMARK(BM_BeamAngle_InitZoneBeams)->Arg(0)->Arg(1);

// Prints each benchmark's ratios alone: its bare times say little on a shared
// machine.
class RatioOnlyReporter : public benchmark::BenchmarkReporter {
  public:
    // Returning false here would keep the benchmarks from running.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::printf("%-32s", run.benchmark_name().c_str());
            // The counters are a map sorted by name, so vs_double prints before vs_x87.
            for (const auto& [name, counter] : run.counters)
                std::printf("  %s=%.2f", name.c_str(), counter.value);
            std::printf("\n");
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Time of the library's exact steps divided by the peer's, same run:\n");
    RatioOnlyReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
