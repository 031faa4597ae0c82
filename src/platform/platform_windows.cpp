// The platform layer on Windows: kernel32's volume and disk queries and the
// screen's device context.
#include "platform/platform.hpp"

#include <windows.h>

namespace velacore::platform {
namespace {

using DiskFreeSpaceExA = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// Adapts the Win32 calls to the Platform interface: each query passes the system its own
// Windows-typed locals, copies them to the caller's fixed-width references and hands the BOOL back
// as it came, so nonzero means success. The class holds no state and its methods are const, so one
// constant object serves every caller of systemPlatform(). The 64-bit space query takes two steps:
// findDiskFreeSpaceEx() looks the function up, and diskFreeSpaceEx() calls the entry it is given.
// diskFreeSpace() needs no lookup.
class WindowsPlatform final : public Platform {
  public:
    std::int32_t volumeInformation(const char* rootPath, std::span<char> volumeLabel,
                                   std::uint32_t& serialNumber, std::uint32_t& maxComponentLength,
                                   std::uint32_t& fileSystemFlags,
                                   std::span<char> fileSystemName) const override {
        // Seeded from the caller's values, so that a failed query that writes nothing leaves them
        // as they were after the copy back.
        DWORD serial = serialNumber;
        DWORD maxComponent = maxComponentLength;
        DWORD flags = fileSystemFlags;
        const BOOL result = GetVolumeInformationA(rootPath, volumeLabel.data(),
                                                  static_cast<DWORD>(volumeLabel.size()), &serial,
                                                  &maxComponent, &flags, fileSystemName.data(),
                                                  static_cast<DWORD>(fileSystemName.size()));
        serialNumber = serial;
        maxComponentLength = maxComponent;
        fileSystemFlags = flags;
        return result;
    }

    Entry findDiskFreeSpaceEx() const override {
        // Takes no reference on the module, so there is no handle to free.
        const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
        if (kernel32 == nullptr)
            return nullptr;
        // Through the generic function-pointer type, which converts to any other.
        return reinterpret_cast<Entry>(
            reinterpret_cast<void (*)()>(GetProcAddress(kernel32, "GetDiskFreeSpaceExA")));
    }

    // The entry is called unchecked: a null result of findDiskFreeSpaceEx() must not get here.
    std::int32_t diskFreeSpaceEx(Entry entry, const char* rootPath,
                                 std::uint64_t& freeBytesForCaller, std::uint64_t& totalBytes,
                                 std::uint64_t& totalFreeBytes) const override {
        ULARGE_INTEGER forCaller{};
        ULARGE_INTEGER total{};
        ULARGE_INTEGER totalFree{};
        const BOOL result =
            reinterpret_cast<DiskFreeSpaceExA>(entry)(rootPath, &forCaller, &total, &totalFree);
        freeBytesForCaller = forCaller.QuadPart;
        totalBytes = total.QuadPart;
        totalFreeBytes = totalFree.QuadPart;
        return result;
    }

    std::int32_t diskFreeSpace(const char* rootPath, std::uint32_t& sectorsPerCluster,
                               std::uint32_t& bytesPerSector, std::uint32_t& freeClusters,
                               std::uint32_t& totalClusters) const override {
        // Start at zero, so outputs the call leaves unwritten reach the caller as 0. Multiply the
        // results in 64 bits: 8 sectors of 512 bytes times 2,000,000 clusters is already
        // 8,192,000,000 bytes.
        DWORD sectors = 0;
        DWORD bytes = 0;
        DWORD freeCount = 0;
        DWORD totalCount = 0;
        const BOOL result = GetDiskFreeSpaceA(rootPath, &sectors, &bytes, &freeCount, &totalCount);
        sectorsPerCluster = sectors;
        bytesPerSector = bytes;
        freeClusters = freeCount;
        totalClusters = totalCount;
        return result;
    }

    std::int32_t screenPixelsPerInch() const override {
        const HDC screen = GetDC(nullptr);
        // Without a screen device context, the standard density.
        if (screen == nullptr)
            return 96;
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        // A context from GetDC must be released, and only after the density has been read from it.
        ReleaseDC(nullptr, screen);
        return pixelsPerInch;
    }
};

constinit const WindowsPlatform kWindowsPlatform{};

} // namespace

const Platform& systemPlatform() noexcept {
    return kWindowsPlatform;
}

} // namespace velacore::platform
