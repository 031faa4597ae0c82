/*
 * Tests the file-system name and free-space queries first against a scripted FakePlatform, then
 * through the exported functions on the running system, where the answers are compared with the
 * test's own system calls. The fake returns preset values and counts calls, which shows the path a
 * query took. The two queries report differently: the name query returns 0 for success and 1 for
 * failure, the free-space query returns true or 1 for success. A failed query must leave its out
 * parameter alone, so tests preload it with a marker value. On Linux the mount-table parser is
 * also tested on fixed text.
 */
#include "libconfig/drive_queries.hpp"
#include "platform/platform.hpp"
#include "velacore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/mount_info.hpp"

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#endif

namespace {

using velacore::getDiskFreeSpace;
using velacore::getDriveFileSystemName;
using velacore::platform::Platform;

// A named array has one fixed address, so tests can compare pointers to see that an out parameter
// was not written.
const char kUntouchedName[] = "untouched";
// Far larger than a real disk's free space, so a value left in place cannot pass for an answer.
constexpr std::uint64_t kUntouchedBytes = 0xDEAD'BEEF'CAFE'F00Dull;
// The shift is done in 64 bits, because shifting a 32-bit 1 by 32 is undefined.
constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;

// Serves through its address alone, as the token that findDiskFreeSpaceEx hands out and
// diskFreeSpaceEx expects back.
void extendedEntryMarker() {}

// Answers like the system would, records what it was asked.
class FakePlatform final : public Platform {
  public:
    // Volume query.
    std::int32_t volumeResult = 1;
    std::string fileSystemName = "NTFS";
    // The recording fields are mutable because the overridden queries are const.
    mutable int volumeCalls = 0;
    mutable const char* volumeRootPath = nullptr;
    mutable std::size_t labelSize = 0;
    mutable std::size_t nameSize = 0;
    mutable bool buffersArrivedZeroed = false;

    // Free-space queries.
    bool hasExtendedQuery = true;
    std::int32_t extendedResult = 1;
    std::uint64_t freeBytesForCaller = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t totalFreeBytes = 0;
    std::int32_t clusterResult = 1;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
    std::uint32_t freeClusters = 0;
    std::uint32_t totalClusters = 0;
    mutable int lookups = 0;
    mutable int extendedCalls = 0;
    mutable int clusterCalls = 0;

    std::int32_t volumeInformation(const char* rootPath, std::span<char> volumeLabel,
                                   std::uint32_t& serialNumber, std::uint32_t& maxComponentLength,
                                   std::uint32_t& fileSystemFlags,
                                   std::span<char> name) const override {
        ++volumeCalls;
        volumeRootPath = rootPath;
        labelSize = volumeLabel.size();
        nameSize = name.size();
        const auto zero = [](char c) { return c == '\0'; };
        // The check has to come before the writes below, which would dirty the buffers it
        // inspects.
        buffersArrivedZeroed = std::all_of(volumeLabel.begin(), volumeLabel.end(), zero) &&
                               std::all_of(name.begin(), name.end(), zero) && serialNumber == 0 &&
                               maxComponentLength == 0 && fileSystemFlags == 0;
        // Copies no terminator. A shorter name ends at the zeros the caller put there, while a
        // name that fills the buffer is left unterminated.
        std::copy_n(fileSystemName.begin(), std::min(fileSystemName.size(), name.size()),
                    name.begin());
        serialNumber = 0x1234'5678;
        // The outputs are written even when this result reports a failure, so a caller that
        // ignores the result would pass them on and be noticed.
        return volumeResult;
    }

    Entry findDiskFreeSpaceEx() const override {
        ++lookups;
        // Clearing hasExtendedQuery imitates a system without the extended query, which sends the
        // caller to the cluster query.
        return hasExtendedQuery ? &extendedEntryMarker : nullptr;
    }

    std::int32_t diskFreeSpaceEx(Entry entry, const char*, std::uint64_t& forCaller,
                                 std::uint64_t& total, std::uint64_t& totalFree) const override {
        ++extendedCalls;
        // The caller must pass on exactly the entry that the lookup returned.
        EXPECT_EQ(entry, &extendedEntryMarker);
        // Filled in whatever extendedResult says, so failure tests can tell whether the caller
        // looks at the result first.
        forCaller = freeBytesForCaller;
        total = totalBytes;
        totalFree = totalFreeBytes;
        return extendedResult;
    }

