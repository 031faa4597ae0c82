// Reading the kernel's mount table; see mount_info.hpp.
#include "platform/mount_info.hpp"

#include <charconv>
#include <cstddef>
#include <vector>

namespace velacore::platform {
namespace {

// Finds a path's file-system type by walking the mount table text line by line. Each line is split
// at spaces and parsed into an entry, and lines that do not parse are skipped. Two candidates are
// kept in one pass, the best mount of the wanted device and the longest mount point holding the
// path, and the device's candidate wins at the end. An entry owns its mount point, which
// unescaping rebuilds, but its type is a view into the table text, so that text must outlive the
// entry; the result is copied out as a string.
struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string mountPoint;
    std::string_view type;
};

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        line.remove_prefix(start);
        const std::size_t end = line.find(' ');
        // At the last field end is npos, and substr then takes all that remains.
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return fields;
}

// The table writes space, tab, newline and backslash as three octal digits.
std::string unescapeOctal(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without three octal digits
        // after it is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && isOctal(text[i + 1]) &&
            isOctal(text[i + 2]) && isOctal(text[i + 3])) {
            result.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                               (text[i + 3] - '0')));
            i += 3;
            continue;
        }
        result.push_back(text[i]);
    }
    return result;
}

bool parseUnsigned(std::string_view text, unsigned& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "8x", an empty text and a value too large for unsigned all
    // fail.
    return error == std::errc{} && end == text.data() + text.size();
}

// Fields: id, parent, major:minor, root, mount point, options, optional
// fields, "-", type, source, super options.
std::optional<MountEntry> parseLine(std::string_view line) {
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() < 7)
        return std::nullopt;
    // The optional fields may be absent, so index 6 is the earliest place for "-"; starting there
    // keeps a "-" in an earlier field from being taken for it.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    // Covers both a missing "-" and one with no type after it.
    if (separator + 1 >= fields.size())
        return std::nullopt;

    MountEntry entry;
    const std::string_view device = fields[2];
    const std::size_t colon = device.find(':');
    if (colon == std::string_view::npos || !parseUnsigned(device.substr(0, colon), entry.major) ||
        !parseUnsigned(device.substr(colon + 1), entry.minor))
        return std::nullopt;
    entry.mountPoint = unescapeOctal(fields[4]);
    entry.type = fields[separator + 1];
    return entry;
}

// Whether the mount point holds the path: equal, or a prefix ending at a
// path separator.
bool holdsPath(std::string_view mountPoint, std::string_view path) {
    if (!path.starts_with(mountPoint))
        return false;
    // "/home" holds "/home/a" but not "/homework"; "/" holds every absolute path through its own
    // trailing slash. The index is in range because the path is longer than the mount point here.
    return path.size() == mountPoint.size() || mountPoint.ends_with('/') ||
           path[mountPoint.size()] == '/';
}

} // namespace

std::optional<std::string> fileSystemTypeFromMountInfo(std::string_view mountInfo,
                                                       unsigned deviceMajor, unsigned deviceMinor,
                                                       std::string_view canonicalPath) {
    std::optional<std::string_view> deviceMatch;
    std::size_t deviceMatchLength = 0;
    std::optional<std::string_view> prefixMatch;
    std::size_t prefixMatchLength = 0;

    while (!mountInfo.empty()) {
        const std::size_t end = mountInfo.find('\n');
        const std::string_view line = mountInfo.substr(0, end);
        mountInfo.remove_prefix(end == std::string_view::npos ? mountInfo.size() : end + 1);

        const std::optional<MountEntry> entry = parseLine(line);
        if (!entry)
            continue;
        const bool holds = holdsPath(entry->mountPoint, canonicalPath);
        // Later mounts cover earlier ones on the same mount point, so ties go
        // to the later line.
        if (holds && entry->mountPoint.size() >= prefixMatchLength) {
            prefixMatch = entry->type;
            prefixMatchLength = entry->mountPoint.size();
        }
        if (entry->major == deviceMajor && entry->minor == deviceMinor) {
            // A mount of the device that does not hold the path scores 0, so it is kept only until
            // one that does hold it appears, and never replaces that one.
            const std::size_t length = holds ? entry->mountPoint.size() + 1 : 0;
            if (!deviceMatch || length >= deviceMatchLength) {
                deviceMatch = entry->type;
                deviceMatchLength = length;
            }
        }
    }
    if (deviceMatch)
        return std::string(*deviceMatch);
    if (prefixMatch)
        return std::string(*prefixMatch);
    return std::nullopt;
}

} // namespace velacore::platform
