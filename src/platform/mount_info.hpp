// Finding the file-system type of a path in the kernel's mount table
// (/proc/self/mountinfo), kept apart from the file system so that tests can
// feed it a table of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velacore::platform {

// The type field of the mount that holds a path whose device is
// deviceMajor:deviceMinor and whose canonical form is canonicalPath. A mount of
// that device wins; where none is listed (btrfs subvolumes report devices of
// their own), the mount whose mount point is the longest prefix of the path.
std::optional<std::string> fileSystemTypeFromMountInfo(std::string_view mountInfo,
                                                       unsigned deviceMajor, unsigned deviceMinor,
                                                       std::string_view canonicalPath);

} // namespace velacore::platform