    std::int32_t diskFreeSpace(const char*, std::uint32_t& sectors, std::uint32_t& bytes,
                               std::uint32_t& freeCount, std::uint32_t& totalCount) const override {
        ++clusterCalls;
        sectors = sectorsPerCluster;
        bytes = bytesPerSector;
        freeCount = freeClusters;
        totalCount = totalClusters;
        return clusterResult;
    }

    std::int32_t screenPixelsPerInch() const override { return 96; }
};

// ---------------------------------------------------------------------------
// File-system name, against a fake system
// ---------------------------------------------------------------------------

TEST(DriveFileSystemName, AsksWithZeroedBuffersOf100And10Bytes) {
    FakePlatform platform;
    const char rootPath[] = "D:\\";
    const char* name = kUntouchedName;
    ASSERT_EQ(getDriveFileSystemName(platform, rootPath, &name), 0);
    EXPECT_EQ(platform.volumeCalls, 1);
    // This compares addresses, not text: the caller's root path must be handed through as the same
    // pointer.
    EXPECT_EQ(platform.volumeRootPath, rootPath);
    EXPECT_EQ(platform.labelSize, 100u);
    EXPECT_EQ(platform.nameSize, 10u);
    EXPECT_TRUE(platform.buffersArrivedZeroed);
    EXPECT_STREQ(name, "NTFS");
}

TEST(DriveFileSystemName, OnlyAResultOfExactlyOneSucceeds) {
    // 2 and -1 would pass a plain non-zero test, and 0x101 would pass if just its low byte were
    // compared.
    for (const std::int32_t result : {0, 2, -1, 0x101}) {
        FakePlatform platform;
        platform.volumeResult = result;
        const char* name = kUntouchedName;
        EXPECT_EQ(getDriveFileSystemName(platform, "C:\\", &name), 1) << result;
        // Pointer equality proves that the out parameter was not written, although the fake did
        // fill the name buffer.
        EXPECT_EQ(name, kUntouchedName) << result;
    }
}

TEST(DriveFileSystemName, NameOutlivesTheCallUntilTheThreadsNextCall) {
    FakePlatform platform;
    platform.fileSystemName = "FAT32";
    const char* name = nullptr;
    ASSERT_EQ(getDriveFileSystemName(platform, "C:\\", &name), 0);
    platform.fileSystemName = "exFAT";
    const char* other = nullptr;
    ASSERT_EQ(getDriveFileSystemName(platform, "E:\\", &other), 0);
    EXPECT_STREQ(other, "exFAT");
    // The second call overwrote the first name, so a caller that needs it for longer must copy it.
    EXPECT_EQ(name, other) << "one buffer per thread";
}

TEST(DriveFileSystemName, ThreadsKeepTheirOwnNames) {
    FakePlatform mine;
    mine.fileSystemName = "NTFS";
    const char* myName = nullptr;
    ASSERT_EQ(getDriveFileSystemName(mine, "C:\\", &myName), 0);

    std::string othersName;
    // The name is copied into a string inside the thread, because the thread's own buffer must not
    // be used after the thread ends.
    std::thread other([&othersName] {
        FakePlatform theirs;
        theirs.fileSystemName = "FAT";
        const char* name = nullptr;
        if (getDriveFileSystemName(theirs, "A:\\", &name) == 0)
            othersName = name;
    });
    // Joining first makes the read of othersName below free of a data race.
    other.join();
    EXPECT_EQ(othersName, "FAT");
    EXPECT_STREQ(myName, "NTFS");
}

TEST(DriveFileSystemName, ANameFillingTheWholeBufferStaysTerminated) {
    FakePlatform platform;
    // Ten characters fill all ten bytes and the fake adds no terminator, so the query itself must
    // end the name, at the cost of the tenth character.
    platform.fileSystemName = "0123456789";
    const char* name = nullptr;
    ASSERT_EQ(getDriveFileSystemName(platform, "C:\\", &name), 0);
    EXPECT_STREQ(name, "012345678");
}

// ---------------------------------------------------------------------------
// Free space, against a fake system
// ---------------------------------------------------------------------------

TEST(DiskFreeSpace, ExtendedQueryGivesTheWholeDisksFreeBytes) {
    struct Case {
        std::uint64_t forCaller;
        std::uint64_t total;
        std::uint64_t totalFree;
    };
    // forCaller differs from totalFree in the rows with data, so returning the wrong figure shows.
    // Cut to 32 bits, 4 GiB would read as 0 and 5 * 4 GiB + 7 as 7.
    for (const Case c : {Case{1'000, 10'000, 5'000},                        // user share limited
                         Case{k4GiB - 1, 8 * k4GiB, k4GiB},                 // exactly 4 GiB
                         Case{3 * k4GiB, 16 * k4GiB, 5 * k4GiB + 7},        // above 4 GiB
                         Case{0, ~std::uint64_t{0}, ~std::uint64_t{0} - 1}, // every bit
                         Case{0, 0, 0}}) {
        FakePlatform platform;
        platform.freeBytesForCaller = c.forCaller;
        platform.totalBytes = c.total;
        platform.totalFreeBytes = c.totalFree;
        std::uint64_t freeBytes = kUntouchedBytes;
        EXPECT_TRUE(getDiskFreeSpace(platform, "C:\\", &freeBytes));
        EXPECT_EQ(freeBytes, c.totalFree);
        EXPECT_EQ(platform.clusterCalls, 0);
    }
}

TEST(DiskFreeSpace, AnyNonZeroResultIsSuccessAndZeroIsFailure) {
    // Unlike the name query, which accepts 1 alone, this one treats 2 and -1 as success too.
    for (const std::int32_t result : {1, 2, -1}) {
        FakePlatform platform;
        platform.extendedResult = result;
        platform.totalFreeBytes = 42;
        std::uint64_t freeBytes = kUntouchedBytes;
        EXPECT_TRUE(getDiskFreeSpace(platform, "C:\\", &freeBytes)) << result;
        EXPECT_EQ(freeBytes, 42u);
    }
    FakePlatform platform;
    platform.extendedResult = 0;
    // The fake still delivers 42 with the failing result, so an untouched count shows that the
    // result is checked before the value is stored.
    platform.totalFreeBytes = 42;
    std::uint64_t freeBytes = kUntouchedBytes;
    EXPECT_FALSE(getDiskFreeSpace(platform, "C:\\", &freeBytes));
    EXPECT_EQ(freeBytes, kUntouchedBytes);
    EXPECT_EQ(platform.clusterCalls, 0) << "a failed extended query has no fallback";
}

TEST(DiskFreeSpace, FallbackMultipliesClustersIn64Bits) {
    struct Case {
        std::uint32_t sectorsPerCluster;
        std::uint32_t bytesPerSector;
        std::uint32_t freeClusters;
        std::uint64_t freeBytes;
    };
    // 8 * 512 * 2^20 is exactly 2^32, which a 32-bit product would turn into 0. In the third row
    // 64 * 4096 is 2^18, hence the shift by 18.
    for (const Case c : {Case{8, 512, 1u << 20, k4GiB}, Case{8, 512, 1000, 4'096'000},
                         Case{64, 4096, 0xFFFF'FFFFu, 0xFFFF'FFFFull << 18}, Case{8, 512, 0, 0}}) {
        FakePlatform platform;
        platform.hasExtendedQuery = false;
        platform.sectorsPerCluster = c.sectorsPerCluster;
        platform.bytesPerSector = c.bytesPerSector;
        platform.freeClusters = c.freeClusters;
        // A total unlike the free count exposes a mix-up of the two in the rows where they differ.
        platform.totalClusters = 0xFFFF'FFFFu;
        std::uint64_t freeBytes = kUntouchedBytes;
        EXPECT_TRUE(getDiskFreeSpace(platform, "C:\\", &freeBytes));
        EXPECT_EQ(freeBytes, c.freeBytes);
        EXPECT_EQ(platform.extendedCalls, 0);
    }
}

TEST(DiskFreeSpace, FailedFallbackLeavesTheCountUntouched) {
    FakePlatform platform;
    platform.hasExtendedQuery = false;
    platform.clusterResult = 0;
    // A non-zero free count accompanies the failure, and the caller's marker must survive it.
    platform.freeClusters = 5;
    std::uint64_t freeBytes = kUntouchedBytes;
    EXPECT_FALSE(getDiskFreeSpace(platform, "C:\\", &freeBytes));
    EXPECT_EQ(freeBytes, kUntouchedBytes);
}

TEST(DiskFreeSpace, LooksUpTheExtendedQueryAtEveryCall) {
    FakePlatform platform;
    platform.totalFreeBytes = 3 * k4GiB;
    platform.sectorsPerCluster = 1;
    platform.bytesPerSector = 512;
    platform.freeClusters = 2;
    std::uint64_t freeBytes = 0;

    ASSERT_TRUE(getDiskFreeSpace(platform, "C:\\", &freeBytes));
    EXPECT_EQ(freeBytes, 3 * k4GiB);
    // Switching the query off and on again between calls would expose an entry remembered from an
    // earlier call.
    platform.hasExtendedQuery = false;
    ASSERT_TRUE(getDiskFreeSpace(platform, "C:\\", &freeBytes));
    // The fallback yields 1 sector * 512 bytes * 2 clusters = 1024.
    EXPECT_EQ(freeBytes, 1024u);
    platform.hasExtendedQuery = true;
    ASSERT_TRUE(getDiskFreeSpace(platform, "C:\\", &freeBytes));
    EXPECT_EQ(freeBytes, 3 * k4GiB);

    // Three calls make three lookups, of which two lead to the extended query and one to the
    // cluster query.
    EXPECT_EQ(platform.lookups, 3);
    EXPECT_EQ(platform.extendedCalls, 2);
    EXPECT_EQ(platform.clusterCalls, 1);
}

// ---------------------------------------------------------------------------
// The running system, through the exported functions
// ---------------------------------------------------------------------------

// Free space moves while other processes write, so the answer is compared
// with readings taken just before and after it.
void expectFreeBytesOf(const char* rootPath, const std::function<std::uint64_t()>& ownReading) {
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    std::uint64_t freeBytes = 0;
    // Up to 20 attempts look for a quiet moment in which the readings on both sides agree, so that
    // an exact comparison is possible.
    for (int attempt = 0; attempt < 20; ++attempt) {
        before = ownReading();
        // A failed ASSERT leaves just this helper; the calling test goes on after it.
        ASSERT_EQ(Sys_GetDiskFreeSpaceEx(rootPath, &freeBytes), 1);
        after = ownReading();
        if (before == after) {
            EXPECT_EQ(freeBytes, before) << rootPath;
            return;
        }
    }
    // No attempt was quiet, so the last answer is checked against its two readings. Free space can
    // rise or fall, hence min and max.
    EXPECT_GE(freeBytes, std::min(before, after)) << rootPath;
    EXPECT_LE(freeBytes, std::max(before, after)) << rootPath;
}

#if defined(_WIN32)

// The system drive by its root; a null path names the current directory's drive.
TEST(DriveQueriesOnWindows, SystemDriveHasANameAndFreeBytes) {
    const char* const rootPaths[] = {"C:\\", nullptr};
    for (const char* rootPath : rootPaths) {
        const char* name = kUntouchedName;
        ASSERT_EQ(GetDriveFileSystemName(rootPath, &name), 0) << rootPath;
        ASSERT_NE(name, kUntouchedName);
        char expected[MAX_PATH + 1] = {};
        ASSERT_TRUE(GetVolumeInformationA(rootPath, nullptr, 0, nullptr, nullptr, nullptr, expected,
                                          sizeof expected));
        EXPECT_STREQ(name, expected) << rootPath;
        // The name buffer holds ten bytes including the terminator.
        EXPECT_LE(std::strlen(name), 9u);
        EXPECT_GT(std::strlen(name), 0u);

        expectFreeBytesOf(rootPath, [rootPath] {
            ULARGE_INTEGER forCaller{};
            ULARGE_INTEGER total{};
            ULARGE_INTEGER totalFree{};
            EXPECT_TRUE(GetDiskFreeSpaceExA(rootPath, &forCaller, &total, &totalFree));
            // The whole disk's free bytes are the reference; forCaller can be smaller where quotas
            // apply.
            return std::uint64_t{totalFree.QuadPart};
        });
    }
}

// The cluster query that stands in where the extended one is missing.
TEST(DriveQueriesOnWindows, ClusterQueryOfTheSystemAnswers) {
    std::uint32_t sectors = 0;
    std::uint32_t bytes = 0;
    std::uint32_t freeClusters = 0;
    std::uint32_t totalClusters = 0;
    // Called on the platform directly, because the extended query exists here, as the last check
    // shows, and the exported function then does not use this one.
    ASSERT_NE(velacore::platform::systemPlatform().diskFreeSpace("C:\\", sectors, bytes,
                                                                 freeClusters, totalClusters),
              0);
    DWORD expectedSectors = 0;
    DWORD expectedBytes = 0;
    DWORD expectedFree = 0;
    DWORD expectedTotal = 0;
    ASSERT_TRUE(
        GetDiskFreeSpaceA("C:\\", &expectedSectors, &expectedBytes, &expectedFree, &expectedTotal));
    EXPECT_EQ(sectors, expectedSectors);
    EXPECT_EQ(bytes, expectedBytes);
    // The free cluster count is left out of the comparison, since other processes can change it
    // between the two calls.
    EXPECT_EQ(totalClusters, expectedTotal);
    EXPECT_NE(velacore::platform::systemPlatform().findDiskFreeSpaceEx(), nullptr);
}

TEST(DriveQueriesOnWindows, MissingDriveFailsAndLeavesBothOutParameters) {
    // One bit per drive, bit 0 for A, so Z is bit 25.
    const DWORD drives = GetLogicalDrives();
    char letter = 0;
    // Searches downward from Z and stops at the first unused letter. A to C are not considered.
    for (char candidate = 'Z'; candidate >= 'D' && letter == 0; --candidate)
        if ((drives & (1u << (candidate - 'A'))) == 0)
            letter = candidate;
    ASSERT_NE(letter, 0) << "every drive letter is in use";
    const std::string rootPath = std::string(1, letter) + ":\\";

    const char* name = kUntouchedName;
    EXPECT_EQ(GetDriveFileSystemName(rootPath.c_str(), &name), 1) << rootPath;
    EXPECT_EQ(name, kUntouchedName);
    std::uint64_t freeBytes = kUntouchedBytes;
    EXPECT_EQ(Sys_GetDiskFreeSpaceEx(rootPath.c_str(), &freeBytes), 0) << rootPath;
    EXPECT_EQ(freeBytes, kUntouchedBytes);
}

#else

// f_bfree includes blocks reserved for the superuser, which f_bavail leaves out, so this is the
// total and not the caller's share. Both counts are in units of f_frsize. If statvfs fails, the
// test is marked as failed and 0 is returned.
std::uint64_t ownTotalFreeBytes(const char* path) {
    struct statvfs info {};
    EXPECT_EQ(statvfs(path, &info), 0) << path;
    return std::uint64_t{info.f_bfree} * info.f_frsize;
}

// The name the kernel's magic number stands for, where it is unambiguous.
std::string nameForMagic(const char* path) {
    // The struct keyword is required because a function of the same name hides the type.
    struct statfs info {};
    if (statfs(path, &info) != 0)
        return {};
    // The type of f_type varies between architectures. Casting to unsigned keeps a value with the
    // top bit set, such as 0x9123683E, equal to its label even where the field is a signed 32-bit
    // type.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x01021994ul: return "tmpfs";
    case 0x794C7630ul: return "overlay";
    case 0x9123683Eul: return "btrfs";
    case 0x58465342ul: return "xfs";
    default: return {};
    }
}

// Whether this process's mount table lists the root. Inside a chroot the file
// system that holds the root lies outside the process's view of the mounts, so
// its type cannot be named.
bool rootIsInMountTable() {
    // If the file cannot be opened, the loop does not run and the answer is false, which makes the
    // dependent tests skip.
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        // Fields: id, parent, major:minor, root, mount point, ...
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        // Splitting at whitespace works because the kernel writes a space in a path as \040. A
        // line with fewer than five fields fails the extraction and is passed over.
        if (fields >> id >> parent >> device >> root >> mountPoint && mountPoint == "/")
            return true;
    }
    return false;
}

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the helper and the test would carry on.
#define SKIP_UNLESS_ROOT_IS_MOUNTED()                                                              \
    if (!rootIsInMountTable())                                                                     \
    GTEST_SKIP() << "the root file system is not in this process's mount table (a chroot)"

