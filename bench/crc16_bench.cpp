// Throughput of calculate_crc16_step against Boost.CRC's table-driven CRC of
// the same parameters and against the bit-at-a-time form, and calls per
// second of VerifyReadParameterCrc against a check built on Boost.CRC. Prints
// the ratios of one run at the end (medians of interleaved repetitions).
#include "velacore.h"

#include "support/crc16_reference.hpp"
#include "support/random_bytes.hpp"

#include <benchmark/benchmark.h>
#include <boost/crc.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using BoostCrc = boost::crc_optimal<16, 0x755B, 0, 0, false, false>;

// Every CRC here must begin from this value, or the results could not be compared.
constexpr std::uint16_t kStart = 0xFFFF;

// Creates each length's bytes on first use and seeds them with the length, so all benchmarks of
// one length read identical data. References to map elements survive later insertions, so callers
// may keep the result.
const std::vector<std::uint8_t>& block(std::size_t length) {
    static std::map<std::size_t, std::vector<std::uint8_t>> blocks;
    auto& bytes = blocks[length];
    if (bytes.size() != length)
        bytes = velacore::test::randomBytes(length, static_cast<std::uint32_t>(length));
    return bytes;
}

// The constructor argument replaces the zero initial remainder in the BoostCrc type. With no
// reflection and no final XOR, the checksum is the bare register, directly comparable with
// calculate_crc16_step.
std::uint16_t boostCrc(std::uint16_t start, const std::uint8_t* data, std::size_t length) {
    BoostCrc crc(start);
    crc.process_bytes(data, length);
    return crc.checksum();
}

// Abort rather than compare speeds of results that differ.
void requireSameResult(const std::vector<std::uint8_t>& bytes) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const std::uint16_t ours = calculate_crc16_step(kStart, bytes.data(), length);
    if (ours != boostCrc(kStart, bytes.data(), bytes.size()) ||
        ours != velacore::test::crc16Bitwise(kStart, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "CRC results differ for %u bytes\n", length);
        std::abort();
    }
}

