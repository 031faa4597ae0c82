// Helpers of the fuzz targets alone: a failed check ends the run as a
// finding, and the input is read as the values a target needs. What the unit
// tests share with them is in tests/support.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace velacore::fuzz {

// Ends the run as a finding: libFuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

// Reads an input from its front: little-endian integers (zero bits once the
// input is used up), then the bytes that remain.
class InputReader {
  public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T> T integer() {
        static_assert(std::is_integral_v<T>);
        std::make_unsigned_t<T> value = 0;
        for (std::size_t i = 0; i < sizeof(T) && position_ < size_; ++i) {
            value |= static_cast<std::make_unsigned_t<T>>(
                static_cast<std::make_unsigned_t<T>>(data_[position_++]) << (8 * i));
        }
        return static_cast<T>(value);
    }

    template <typename T, std::size_t N> T pick(const T (&values)[N]) {
        return values[integer<std::uint8_t>() % N];
    }

    std::vector<std::uint8_t> bytes(std::size_t most) {
        const std::size_t count = std::min(most, size_ - position_);
        std::vector<std::uint8_t> taken(data_ + position_, data_ + position_ + count);
        position_ += count;
        return taken;
    }
    std::vector<std::uint8_t> rest() { return bytes(size_ - position_); }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace velacore::fuzz
