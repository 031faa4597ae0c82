// Test helpers that set the caller's floating-point state (x87 control word,
// MXCSR) for a scope and restore it afterwards, on x86 and x86-64 with GCC.
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <vector>

#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
#define VELACORE_TEST_HAS_X86_FP_STATE 1
#include <xmmintrin.h>
#else
#define VELACORE_TEST_HAS_X86_FP_STATE 0
#endif

// An 80-bit x87 long double to check against, where the compiler has one.
#if VELACORE_TEST_HAS_X86_FP_STATE && LDBL_MANT_DIG == 64
#define VELACORE_TEST_HAS_X87_LONG_DOUBLE 1
#else
#define VELACORE_TEST_HAS_X87_LONG_DOUBLE 0
#endif

namespace velacore::test {

// x87 control word fields.
inline constexpr std::uint16_t kX87PrecisionMask = 0x0300;
inline constexpr std::uint16_t kX87Precision24 = 0x0000;
inline constexpr std::uint16_t kX87Precision53 = 0x0200;
inline constexpr std::uint16_t kX87Precision64 = 0x0300;
inline constexpr std::uint16_t kX87RoundingMask = 0x0C00;
inline constexpr std::uint16_t kX87RoundNearest = 0x0000;
inline constexpr std::uint16_t kX87RoundDown = 0x0400;
inline constexpr std::uint16_t kX87RoundUp = 0x0800;
inline constexpr std::uint16_t kX87RoundTowardZero = 0x0C00;
// 64-bit precision, round to nearest, every exception masked (the x87's reset state).
inline constexpr std::uint16_t kX87Reference = 0x037F;

// MXCSR fields; the control bits are all but the six exception flags.
inline constexpr std::uint32_t kMxcsrControlMask = 0xFFC0;
inline constexpr std::uint32_t kMxcsrRoundingMask = 0x6000;
inline constexpr std::uint32_t kMxcsrRoundNearest = 0x0000;
inline constexpr std::uint32_t kMxcsrRoundDown = 0x2000;
inline constexpr std::uint32_t kMxcsrRoundUp = 0x4000;
inline constexpr std::uint32_t kMxcsrRoundTowardZero = 0x6000;
inline constexpr std::uint32_t kMxcsrFlushToZero = 0x8000;
inline constexpr std::uint32_t kMxcsrDenormalsAreZero = 0x0040;

// A floating-point state of the caller: x87 precision and rounding, MXCSR
// rounding, FTZ and DAZ.
struct CallerState {
    const char* name;
    std::uint16_t x87Precision;
    std::uint16_t x87Rounding;
    std::uint32_t mxcsrRounding;
    std::uint32_t mxcsrFlags;
};

#if VELACORE_TEST_HAS_X86_FP_STATE

inline std::uint16_t readX87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

inline void writeX87ControlWord(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

// Sets a state for the scope; restores the previous one at its end.
class ScopedCallerState {
  public:
    explicit ScopedCallerState(const CallerState& state)
        : savedX87_(readX87ControlWord()), savedMxcsr_(_mm_getcsr()),
          x87_(static_cast<std::uint16_t>((savedX87_ & ~(kX87PrecisionMask | kX87RoundingMask)) |
                                          state.x87Precision | state.x87Rounding)),
          mxcsr_(
              (savedMxcsr_ & ~(kMxcsrRoundingMask | kMxcsrFlushToZero | kMxcsrDenormalsAreZero)) |
              state.mxcsrRounding | state.mxcsrFlags) {
        writeX87ControlWord(x87_);
        _mm_setcsr(mxcsr_);
    }
    ~ScopedCallerState() {
        _mm_setcsr(savedMxcsr_);
        writeX87ControlWord(savedX87_);
    }
    ScopedCallerState(const ScopedCallerState&) = delete;
    ScopedCallerState& operator=(const ScopedCallerState&) = delete;

    // The x87 control word this scope set.
    std::uint16_t x87ControlWord() const { return x87_; }
    // The x87 control word and the MXCSR control bits are still the ones this
    // scope set: a call made inside it left the caller's state alone.
    bool unchanged() const {
        return readX87ControlWord() == x87_ &&
               (_mm_getcsr() & kMxcsrControlMask) == (mxcsr_ & kMxcsrControlMask);
    }

  private:
    std::uint16_t savedX87_;
    std::uint32_t savedMxcsr_;
    std::uint16_t x87_;
    std::uint32_t mxcsr_;
};

// The x87 as the reference computation needs it: 64-bit precision, round to
// nearest, every exception masked.
class ScopedX87Extended {
  public:
    ScopedX87Extended() : saved_(readX87ControlWord()) { writeX87ControlWord(kX87Reference); }
    ~ScopedX87Extended() { writeX87ControlWord(saved_); }
    ScopedX87Extended(const ScopedX87Extended&) = delete;
    ScopedX87Extended& operator=(const ScopedX87Extended&) = delete;

  private:
    std::uint16_t saved_;
};

// States a host may leave behind: a Windows host's 53-bit x87, a 24-bit one
// (Direct3D used to set it), other rounding modes, and FTZ/DAZ.
inline std::vector<CallerState> unusualCallerStates() {
    return {
        {"x87_53_bits", kX87Precision53, kX87RoundNearest, 0, 0},
        {"x87_24_bits", kX87Precision24, kX87RoundNearest, 0, 0},
        {"x87_24_bits_toward_zero", kX87Precision24, kX87RoundTowardZero, 0, 0},
        {"x87_53_bits_down", kX87Precision53, kX87RoundDown, 0, 0},
        {"mxcsr_down", kX87Precision64, kX87RoundNearest, kMxcsrRoundDown, 0},
        {"mxcsr_up", kX87Precision64, kX87RoundNearest, kMxcsrRoundUp, 0},
        {"mxcsr_toward_zero_ftz_daz", kX87Precision64, kX87RoundNearest, kMxcsrRoundTowardZero,
         kMxcsrFlushToZero | kMxcsrDenormalsAreZero},
        {"x87_24_bits_mxcsr_up_ftz_daz", kX87Precision24, kX87RoundDown, kMxcsrRoundUp,
         kMxcsrFlushToZero | kMxcsrDenormalsAreZero},
    };
}

// Every x87 precision (24, 53 or 64 bits) with every rounding mode, set for
// the x87 and SSE alike as std::fesetround does. Entry i has precision i % 3
// and rounding mode i / 3 (to nearest, down, up, toward zero).
inline const std::array<CallerState, 12>& everyPrecisionAndRounding() {
    static const std::array<CallerState, 12> states = [] {
        constexpr const char* names[12] = {
            "x87_24_bits_nearest",     "x87_53_bits_nearest",     "x87_64_bits_nearest",
            "x87_24_bits_down",        "x87_53_bits_down",        "x87_64_bits_down",
            "x87_24_bits_up",          "x87_53_bits_up",          "x87_64_bits_up",
            "x87_24_bits_toward_zero", "x87_53_bits_toward_zero", "x87_64_bits_toward_zero"};
        constexpr std::uint16_t precisions[3] = {kX87Precision24, kX87Precision53, kX87Precision64};
        constexpr std::uint16_t x87Roundings[4] = {kX87RoundNearest, kX87RoundDown, kX87RoundUp,
                                                   kX87RoundTowardZero};
        constexpr std::uint32_t mxcsrRoundings[4] = {kMxcsrRoundNearest, kMxcsrRoundDown,
                                                     kMxcsrRoundUp, kMxcsrRoundTowardZero};
        std::array<CallerState, 12> made{};
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = {names[i], precisions[i % 3], x87Roundings[i / 3], mxcsrRoundings[i / 3], 0};
        return made;
    }();
    return states;
}

#endif // VELACORE_TEST_HAS_X86_FP_STATE

} // namespace velacore::test