// The table must be filled before the first CRC, and the comparison with both peers runs once,
// ahead of the timed loop.
void BM_Crc16Step(benchmark::State& state) {
    init_crc16_table();
    const auto& bytes = block(static_cast<std::size_t>(state.range(0)));
    requireSameResult(bytes);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(calculate_crc16_step(kStart, bytes.data(), length));
    // Total bytes over all iterations, from which the framework derives the throughput: 1000
    // iterations over 790 bytes count as 790000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_BoostCrcOptimal(benchmark::State& state) {
    const auto& bytes = block(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::uint8_t* data = bytes.data();
        // Makes the compiler assume that the pointer may have changed, so it cannot compute the
        // CRC once and reuse it for every iteration.
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(boostCrc(kStart, data, bytes.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Crc16Bitwise(benchmark::State& state) {
    const auto& bytes = block(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::uint8_t* data = bytes.data();
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(velacore::test::crc16Bitwise(kStart, data, bytes.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// A type-4 block that passes: random bytes with their CRC stored at 790.
std::unique_ptr<ReadBackRecord> type4Record() {
    // A record takes 191336 bytes, hence the heap. make_unique also zeroes the host data in front
    // of the block.
    auto record = std::make_unique<ReadBackRecord>();
    const auto& bytes = block(792);
    std::copy(bytes.begin(), bytes.end(), record->blockArea.bytes);
    // The CRC covers the first 790 bytes with the word at 8 and the word at 582 exchanged. Only
    // this copy is exchanged; the record keeps the original order, because the check does the
    // exchange itself.
    std::uint8_t sent[790];
    std::copy(bytes.begin(), bytes.begin() + 790, sent);
    std::swap(sent[8], sent[582]);
    std::swap(sent[9], sent[583]);
    const std::uint16_t crc = velacore::test::crc16Bitwise(kStart, sent, sizeof sent);
    // The CRC word is stored low byte first: 0x1234 puts 0x34 at 790 and 0x12 at 791.
    record->blockArea.bytes[790] = static_cast<std::uint8_t>(crc);
    record->blockArea.bytes[791] = static_cast<std::uint8_t>(crc >> 8);
    return record;
}

// The same type-4 check on Boost.CRC, taking the record by value as well.
[[gnu::noinline]] VelaBool boostType4Check(ReadBackRecord record) {
    // The exchange changes only this call's own copy, so the caller's record still passes on the
    // next iteration.
    std::uint8_t* const area = record.blockArea.bytes;
    std::swap(area[8], area[582]);
    std::swap(area[9], area[583]);
    const auto stored = static_cast<std::uint16_t>(area[790] | (area[791] << 8));
    return boostCrc(kStart, area, 790) == stored ? 1 : 0;
}

// Checks once that the block is accepted, so the loop times a passing check. Each timed call also
// pays for copying the whole record, as it does in the Boost peer.
void BM_VerifyReadParameterCrcType4(benchmark::State& state) {
    init_crc16_table();
    const auto record = type4Record();
    if (VerifyReadParameterCrc(0, 4, *record) != 1) {
        std::fprintf(stderr, "type-4 block does not pass\n");
        std::abort();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifyReadParameterCrc(0, 4, *record));
    // One item per call, so the item rate is calls per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_BoostType4Check(benchmark::State& state) {
    const auto record = type4Record();
    if (boostType4Check(*record) != 1) {
        std::fprintf(stderr, "type-4 block does not pass the Boost check\n");
        std::abort();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(boostType4Check(*record));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The bytes that the CRC of a type-4 block covers: all 792 without the CRC word. Both lengths also
// appear as text in the names that main passes to printRatio, and the two must change together.
constexpr std::int64_t kParameterBlock = 790;
constexpr std::int64_t kMebibyte = 1 << 20;

BENCHMARK(BM_Crc16Step)->Arg(kParameterBlock)->Arg(kMebibyte);
BENCHMARK(BM_BoostCrcOptimal)->Arg(kParameterBlock)->Arg(kMebibyte);
BENCHMARK(BM_Crc16Bitwise)->Arg(kParameterBlock)->Arg(kMebibyte);
BENCHMARK(BM_VerifyReadParameterCrcType4);
BENCHMARK(BM_BoostType4Check);

// Keeps the median CPU time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Plain text: the output usually goes to a file or a log.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    // Collects without printing: only the ratios below are worth reading on a
    // shared machine.
    void ReportRuns(const std::vector<Run>& runs) override {
        // With several repetitions only the median aggregate is kept. A single repetition yields
        // no aggregates, so its plain run is taken instead; a later run of the same name
        // overwrites the earlier one.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                medians_[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedCPUTime();
    }

    // Speed of a against b: how many times faster a is.
    void printRatio(const char* label, const std::string& a, const std::string& b) const {
        // A benchmark that did not run, for instance because a filter excluded it, has no entry,
        // and its ratio line is silently left out. The test on the divisor prevents a division by
        // zero.
        const auto ta = medians_.find(a);
        const auto tb = medians_.find(b);
        if (ta == medians_.end() || tb == medians_.end() || ta->second <= 0)
            return;
        // The peer's time is on top: 2 ns for a and 3 ns for b print 1.500.
        std::printf("  %-52s %6.3f\n", label, tb->second / ta->second);
    }

  private:
    // Keyed by function name, a slash and the arguments, such as "BM_Crc16Step/790".
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    // Interleaved repetitions by default: the machine is shared and noisy.
    std::vector<char*> args(argv, argv + argc);
    // These strings own the characters that args points to, so they must outlive the parsing.
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // The defaults go behind the program name but ahead of the user's own flags. Flags are parsed
    // in order, so a repetition count given on the command line wins.
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    // Initialize removes the flags it recognises and lowers count, so from then on count, not
    // args.size(), tells how many arguments remain.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The medians exist only once the benchmarks have run, so the ratios come last.
    std::printf("\nRatios of one run (median CPU time, > 1 means faster than the peer):\n");
    reporter.printRatio("calculate_crc16_step vs Boost crc_optimal, 790 B", "BM_Crc16Step/790",
                        "BM_BoostCrcOptimal/790");
    reporter.printRatio("calculate_crc16_step vs Boost crc_optimal, 1 MiB", "BM_Crc16Step/1048576",
                        "BM_BoostCrcOptimal/1048576");
    reporter.printRatio("bit-at-a-time vs Boost crc_optimal, 790 B", "BM_Crc16Bitwise/790",
                        "BM_BoostCrcOptimal/790");
    reporter.printRatio("bit-at-a-time vs Boost crc_optimal, 1 MiB", "BM_Crc16Bitwise/1048576",
                        "BM_BoostCrcOptimal/1048576");
    // These two benchmarks have no arguments, so their keys end in the bare slash; without it the
    // lookup would find nothing.
    reporter.printRatio("VerifyReadParameterCrc type 4 vs Boost-based check",
                        "BM_VerifyReadParameterCrcType4/", "BM_BoostType4Check/");
    return 0;
}