void expectNameAndFreeBytes(const char* path) {
    const char* name = kUntouchedName;
    ASSERT_EQ(GetDriveFileSystemName(path, &name), 0) << path;
    ASSERT_NE(name, kUntouchedName);
    // Copied because the thread's next name query reuses the buffer behind the pointer.
    const std::string copy = name;
    EXPECT_FALSE(copy.empty());
    EXPECT_LE(copy.size(), 9u);
    struct statfs info {};
    ASSERT_EQ(statfs(path, &info), 0);
    if (info.f_type == 0xEF53) { // ext2, ext3 and ext4 share it
        EXPECT_TRUE(copy.starts_with("ext")) << copy;
    } else if (const std::string expected = nameForMagic(path); !expected.empty()) {
        // A type that nameForMagic does not know gives an empty string and skips this comparison,
        // leaving just the length checks above.
        EXPECT_EQ(copy, expected) << path;
    }
    expectFreeBytesOf(path, [path] { return ownTotalFreeBytes(path); });
}

TEST(DriveQueriesOnLinux, RootHasItsTypeAndTotalFreeBytes) {
    SKIP_UNLESS_ROOT_IS_MOUNTED();
    expectNameAndFreeBytes("/");
}

TEST(DriveQueriesOnLinux, TmpfsIsNamedTmpfs) {
    struct statfs info {};
    // /dev/shm may be absent or of another type, for example in a container, and that says nothing
    // about the query, so the test skips.
    if (statfs("/dev/shm", &info) != 0 || info.f_type != 0x01021994)
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    expectNameAndFreeBytes("/dev/shm");
    const char* name = nullptr;
    ASSERT_EQ(GetDriveFileSystemName("/dev/shm", &name), 0);
    EXPECT_STREQ(name, "tmpfs");
}

