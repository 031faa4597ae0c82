// Drive queries: the file-system name and the free bytes of a drive.
#include "libconfig/drive_queries.hpp"

#include "platform/thread_texts.hpp"
#include "velacore.h"

#include <algorithm>
#include <array>

namespace velacore::detail {
namespace {

constexpr std::size_t kVolumeLabelSize = 100;
constexpr std::size_t kFileSystemNameSize = velacore::platform::kFileSystemNameSize;

} // namespace

std::int32_t getDriveFileSystemName(const Platform& platform, const char* rootPath,
                                    const char** fileSystemName) {
    std::array<char, kVolumeLabelSize> volumeLabel{};
    std::array<char, kFileSystemNameSize> name{};
    std::uint32_t serialNumber = 0;
    std::uint32_t maxComponentLength = 0;
    std::uint32_t fileSystemFlags = 0;
    // Only exactly 1 counts as success: that is what the volume query
    // returns when it has filled the buffers.
    if (platform.volumeInformation(rootPath, volumeLabel, serialNumber, maxComponentLength,
                                   fileSystemFlags, name) != 1)
        return kDriveQueryFailed;

    // The name handed to the host lives in the calling thread's texts, so
    // that concurrent callers never see each other's answer. Without them
    // there is nowhere to hand the name back from.
    velacore::platform::ThreadTexts* texts = velacore::platform::threadTexts();
    if (texts == nullptr)
        return kDriveQueryFailed;
    // The host reads up to a zero, so the last byte stays one.
    name.back() = '\0';
    std::copy(name.begin(), name.end(), texts->fileSystemName);
    *fileSystemName = texts->fileSystemName;
    return kDriveQuerySucceeded;
}

bool getDiskFreeSpace(const Platform& platform, const char* rootPath, std::uint64_t* freeBytes) {
    // Looked up at every call, so that the answer follows what the running
    // system offers.
    if (const Platform::Entry extendedQuery = platform.findDiskFreeSpaceEx()) {
        std::uint64_t freeBytesForCaller = 0;
        std::uint64_t totalBytes = 0;
        std::uint64_t totalFreeBytes = 0;
        if (platform.diskFreeSpaceEx(extendedQuery, rootPath, freeBytesForCaller, totalBytes,
                                     totalFreeBytes) == 0)
            return false;
        // The whole disk's free bytes, not the caller's possibly smaller share.
        *freeBytes = totalFreeBytes;
        return true;
    }

    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
    std::uint32_t freeClusters = 0;
    std::uint32_t totalClusters = 0;
    if (platform.diskFreeSpace(rootPath, sectorsPerCluster, bytesPerSector, freeClusters,
                               totalClusters) == 0)
        return false;
    *freeBytes = std::uint64_t{freeClusters} * sectorsPerCluster * bytesPerSector;
    return true;
}

} // namespace velacore::detail

extern "C" {

int32_t VELACORE_CALL GetDriveFileSystemName(const char* rootPath, const char** fileSystemName) {
    return velacore::detail::getDriveFileSystemName(velacore::systemPlatform(), rootPath,
                                                    fileSystemName);
}

VelaBool VELACORE_CALL Sys_GetDiskFreeSpaceEx(const char* rootPath, uint64_t* freeBytes) {
    return velacore::detail::getDiskFreeSpace(velacore::systemPlatform(), rootPath, freeBytes) ? 1
                                                                                               : 0;
}

} // extern "C"
