// Loads and unloads the built library many times, as a plug-in host or a tool
// that reloads its helper does, and checks that the cycles leave nothing
// behind: no thread-local slot and no more memory than a plain C library
// leaves under the same host.
#include "support/loaded_library.hpp"
#include "velacore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace {

using velacore::test::LoadedLibrary;

constexpr int kCycles = 1500;
// The control's figure per cycle is steady; fewer cycles read it well enough.
constexpr int kControlCycles = 300;
// Before the figures are read: the host's own first-use costs (its thread
// library, the loader's caches) are paid here, not counted as growth.
constexpr int kWarmUpCycles = 30;
// What the library's cycles may take beyond the control's. The heap is
// counted to the byte, so a leak of one small block a cycle exceeds its
// allowance; the committed or resident memory moves in pages and with the
// host's own heaps, and a leak of 200 bytes a cycle exceeds that one.
constexpr std::int64_t kHeapAllowance = 4096;
constexpr std::int64_t kMemoryAllowance = 256 * 1024;

#if defined(_WIN32)
constexpr const char* kDriveRoot = "C:\\";
#else
constexpr const char* kDriveRoot = "/";
#endif

// What the process holds that a leaking library would use up.
struct ProcessFigures {
    std::uint64_t nextSlot = 0;      // the next free TLS index, or pthread key
    std::uint64_t nextFiberSlot = 0; // the next free FLS index (Windows)
    std::int64_t memoryBytes = 0;    // committed private memory, or resident size
    std::int64_t heapBytes = 0;      // bytes in use in the process heap, or in malloc's
};

ProcessFigures readFigures() {
    ProcessFigures figures;
#if defined(_WIN32)
    const DWORD tls = TlsAlloc();
    TlsFree(tls);
    figures.nextSlot = tls;
    const DWORD fls = FlsAlloc(nullptr);
    FlsFree(fls);
    figures.nextFiberSlot = fls;
    // Committed private memory, region by region: heaps, stacks and the
    // like, but not the mapped images of loaded modules.
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    auto* address = static_cast<char*>(system.lpMinimumApplicationAddress);
    MEMORY_BASIC_INFORMATION region{};
    while (address < system.lpMaximumApplicationAddress &&
           VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            figures.memoryBytes += static_cast<std::int64_t>(region.RegionSize);
        address = static_cast<char*>(region.BaseAddress) + region.RegionSize;
    }
    // The process heap, where the library takes its per-thread blocks.
    const HANDLE heap = GetProcessHeap();
    if (HeapLock(heap)) {
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                figures.heapBytes += static_cast<std::int64_t>(entry.cbData);
        }
        HeapUnlock(heap);
    }
#else
    pthread_key_t key{};
    if (pthread_key_create(&key, nullptr) == 0) {
        figures.nextSlot = static_cast<std::uint64_t>(key);
        pthread_key_delete(key);
    }
    std::ifstream statm("/proc/self/statm");
    std::int64_t sizePages = 0;
    std::int64_t residentPages = 0;
    if (statm >> sizePages >> residentPages)
        figures.memoryBytes = residentPages * sysconf(_SC_PAGESIZE);
    const struct mallinfo2 heap = mallinfo2();
    figures.heapBytes = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
#endif
    return figures;
}