TEST(DriveQueriesOnLinux, MissingPathFailsAndLeavesBothOutParameters) {
    // An empty path must fail; unlike a null pointer, it does not stand for the current directory.
    for (const char* path : {"/no/such/velacore/path", "", "relative/missing"}) {
        const char* name = kUntouchedName;
        EXPECT_EQ(GetDriveFileSystemName(path, &name), 1) << path;
        EXPECT_EQ(name, kUntouchedName);
        std::uint64_t freeBytes = kUntouchedBytes;
        EXPECT_EQ(Sys_GetDiskFreeSpaceEx(path, &freeBytes), 0) << path;
        EXPECT_EQ(freeBytes, kUntouchedBytes);
    }
}

TEST(DriveQueriesOnLinux, NullPathMeansTheCurrentDirectory) {
    SKIP_UNLESS_ROOT_IS_MOUNTED();
    const char* name = nullptr;
    ASSERT_EQ(GetDriveFileSystemName(nullptr, &name), 0);
    // Without this copy both pointers would refer to the same per-thread buffer, and the
    // comparison below would hold whatever the names were.
    const std::string fromNull = name;
    ASSERT_EQ(GetDriveFileSystemName(".", &name), 0);
    EXPECT_EQ(fromNull, name);
    // The query gets the null path while the reference reading uses ".", since statvfs needs a
    // real path.
    expectFreeBytesOf(nullptr, [] { return ownTotalFreeBytes("."); });
}

