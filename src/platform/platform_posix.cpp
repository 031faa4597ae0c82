// The platform layer on Linux: the mount table, statvfs, and no screen.
#include "platform/mount_info.hpp"
#include "platform/platform.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace velacore::platform {
namespace {

using StatvfsFunction = int (*)(const char*, struct statvfs*);

// A null path means the current directory, as it means the current drive on
// Windows.
const char* pathOrCurrentDirectory(const char* rootPath) {
    return rootPath != nullptr ? rootPath : ".";
}

// Reading the mount table allocates; a failed allocation answers "unknown"
// rather than throwing through the C interface into the host.
std::optional<std::string> mountedFileSystemType(const char* path) noexcept try {
    struct stat status {};
    if (stat(path, &status) != 0)
        return std::nullopt;

    const std::unique_ptr<char, decltype(&std::free)> canonical(realpath(path, nullptr),
                                                                &std::free);
    std::ifstream table("/proc/self/mountinfo");
    if (!table)
        return std::nullopt;
    const std::string mountInfo{std::istreambuf_iterator<char>(table),
                                std::istreambuf_iterator<char>()};
    return fileSystemTypeFromMountInfo(mountInfo, major(status.st_dev), minor(status.st_dev),
                                       canonical ? canonical.get() : "");
} catch (...) {
    return std::nullopt;
}

std::uint32_t clampTo32Bits(std::uint64_t value) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

class PosixPlatform final : public Platform {
  public:
    std::int32_t volumeInformation(const char* rootPath, std::span<char> volumeLabel,
                                   std::uint32_t& /*serialNumber*/,
                                   std::uint32_t& /*maxComponentLength*/,
                                   std::uint32_t& /*fileSystemFlags*/,
                                   std::span<char> fileSystemName) const override {
        const std::optional<std::string> type =
            mountedFileSystemType(pathOrCurrentDirectory(rootPath));
        // A name that does not fit with its terminating zero fails, as a buffer
        // too small does on Windows.
        if (!type || type->size() >= fileSystemName.size())
            return 0;
        std::fill(fileSystemName.begin(), fileSystemName.end(), '\0');
        std::copy(type->begin(), type->end(), fileSystemName.begin());
        // Linux file systems have no volume label of this kind.
        if (!volumeLabel.empty())
            volumeLabel[0] = '\0';
        return 1;
    }

    // The extended query is always there: statvfs.
    Entry findDiskFreeSpaceEx() const override {
        return reinterpret_cast<Entry>(static_cast<StatvfsFunction>(&::statvfs));
    }

    std::int32_t diskFreeSpaceEx(Entry entry, const char* rootPath,
                                 std::uint64_t& freeBytesForCaller, std::uint64_t& totalBytes,
                                 std::uint64_t& totalFreeBytes) const override {
        struct statvfs info {};
        if (reinterpret_cast<StatvfsFunction>(entry)(pathOrCurrentDirectory(rootPath), &info) != 0)
            return 0;
        const std::uint64_t blockSize = info.f_frsize;
        freeBytesForCaller = static_cast<std::uint64_t>(info.f_bavail) * blockSize;
        totalBytes = static_cast<std::uint64_t>(info.f_blocks) * blockSize;
        totalFreeBytes = static_cast<std::uint64_t>(info.f_bfree) * blockSize;
        return 1;
    }

    // One block per cluster; counts beyond 32 bits are clamped, as the
    // cluster query of Windows does on large disks.
    std::int32_t diskFreeSpace(const char* rootPath, std::uint32_t& sectorsPerCluster,
                               std::uint32_t& bytesPerSector, std::uint32_t& freeClusters,
                               std::uint32_t& totalClusters) const override {
        struct statvfs info {};
        if (statvfs(pathOrCurrentDirectory(rootPath), &info) != 0)
            return 0;
        sectorsPerCluster = 1;
        bytesPerSector = clampTo32Bits(info.f_frsize);
        freeClusters = clampTo32Bits(info.f_bfree);
        totalClusters = clampTo32Bits(info.f_blocks);
        return 1;
    }

    // No screen object to ask: the standard density.
    std::int32_t screenPixelsPerInch() const override { return 96; }
};

constinit const PosixPlatform kPosixPlatform{};

} // namespace

const Platform& systemPlatform() noexcept {
    return kPosixPlatform;
}

} // namespace velacore::platform