// Calls on a thread that the library sees start after its load and that is
// still running when it is unloaded; the thread ends only after the unload.
class OutlivingThread {
  public:
    template <typename Calls> explicit OutlivingThread(Calls calls) {
        thread_ = std::thread([this, calls] {
            calls();
            std::unique_lock lock(mutex_);
            called_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return unloaded_; });
        });
    }
    OutlivingThread(const OutlivingThread&) = delete;
    OutlivingThread& operator=(const OutlivingThread&) = delete;
    ~OutlivingThread() {
        if (thread_.joinable())
            endAfterUnload();
    }

    void waitUntilCalled() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return called_; });
    }

    void endAfterUnload() {
        {
            std::lock_guard lock(mutex_);
            unloaded_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool called_ = false;
    bool unloaded_ = false;
    std::thread thread_;
};

// One cycle of the host: load, call on this thread and on an outliving one,
// unload, then let that thread end. `calls(library, loadingThread)` gives ""
// or what was wrong; copies of any text are taken before the unload.
template <typename Calls> std::string runCycle(const char* path, Calls calls) {
    LoadedLibrary library(path);
    if (!library.loaded())
        return "load failed";
    std::string mainResult = calls(library, true);
    std::string threadResult;
    OutlivingThread thread([&] { threadResult = calls(library, false); });
    thread.waitUntilCalled();
    if (!library.unload())
        return "unload failed";
    thread.endAfterUnload();
    if (!mainResult.empty())
        return "loading thread: " + mainResult;
    if (!threadResult.empty())
        return "second thread: " + threadResult;
    return {};
}

struct CycleReport {
    int cycles = 0;
    ProcessFigures before;
    ProcessFigures after;
    int failedCycles = 0;
    std::string firstFailure;

    std::int64_t memoryGrowth() const { return after.memoryBytes - before.memoryBytes; }
    std::int64_t heapGrowth() const { return after.heapBytes - before.heapBytes; }
};

template <typename Calls> CycleReport runCycles(const char* path, int cycles, Calls calls) {
    const auto runCycleNumber = [&](int cycle) {
        return runCycle(path, [&](const LoadedLibrary& library, bool loadingThread) {
            return calls(library, cycle, loadingThread);
        });
    };
    for (int cycle = 0; cycle < kWarmUpCycles; ++cycle)
        static_cast<void>(runCycleNumber(cycle));
    CycleReport report;
    report.cycles = cycles;
    report.before = readFigures();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const std::string failure = runCycleNumber(cycle);
        if (!failure.empty() && report.failedCycles++ == 0)
            report.firstFailure = "cycle " + std::to_string(cycle) + ": " + failure;
    }
    report.after = readFigures();
    return report;
}

std::string controlCalls(const LoadedLibrary& library, int cycle, bool /*loadingThread*/) {
    const auto value = library.function<int (*)(int)>("control_value");
    if (value == nullptr)
        return "control_value missing";
    return value(cycle) == cycle + 1 ? "" : "control_value gave a wrong value";
}

// The library's functions that keep per-thread texts, the filled CRC table or
// the screen's density.
struct VelaCoreFunctions {
    void(VELACORE_CALL* init)() = nullptr;
    uint16_t(VELACORE_CALL* crc)(uint16_t, const uint8_t*, uint32_t) = nullptr;
    const char*(VELACORE_CALL* macText)(const uint8_t*) = nullptr;
    int32_t(VELACORE_CALL* driveName)(const char*, const char**) = nullptr;
    float(VELACORE_CALL* scale)() = nullptr;

    explicit VelaCoreFunctions(const LoadedLibrary& library)
        : init(library.function<decltype(init)>("init_crc16_table")),
          crc(library.function<decltype(crc)>("calculate_crc16_step")),
          macText(library.function<decltype(macText)>("MacAddrToString")),
          driveName(library.function<decltype(driveName)>("GetDriveFileSystemName")),
          scale(library.function<decltype(scale)>("GetScaledPixelPerInch")) {}

    bool complete() const { return init && crc && macText && driveName && scale; }
};

// What the drive and screen functions answer in this process: the same in
// every cycle.
struct StableAnswers {
    std::int32_t driveStatus = -1;
    std::string driveName;
    float scale = 0.0f;

    friend bool operator==(const StableAnswers&, const StableAnswers&) = default;
};

StableAnswers askStable(const VelaCoreFunctions& functions) {
    StableAnswers answers;
    const char* name = nullptr;
    answers.driveStatus = functions.driveName(kDriveRoot, &name);
    if (answers.driveStatus == 0 && name != nullptr)
        answers.driveName = name;
    answers.scale = functions.scale();
    return answers;
}

