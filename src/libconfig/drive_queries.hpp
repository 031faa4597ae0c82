// Drive queries over a given platform, so that tests can pass a fake one.
#pragma once

#include "platform/platform.hpp"

#include <cstdint>

namespace velacore {

inline constexpr std::int32_t kDriveQuerySucceeded = 0;
inline constexpr std::int32_t kDriveQueryFailed = 1;

// kDriveQuerySucceeded and a pointer to the name in the calling thread's
// buffer (valid until that thread's next call), or kDriveQueryFailed with
// *fileSystemName untouched.
std::int32_t getDriveFileSystemName(const platform::Platform& system, const char* rootPath,
                                    const char** fileSystemName);

// true and the disk's total free bytes, or false with *freeBytes untouched.
bool getDiskFreeSpace(const platform::Platform& system, const char* rootPath,
                      std::uint64_t* freeBytes);

} // namespace velacore
