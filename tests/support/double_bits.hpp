// Doubles compared by their bits: results must match to the last bit, the
// sign of a zero included.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace velacore::test {

inline std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

inline std::vector<std::uint64_t> bitsOf(std::span<const double> values) {
    std::vector<std::uint64_t> bits;
    bits.reserve(values.size());
    for (const double value : values)
        bits.push_back(bitsOf(value));
    return bits;
}

// A NaN whose quiet bit (the top bit of the fraction) is clear.
inline bool isSignallingNaN(double value) {
    return std::isnan(value) && (bitsOf(value) & (std::uint64_t{1} << 51)) == 0;
}

// Equal bits, or both NaN.
inline bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || bitsOf(a) == bitsOf(b);
}

} // namespace velacore::test