TEST(DriveQueriesOnLinux, NameLongerThanTheBufferFails) {
    SKIP_UNLESS_ROOT_IS_MOUNTED();
    const char* rootName = nullptr;
    ASSERT_EQ(GetDriveFileSystemName("/", &rootName), 0);
    // The root's own type sets the buffer sizes below, so the test works on any root file system.
    const std::string type = rootName;
    char label[100] = {};
    std::uint32_t serial = 0;
    std::uint32_t component = 0;
    std::uint32_t flags = 0;
    // The exported query returns at most nine characters, so the larger span of size + 1 fits in
    // these 16 bytes.
    char name[16] = {};
    const Platform& system = velacore::platform::systemPlatform();
    // There is room for the characters but not for the terminator: "ext4" needs five bytes, so
    // four must give a failure instead of a shortened name.
    EXPECT_EQ(system.volumeInformation("/", label, serial, component, flags,
                                       std::span(name, type.size())),
              0);
    // One more byte makes room for the terminator, and the same call succeeds.
    EXPECT_EQ(system.volumeInformation("/", label, serial, component, flags,
                                       std::span(name, type.size() + 1)),
              1);
    EXPECT_EQ(std::string(name), type);
}

// ---------------------------------------------------------------------------
// The mount table
// ---------------------------------------------------------------------------

