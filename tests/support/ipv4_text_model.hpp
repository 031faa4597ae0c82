// Models of the IPv4 address texts, written from the rules rather than from
// the library's code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velacore::test {

// The characters that count in a text: the library works on a copy of 16.
inline constexpr std::size_t kAddressTextCharacters = 16;

// A dotted part's value: leading white space (\t \n \v \f \r and space), one
// optional sign, then decimal digits up to the first other character, modulo
// 2^32.
inline std::uint32_t modelPartValue(std::string_view part) {
    std::size_t i = 0;
    while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(part[i] - '0');
    return negative ? 0u - value : value;
}

// IpAddrDotToInt's value: of the first 16 characters, the first four dotted
// parts (runs of dots separate them, leading dots are skipped) weighted
// 2^24, 2^16, 2^8 and 1, summed modulo 2^32.
inline std::uint32_t modelAddressValue(std::string_view text) {
    text = text.substr(0, kAddressTextCharacters);
    std::uint32_t value = 0;
    std::size_t position = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        while (position < text.size() && text[position] == '.')
            ++position;
        if (position == text.size())
            break;
        const std::size_t end = std::min(text.find('.', position), text.size());
        value += modelPartValue(text.substr(position, end - position)) << shift;
        position = end;
    }
    return value;
}

namespace detail {

// Finds the dotted part at or after `position` in a zero-terminated text,
// zeroes the dot that ends it and returns where it starts (npos for none);
// `position` moves past the zeroed dot.
inline std::size_t takeDottedPart(std::string& text, std::size_t& position) {
    while (text[position] == '.')
        ++position;
    if (text[position] == '\0')
        return std::string::npos;
    const std::size_t start = position;
    while (text[position] != '\0' && text[position] != '.')
        ++position;
    if (text[position] == '.')
        text[position++] = '\0';
    return start;
}

} // namespace detail

// Is_LinkLocalIp's answer, and the caller's text as it leaves it: `text`
// holds the text and its terminating zero as its last byte. The first two
// dotted parts must start with "169" and "254"; the dot behind each of them
// becomes a zero.
inline bool modelLinkLocal(std::string& text) {
    std::size_t position = 0;
    const std::size_t first = detail::takeDottedPart(text, position);
    if (first == std::string::npos)
        return false;
    const std::size_t second = detail::takeDottedPart(text, position);
    return second != std::string::npos && text.compare(first, 3, "169") == 0 &&
           text.compare(second, 3, "254") == 0;
}

} // namespace velacore::test
