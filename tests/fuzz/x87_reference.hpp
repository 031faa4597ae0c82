// The x87 extended format as the reference for the library's exact
// arithmetic, and the caller's floating-point states that must not change a
// result. x86-64 only.
#pragma once

#include "fuzz_support.hpp"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <xmmintrin.h>

static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended long double");

namespace velacore::fuzz {

inline std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
inline void setX87ControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

// Exceptions masked, round to nearest, 64-bit significand.
constexpr std::uint16_t extendedNearest = 0x037F;

// Puts the x87 unit at 64-bit precision, rounding to nearest, for the
// reference computations that follow.
inline void useExtendedNearest() {
    std::fesetround(FE_TONEAREST);
    setX87ControlWord(extendedNearest);
    check(x87ControlWord() == extendedNearest, "x87 at 64-bit precision for the reference");
}

// x cut toward zero to a multiple of 1/f: the product in extended, truncated
// to 64 bits (-2^63 for NaN or out of range), its low 32 bits, the quotient in
// extended rounded to double. Call after useExtendedNearest().
inline double roundOffReference(double x, double f) {
    const long double product = static_cast<long double>(x) * static_cast<long double>(f);
    std::int64_t whole = std::numeric_limits<std::int64_t>::min();
    if (!std::isnan(product) && product >= -0x1p63L && product < 0x1p63L) {
        whole = static_cast<std::int64_t>(product);
    }
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
    return static_cast<double>(static_cast<long double>(low) / static_cast<long double>(f));
}

inline bool isSignalling(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return std::isnan(value) && (bits & (std::uint64_t{1} << 51)) == 0;
}

// Equal bits, or both NaN.
inline bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A floating-point state a caller may have set: x87 precision 24, 53 or 64
// bits and any rounding mode. Restores round to nearest at 64 bits when it
// ends, after recording whether the call under test kept the caller's state.
class CallerFloatingPointState {
  public:
    explicit CallerFloatingPointState(std::uint8_t choice)
        : rounding_(roundingModes[choice / 3 % 4]) {
        std::fesetround(rounding_);
        word_ =
            static_cast<std::uint16_t>((x87ControlWord() & ~0x0300u) | precisionBits[choice % 3]);
        setX87ControlWord(word_);
        mxcsr_ = _mm_getcsr() & mxcsrControlBits;
    }
    CallerFloatingPointState(const CallerFloatingPointState&) = delete;
    CallerFloatingPointState& operator=(const CallerFloatingPointState&) = delete;

    // The x87 control word, the SSE control bits and the rounding mode are the
    // caller's: a call must leave them as it found them.
    bool unchanged() const {
        return x87ControlWord() == word_ && (_mm_getcsr() & mxcsrControlBits) == mxcsr_ &&
               std::fegetround() == rounding_;
    }
    std::uint16_t controlWord() const { return word_; }

    ~CallerFloatingPointState() { useExtendedNearest(); }

  private:
    static constexpr unsigned mxcsrControlBits = 0xFFC0;
    static constexpr std::uint16_t precisionBits[] = {0x0000, 0x0200, 0x0300}; // 24, 53, 64
    static constexpr int roundingModes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

    int rounding_;
    std::uint16_t word_ = 0;
    unsigned mxcsr_ = 0;
};

} // namespace velacore::fuzz
