// What the library asks of the operating system. The library's logic takes a
// Platform as a parameter and the exported functions pass systemPlatform(), so
// tests can stand a fake in its place without any global state.
#pragma once

#include <cstdint>
#include <span>

namespace velacore::platform {

class Platform {
  public:
    // An entry point looked up by name at run time; null where the system
    // lacks it.
    using Entry = void (*)();

    virtual ~Platform() = default;

    // The volume query: fills the label and the file-system name (each
    // NUL-terminated within its buffer) and the three numbers. Returns the
    // system's result unchanged; 1 means the information was retrieved.
    virtual std::int32_t volumeInformation(const char* rootPath, std::span<char> volumeLabel,
                                           std::uint32_t& serialNumber,
                                           std::uint32_t& maxComponentLength,
                                           std::uint32_t& fileSystemFlags,
                                           std::span<char> fileSystemName) const = 0;

    // Looks up the extended free-space query anew; null where it is missing.
    virtual Entry findDiskFreeSpaceEx() const = 0;

    // Calls the extended free-space query found by findDiskFreeSpaceEx.
    // Non-zero on success.
    virtual std::int32_t diskFreeSpaceEx(Entry entry, const char* rootPath,
                                         std::uint64_t& freeBytesForCaller,
                                         std::uint64_t& totalBytes,
                                         std::uint64_t& totalFreeBytes) const = 0;

    // The older free-space query in clusters. Non-zero on success.
    virtual std::int32_t diskFreeSpace(const char* rootPath, std::uint32_t& sectorsPerCluster,
                                       std::uint32_t& bytesPerSector, std::uint32_t& freeClusters,
                                       std::uint32_t& totalClusters) const = 0;

    // The display's vertical logical pixels per inch, read now.
    virtual std::int32_t screenPixelsPerInch() const = 0;

  protected:
    Platform() = default;
    Platform(const Platform&) = default;
    Platform& operator=(const Platform&) = default;
};

// The running system: a stateless object that lives as long as the library.
const Platform& systemPlatform() noexcept;

} // namespace velacore::platform
