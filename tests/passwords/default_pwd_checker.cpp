// Loads a built VelaCore library and checks the records of Get_DefaultPwd
// against the passwords it was configured with, given in hexadecimal:
//
//   default_pwd_checker <library> <level 1 hex> <level 2 hex> <level 3 hex> <level 4 hex>
//
// The records are released as a host does, with its own runtime: HeapFree on
// Windows, free elsewhere.
#include "support/host_release.hpp"
#include "support/loaded_library.hpp"
#include "velacore.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using GetDefaultPwdFn = DefaultPwdRecord*(VELACORE_CALL*)(uint8_t);

bool parseHex(const char* hex, std::array<unsigned char, 7>& bytes) {
    if (std::strlen(hex) != 14)
        return false;
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string pair(hex + 2 * i, 2);
        char* end = nullptr;
        bytes[i] = static_cast<unsigned char>(std::strtoul(pair.c_str(), &end, 16));
        if (end != pair.c_str() + 2)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <library> <hex1> <hex2> <hex3> <hex4>\n", argv[0]);
        return 2;
    }
    std::array<std::array<unsigned char, 7>, 4> passwords{};
    for (std::size_t level = 0; level < 4; ++level) {
        if (!parseHex(argv[2 + level], passwords[level])) {
            std::fprintf(stderr, "bad password argument %zu\n", level + 1);
            return 2;
        }
    }
    const velacore::test::LoadedLibrary library(argv[1]);
    const auto getDefaultPwd =
        library.loaded() ? library.function<GetDefaultPwdFn>("Get_DefaultPwd") : nullptr;
    if (getDefaultPwd == nullptr) {
        std::fprintf(stderr, "cannot load Get_DefaultPwd from %s\n", argv[1]);
        return 1;
    }

    int failures = 0;
    for (unsigned level = 0; level <= 255; ++level) {
        DefaultPwdRecord* record = getDefaultPwd(static_cast<uint8_t>(level));
        if (record == nullptr) {
            std::fprintf(stderr, "level %u: no record\n", level);
            return 1;
        }
        std::array<unsigned char, 8> expected{};
        if (level >= 1 && level <= 4)
            std::memcpy(expected.data(), passwords[level - 1].data(), 7);
        expected[7] = static_cast<unsigned char>(level);
        // Reported by level only: the passwords are not printed.
        if (std::memcmp(record, expected.data(), expected.size()) != 0) {
            std::fprintf(stderr, "level %u: record differs from the configured password\n", level);
            ++failures;
        }
        if (!velacore::test::releaseAsHost(record)) {
            std::fprintf(stderr, "level %u: the record is not the host's to release\n", level);
            ++failures;
        }
    }
    if (failures != 0)
        return 1;
    std::printf("default passwords ok\n");
    return 0;
}
