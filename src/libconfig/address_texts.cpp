// Network address texts: dotted IPv4 text to its value, host bits of a mask,
// MAC address to text, and the link-local test.
#include "platform/thread_texts.hpp"
#include "velacore.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Fixed character classes, independent of the C locale and the code page.
constexpr bool isWhiteSpace(unsigned char c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}
constexpr bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Holds 16 characters and their terminating zero: four dotted parts of three
// digits fit. Longer texts are cut to their first 16 characters.
constexpr std::size_t kWorkCopySize = 17;
using WorkCopy = std::array<unsigned char, kWorkCopySize>;

WorkCopy makeWorkCopy(const char* text) {
    WorkCopy copy{};
    if (text == nullptr)
        return copy;
    // Stops at the terminating zero, so nothing behind a short text is read.
    for (std::size_t i = 0; i + 1 < kWorkCopySize && text[i] != '\0'; ++i)
        copy[i] = static_cast<unsigned char>(text[i]);
    return copy;
}

// The value at the start of a dotted part, modulo 2^32: white space, one
// sign, decimal digits; whatever follows is ignored.
std::uint32_t readPartValue(const unsigned char* part) {
    while (isWhiteSpace(*part))
        ++part;
    bool negative = false;
    if (*part == '+' || *part == '-') {
        negative = *part == '-';
        ++part;
    }
    std::uint32_t value = 0;
    for (; isDigit(*part); ++part)
        value = value * 10u + static_cast<std::uint32_t>(*part - '0');
    return negative ? 0u - value : value;
}

// Finds the dotted part at or after position: dots before it are skipped.
// Returns nullptr when only dots (or nothing) remain.
template <typename Char> Char* findDottedPart(Char* position) {
    while (*position == '.')
        ++position;
    return *position == '\0' ? nullptr : position;
}

template <typename Char> Char* endOfDottedPart(Char* part) {
    while (*part != '.' && *part != '\0')
        ++part;
    return part;
}

// Compares up to the first difference; the part's terminating zero takes
// part, so a shorter part never matches and nothing beyond it is read.
bool beginsWith(const char* part, const char (&prefix)[4]) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (part[i] != prefix[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" {

std::int32_t VELACORE_CALL GetHostAddrSize(std::uint32_t mask) {
    // Zero bits below the lowest one bit; 32 for a mask of 0.
    return std::countr_zero(mask);
}

std::int32_t VELACORE_CALL IpAddrDotToInt(const char* text) {
    WorkCopy copy = makeWorkCopy(text);
    constexpr std::array<unsigned, 4> kShifts{24, 16, 8, 0};

    // Part values are added, not masked to a byte: a large value carries into
    // the part to its left, a negative one borrows from it.
    std::uint32_t value = 0;
    unsigned char* position = copy.data();
    for (const unsigned shift : kShifts) {
        unsigned char* part = findDottedPart(position);
        if (part == nullptr)
            break;
        value += readPartValue(part) << shift;
        position = endOfDottedPart(part);
    }
    return static_cast<std::int32_t>(value);
}

const char* VELACORE_CALL MacAddrToString(const std::uint8_t* address) {
    // One buffer per thread: a call on one thread never changes the text that
    // another thread holds. It stays valid until this thread's next call, its
    // end or the library's unload.
    velacore::platform::ThreadTexts* texts = velacore::platform::threadTexts();
    // Without storage for the text, the empty text (in read-only memory).
    if (texts == nullptr)
        return "";
    char* const text = texts->macAddress;
    constexpr char kHexDigits[] = "0123456789ABCDEF";

    std::memset(text, 0, sizeof texts->macAddress);
    if (address == nullptr)
        return text;
    char* out = text;
    for (std::size_t i = 0; i < 6; ++i) {
        if (i != 0)
            *out++ = '-';
        *out++ = kHexDigits[address[i] >> 4];
        *out++ = kHexDigits[address[i] & 0x0F];
    }
    return text;
}

VelaBool VELACORE_CALL Is_LinkLocalIp(char* text) {
    if (text == nullptr)
        return 0;

    // Both dotted parts are cut out of the caller's text before anything is
    // compared: the dot behind each becomes a zero byte.
    char* first = findDottedPart(text);
    char* second = nullptr;
    if (first != nullptr) {
        char* end = endOfDottedPart(first);
        if (*end == '.')
            *end++ = '\0';
        second = findDottedPart(end);
        if (second != nullptr) {
            char* secondEnd = endOfDottedPart(second);
            if (*secondEnd == '.')
                *secondEnd = '\0';
        }
    }
    if (first == nullptr || second == nullptr)
        return 0;
    return beginsWith(first, "169") && beginsWith(second, "254") ? 1 : 0;
}

} // extern "C"
