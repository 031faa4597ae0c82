// Loads the built library the way a host does, resolves every exported name
// and calls through the resolved pointers.
#include "support/loaded_library.hpp"
#include "velacore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kExportedNames[] = {
#include "exported_names.inc"
};

// Every test loads the library afresh, as a host does.
class LoadedLibrary : public velacore::test::LoadedLibrary {
  public:
    LoadedLibrary() : velacore::test::LoadedLibrary(VELACORE_LIBRARY_PATH) {}
};

// First in this file: nothing in the process has filled the CRC-16 table yet.
TEST(Loader, FreshLoadHasAnEmptyCrcTableUntilTheHostFillsIt) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    auto init = library.function<void(VELACORE_CALL*)()>("init_crc16_table");
    auto crc = library.function<uint16_t(VELACORE_CALL*)(uint16_t, const uint8_t*, uint32_t)>(
        "calculate_crc16_step");
    ASSERT_NE(init, nullptr);
    ASSERT_NE(crc, nullptr);
    const uint8_t zero = 0;
    const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(crc(0xFFFF, &zero, 1), 0xFF00);
    EXPECT_EQ(crc(0xFFFF, digits, 9), 0);
    init();
    EXPECT_EQ(crc(0xFFFF, &zero, 1), 0x5B1F);
    EXPECT_EQ(crc(0xFFFF, digits, 9), 0x375D);
}

TEST(Loader, ExportsEveryFunctionByItsPlainName) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(std::size(kExportedNames), 32u);
    for (const char* name : kExportedNames)
        EXPECT_NE(library.symbol(name), nullptr) << name;
    // Nothing C++-mangled or decorated stands in for a plain name.
    EXPECT_EQ(library.symbol("_ScannerModelListIndexToModelNum@4"), nullptr);
}

TEST(Loader, CallsThroughResolvedPointersUseTheLibraryConvention) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    auto toModel =
        library.function<ScannerModel(VELACORE_CALL*)(int32_t)>("ScannerModelListIndexToModelNum");
    auto toPosition =
        library.function<int32_t(VELACORE_CALL*)(ScannerModel)>("ScannerModelNumToListIndex");
    ASSERT_NE(toModel, nullptr);
    ASSERT_NE(toPosition, nullptr);
    for (int32_t position = 1; position <= 3; ++position)
        EXPECT_EQ(toPosition(toModel(position)), position);
    EXPECT_EQ(toModel(65537), 0);
}

// Doubles, a single-precision result and a record of 191,336 bytes by value
// cross the boundary as the host's compiler passes them.
TEST(Loader, PassesDoublesAndLargeRecordsAcrossTheBoundary) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    auto roundOff = library.function<double(VELACORE_CALL*)(double, double)>("RoundOffDouble");
    auto maxRange =
        library.function<double(VELACORE_CALL*)(ZoneKind, int32_t, uint16_t, ScannerModel)>(
            "GetZoneMaxRange_II");
    auto scale = library.function<float(VELACORE_CALL*)()>("GetScaledPixelPerInch");
    auto init = library.function<void(VELACORE_CALL*)()>("init_crc16_table");
    auto verify = library.function<VelaBool(VELACORE_CALL*)(uint16_t, uint16_t, ReadBackRecord)>(
        "VerifyReadParameterCrc");
    ASSERT_TRUE(roundOff && maxRange && scale && init && verify);

    EXPECT_EQ(roundOff(0.3, 10.0), 0.2);
    EXPECT_EQ(maxRange(0, 1, 0, 5), 411.0);
    EXPECT_GT(scale(), 0.0f);

    init();
    auto record = std::make_unique<ReadBackRecord>();
    std::memset(record.get(), 0, sizeof(ReadBackRecord));
    // An all-zero type-4 block whose stored CRC word at 790 is 0xAA23.
    record->blockArea.bytes[790] = 0x23;
    record->blockArea.bytes[791] = 0xAA;
    EXPECT_EQ(verify(0, 4, *record), 1);
    EXPECT_EQ(verify(1, 4, *record), 0);
}

TEST(Loader, SurvivesThreadsStartingAndEndingWhileLoaded) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    auto toCount = library.function<int16_t(VELACORE_CALL*)(int16_t)>("ListIndexToScanCount");
    ASSERT_NE(toCount, nullptr);
    std::vector<std::thread> threads;
    std::array<int16_t, 8> results{};
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = toCount(static_cast<int16_t>(i)); });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], static_cast<int16_t>(i + 1));
    EXPECT_TRUE(library.unload());
}

TEST(Loader, LoadsAgainAfterUnload) {
    for (int round = 0; round < 3; ++round) {
        LoadedLibrary library;
        ASSERT_TRUE(library.loaded()) << "round " << round;
        EXPECT_NE(library.symbol("GetFormFontSize"), nullptr);
        EXPECT_TRUE(library.unload());
    }
}

} // namespace