constexpr std::string_view kMountInfo =
    "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
    "23 22 0:21 / /proc rw,nosuid - proc proc rw\n"
    "24 22 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=100k\n"
    "25 24 0:27 / /dev/shm rw,nosuid,nodev shared:3 master:1 - tmpfs tmpfs rw\n"
    "26 22 0:40 / /mnt/with\\040space rw - vfat /dev/sdb1 rw\n"
    "27 22 0:41 / /mnt/long rw - fuse.sshfs host: rw\n"
    "28 22 0:42 /@home /home rw - btrfs /dev/sdc rw\n"
    "29 22 254:1 /srv /srv/bound rw - ext4 /dev/vda1 rw\n"
    "30 22 0:50 / /srv/bound rw - xfs /dev/sdd rw\n"
    "broken line\n"
    "31 22 x:y / /broken rw - ext2 /dev/x rw\n";

// The table also holds two malformed lines, one without fields and one with a non-numeric device,
// which must not disturb the lookups.
TEST(MountTable, FindsTheTypeOfTheMountHoldingAPath) {
    struct Case {
        unsigned major;
        unsigned minor;
        std::string_view path;
        // std::nullopt means that no mount was found.
        std::optional<std::string> type;
    };
    // The path with a space matches only if \040 in the table is decoded. /dev/shmem must not
    // match /dev/shm, because a mount point has to end at a path component, so /dev holds it.
    // /srv/bound is listed twice, and for an unlisted device the later mount, xfs, wins over the
    // ext4 one it covers.
    for (const Case& c : {
             Case{254, 1, "/usr/bin", "ext4"},
             Case{0, 27, "/dev/shm/x", "tmpfs"},
             Case{0, 5, "/dev", "devtmpfs"},
             Case{0, 40, "/mnt/with space/file", "vfat"},
             Case{0, 41, "/mnt/long", "fuse.sshfs"},
             // Devices the table does not list: the longest holding mount.
             Case{0, 99, "/home/user", "btrfs"},
             Case{0, 98, "/dev/shmem", "devtmpfs"},
             Case{0, 97, "/srv/bound/x", "xfs"},
             Case{0, 96, "", std::nullopt},
         })
        EXPECT_EQ(
            velacore::platform::fileSystemTypeFromMountInfo(kMountInfo, c.major, c.minor, c.path),
            c.type)
            << c.major << ":" << c.minor << " " << c.path;
}

TEST(MountTable, TableWithoutEntriesFindsNothing) {
    EXPECT_EQ(velacore::platform::fileSystemTypeFromMountInfo("", 254, 1, "/"), std::nullopt);
    // Device and mount point match here, but the line ends before the " - " separator that
    // precedes the type, so there is no type to return.
    EXPECT_EQ(velacore::platform::fileSystemTypeFromMountInfo("1 2 254:1 / / rw\n", 254, 1, "/"),
              std::nullopt);
}

#endif

} // namespace
