// EnDecodeData on blocks of every length 0 to 65,535 at any alignment: each
// byte is XORed with its half of the key, nothing past the length is
// touched, the source stays as it was, and encoding twice restores the block,
// in place and into a separate destination.
#include "fuzz_support.hpp"
#include "support/exact_buffers.hpp"
#include "velacore.h"

namespace {

using velacore::fuzz::check;
using velacore::test::ExactBuffer;

// A block of `length` bytes that ends exactly at the end of its heap block and
// starts `offset` bytes into it, for an odd or even address; the byte in
// front of an odd block holds a mark that must survive.
class Placed {
  public:
    Placed(std::size_t length, std::size_t offset) : buffer_(length + offset), offset_(offset) {
        std::memset(buffer_.data(), frontMark, offset_);
    }
    std::uint8_t* data() { return buffer_.data() + offset_; }
    bool frontIntact() const { return offset_ == 0 || buffer_.data()[0] == frontMark; }

  private:
    static constexpr std::uint8_t frontMark = 0xA5;
    ExactBuffer buffer_;
    std::size_t offset_;
};

bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
    return length == 0 || std::memcmp(a, b, length) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velacore::fuzz::InputReader input(data, size);
    const auto key = input.integer<std::uint16_t>();
    const auto lengthBits = input.integer<std::uint16_t>();
    const auto layout = input.integer<std::uint8_t>();
    // Most blocks short, so that many run; one in eight of any length.
    const auto length =
        static_cast<std::uint16_t>((layout & 0x70) == 0 ? lengthBits : lengthBits % 1024);
    const std::vector<std::uint8_t> pattern = input.rest();

    Placed source(length, layout & 1u);
    Placed encoded(length, (layout >> 1) & 1u);
    Placed decoded(length, (layout >> 2) & 1u);
    Placed inPlace(length, (layout >> 3) & 1u);
    std::vector<std::uint8_t> original(length);
    std::vector<std::uint8_t> expected(length);
    const std::uint8_t keyBytes[2] = {static_cast<std::uint8_t>(key & 0xFF),
                                      static_cast<std::uint8_t>(key >> 8)};
    for (std::size_t i = 0; i < length; ++i) {
        original[i] =
            pattern.empty() ? static_cast<std::uint8_t>(i * 37) : pattern[i % pattern.size()];
        expected[i] = static_cast<std::uint8_t>(original[i] ^ keyBytes[i % 2]);
    }
    if (length != 0) {
        std::memcpy(source.data(), original.data(), length);
        std::memcpy(inPlace.data(), original.data(), length);
    }

    EnDecodeData(source.data(), key, length, encoded.data());
    check(sameBytes(source.data(), original.data(), length), "the source changed");
    check(sameBytes(encoded.data(), expected.data(), length),
          "each byte XORed with its half of the key");

    EnDecodeData(encoded.data(), key, length, decoded.data());
    check(sameBytes(decoded.data(), original.data(), length),
          "encoding twice does not restore the block");

    EnDecodeData(inPlace.data(), key, length, inPlace.data());
    check(sameBytes(inPlace.data(), encoded.data(), length),
          "in place differs from a separate destination");
    EnDecodeData(inPlace.data(), key, length, inPlace.data());
    check(sameBytes(inPlace.data(), original.data(), length),
          "encoding twice in place does not restore the block");
    check(source.frontIntact() && encoded.frontIntact() && decoded.frontIntact() &&
              inPlace.frontIntact(),
          "a byte in front of a block was written");
    return 0;
}
