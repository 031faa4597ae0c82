// Drive queries: the file-system name and the free bytes of a drive.
#include "libconfig/drive_queries.hpp"

#include "platform/thread_texts.hpp"
#include "velacore.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velacore {
namespace {

constexpr std::size_t kVolumeLabelSize = 100;
constexpr std::size_t kFileSystemNameSize = platform::kFileSystemNameSize;

} // namespace

std::int32_t getDriveFileSystemName(const platform::Platform& system, const char* rootPath,
                                    const char** fileSystemName) {
    std::array<char, kVolumeLabelSize> volumeLabel{};
    std::array<char, kFileSystemNameSize> name{};
    std::uint32_t serialNumber = 0;
    std::uint32_t maxComponentLength = 0;
    std::uint32_t fileSystemFlags = 0;
    // Only exactly 1 counts as success: that is what the volume query
    // returns when it has filled the buffers.
    if (system.volumeInformation(rootPath, volumeLabel, serialNumber, maxComponentLength,
                                 fileSystemFlags, name) != 1)
        return kDriveQueryFailed;

    // The name handed to the host lives in the calling thread's texts, so
    // that concurrent callers never see each other's answer. Without them
    // there is nowhere to hand the name back from.
    platform::ThreadTexts* texts = platform::threadTexts();
    if (texts == nullptr)
        return kDriveQueryFailed;
    // The host reads up to a zero, so the last byte stays one.
    name.back() = '\0';
    std::copy(name.begin(), name.end(), texts->fileSystemName);
    *fileSystemName = texts->fileSystemName;
    return kDriveQuerySucceeded;
}

bool getDiskFreeSpace(const platform::Platform& system, const char* rootPath,
                      std::uint64_t* freeBytes) {
    // Looked up at every call, so that the answer follows what the running
    // system offers.
    if (const platform::Platform::Entry extendedQuery = system.findDiskFreeSpaceEx()) {
        std::uint64_t freeBytesForCaller = 0;
        std::uint64_t totalBytes = 0;
        std::uint64_t totalFreeBytes = 0;
        if (system.diskFreeSpaceEx(extendedQuery, rootPath, freeBytesForCaller, totalBytes,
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
    if (system.diskFreeSpace(rootPath, sectorsPerCluster, bytesPerSector, freeClusters,
                             totalClusters) == 0)
        return false;
    *freeBytes = std::uint64_t{freeClusters} * sectorsPerCluster * bytesPerSector;
    return true;
}

} // namespace velacore

extern "C" {

std::int32_t VELACORE_CALL GetDriveFileSystemName(const char* rootPath,
                                                  const char** fileSystemName) {
    return velacore::getDriveFileSystemName(velacore::platform::systemPlatform(), rootPath,
                                            fileSystemName);
}

VelaBool VELACORE_CALL Sys_GetDiskFreeSpaceEx(const char* rootPath, std::uint64_t* freeBytes) {
    return velacore::getDiskFreeSpace(velacore::platform::systemPlatform(), rootPath, freeBytes)
               ? 1
               : 0;
}

} // extern "C"
