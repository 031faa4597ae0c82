// Helpers shared by the fuzz targets.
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

// A heap block of exactly `size` bytes, so that AddressSanitizer reports the
// first byte read or written past its end.
class ExactBuffer {
  public:
    explicit ExactBuffer(std::size_t size) : bytes_(new std::uint8_t[size]), size_(size) {}
    ExactBuffer(const std::uint8_t* data, std::size_t size) : ExactBuffer(size) {
        if (size != 0) {
            std::memcpy(bytes_.get(), data, size);
        }
    }

    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool operator==(const ExactBuffer& other) const {
        return size_ == other.size_ &&
               (size_ == 0 || std::memcmp(bytes_.get(), other.bytes_.get(), size_) == 0);
    }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_;
};

// A zero-terminated text in a heap block of exactly its length plus one: the
// terminating zero is the block's last byte. The text ends at the first zero
// byte of the input.
class ExactText {
  public:
    ExactText(const std::uint8_t* data, std::size_t size)
        : length_(strnlen(reinterpret_cast<const char*>(data), size)),
          chars_(new char[length_ + 1]) {
        std::memcpy(chars_.get(), data, length_);
        chars_[length_] = '\0';
    }

    char* get() { return chars_.get(); }
    const char* get() const { return chars_.get(); }
    std::size_t length() const { return length_; }

  private:
    std::size_t length_;
    std::unique_ptr<char[]> chars_;
};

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
