// Heap blocks of exactly the size a function may use, so that
// AddressSanitizer reports the first byte read or written past the end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace velacore::test {

// A block of exactly `size` bytes.
class ExactBuffer {
  public:
    explicit ExactBuffer(std::size_t size) : bytes_(new std::uint8_t[size]), size_(size) {}
    ExactBuffer(const std::uint8_t* data, std::size_t size) : ExactBuffer(size) {
        if (size != 0)
            std::memcpy(bytes_.get(), data, size);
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

// A zero-terminated text in a block of exactly its length plus one: the
// terminating zero is the block's last byte.
class ExactText {
  public:
    explicit ExactText(std::string_view text)
        : length_(text.size()), chars_(new char[length_ + 1]) {
        if (length_ != 0)
            std::memcpy(chars_.get(), text.data(), length_);
        chars_[length_] = '\0';
    }
    // The text of raw input bytes: it ends at their first zero byte.
    ExactText(const std::uint8_t* data, std::size_t size)
        : ExactText(
              std::string_view(reinterpret_cast<const char*>(data),
                               static_cast<std::size_t>(std::find(data, data + size, 0) - data))) {}

    char* data() { return chars_.get(); }
    const char* data() const { return chars_.get(); }
    std::size_t length() const { return length_; }
    // Every byte of the block, the terminating zero included.
    std::string bytes() const { return {chars_.get(), length_ + 1}; }

  private:
    std::size_t length_;
    std::unique_ptr<char[]> chars_;
};

} // namespace velacore::test
