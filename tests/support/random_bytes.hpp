// Pseudo-random test data from a fixed seed. Raw engine output only: the
// standard distributions give other numbers on other standard libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace velacore::test {

// The top byte of the engine's next number.
inline std::uint8_t randomByte(std::mt19937& engine) {
    return static_cast<std::uint8_t>(engine() >> 24);
}

inline std::vector<std::uint8_t> randomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = randomByte(engine);
    return bytes;
}

} // namespace velacore::test