std::string velaCoreCalls(const LoadedLibrary& library, int cycle, bool loadingThread,
                          const StableAnswers& expected) {
    const VelaCoreFunctions functions(library);
    if (!functions.complete())
        return "a function is missing";

    const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
    // The loading thread comes first: the table of the fresh load is empty.
    if (loadingThread && functions.crc(0xFFFF, digits, 9) != 0)
        return "the CRC table of a fresh load is not empty";
    functions.init();
    if (functions.crc(0xFFFF, digits, 9) != 0x375D)
        return "wrong CRC after the fill";

    const auto byte = [&](int shift) { return static_cast<uint8_t>(cycle >> shift); };
    const std::array<uint8_t, 6> address{0x00, 0x1B, byte(16), byte(8), byte(0), 0xEF};
    char expectedText[18];
    std::snprintf(expectedText, sizeof expectedText, "%02X-%02X-%02X-%02X-%02X-%02X", address[0],
                  address[1], address[2], address[3], address[4], address[5]);
    const char* text = functions.macText(address.data());
    if (text == nullptr || std::string(text) != expectedText)
        return std::string("MacAddrToString gave ") + (text ? text : "null");

    const StableAnswers answers = askStable(functions);
    if (answers.driveStatus == 0 && answers.driveName.empty())
        return "GetDriveFileSystemName succeeded without a name";
    if (answers != expected)
        return "GetDriveFileSystemName gave status " + std::to_string(answers.driveStatus) +
               " and \"" + answers.driveName + "\", GetScaledPixelPerInch " +
               std::to_string(answers.scale);
    return {};
}

StableAnswers readStableAnswers() {
    const LoadedLibrary library(VELACORE_LIBRARY_PATH);
    const VelaCoreFunctions functions(library);
    return functions.complete() ? askStable(functions) : StableAnswers{};
}

void print(const char* what, const CycleReport& report) {
    std::printf("%s: %d cycles, heap in use %+lld bytes, memory %+lld bytes, next slot %llu -> "
                "%llu, next fiber slot %llu -> %llu\n",
                what, report.cycles, static_cast<long long>(report.heapGrowth()),
                static_cast<long long>(report.memoryGrowth()),
                static_cast<unsigned long long>(report.before.nextSlot),
                static_cast<unsigned long long>(report.after.nextSlot),
                static_cast<unsigned long long>(report.before.nextFiberSlot),
                static_cast<unsigned long long>(report.after.nextFiberSlot));
}

TEST(LoaderStress, LoadUnloadCyclesLeaveNoSlotAndNoMemoryBehind) {
#if defined(_WIN32)
    // A configuration tool has its windows open: the screen query's system
    // libraries stay loaded in its process whatever the library does.
    ASSERT_NE(LoadLibraryA("user32.dll"), nullptr);
    ASSERT_NE(LoadLibraryA("gdi32.dll"), nullptr);
#endif
    const StableAnswers expected = readStableAnswers();
#if defined(_WIN32)
    ASSERT_EQ(expected.driveStatus, 0) << "C:\\ must answer under every Windows";
#endif
    ASSERT_GT(expected.scale, 0.0f);

    const CycleReport control =
        runCycles(VELACORE_CONTROL_LIBRARY_PATH, kControlCycles, controlCalls);
    print("plain C control", control);
    ASSERT_EQ(control.failedCycles, 0) << control.firstFailure;

    const CycleReport library =
        runCycles(VELACORE_LIBRARY_PATH, kCycles,
                  [&](const LoadedLibrary& loaded, int cycle, bool loadingThread) {
                      return velaCoreCalls(loaded, cycle, loadingThread, expected);
                  });
    print("VelaCore", library);
    EXPECT_EQ(library.failedCycles, 0) << library.firstFailure;
    EXPECT_EQ(library.after.nextSlot, library.before.nextSlot);
    EXPECT_EQ(library.after.nextFiberSlot, library.before.nextFiberSlot);
    // The control's growth, taken to as many cycles, plus the allowance.
    const auto bound = [](std::int64_t controlGrowth, std::int64_t allowance) {
        return std::max<std::int64_t>(controlGrowth, 0) * kCycles / kControlCycles + allowance;
    };
    EXPECT_LE(library.heapGrowth(), bound(control.heapGrowth(), kHeapAllowance));
    // Under a user-mode emulator the resident size is the emulator's own,
    // which grows with every fresh mapping of code it translates; the heap
    // figure and the slots still count the library's own process.
    if (std::getenv("VELACORE_RESIDENT_SIZE_IS_THE_EMULATORS") != nullptr)
        std::printf("resident size not bounded: it is the emulator's\n");
    else
        EXPECT_LE(library.memoryGrowth(), bound(control.memoryGrowth(), kMemoryAllowance));
}

} // namespace
