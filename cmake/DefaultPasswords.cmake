# The default passwords of user levels 1 to 4 are build settings, not literals
# in the code:
#
#   cmake -DVELACORE_DEFAULT_PWD_1=... -DVELACORE_DEFAULT_PWD_2=... ...
#
# Each is exactly seven bytes, one per character in the host's 8-bit code
# page, with no zero byte. The shipped values are placeholders; a product
# build sets its own. They reach the code through the generated header
# ${CMAKE_BINARY_DIR}/generated/velacore_default_passwords.hpp, as bytes, so
# any character is safe. The values are never printed.
set(VELACORE_DEFAULT_PWD_LENGTH 7)

set(_velacore_pwd_placeholders defpwda defpwdb defpwdc defpwdd)
set(_velacore_pwd_rows "")
foreach(level 1 2 3 4)
    math(EXPR _index "${level} - 1")
    list(GET _velacore_pwd_placeholders ${_index} _placeholder)
    set(VELACORE_DEFAULT_PWD_${level} "${_placeholder}" CACHE STRING
        "Default password of user level ${level} (exactly ${VELACORE_DEFAULT_PWD_LENGTH} characters)")

    # Length in bytes, as the host sees it; the value itself is not shown.
    string(LENGTH "${VELACORE_DEFAULT_PWD_${level}}" _length)
    if(NOT _length EQUAL VELACORE_DEFAULT_PWD_LENGTH)
        message(FATAL_ERROR
            "VELACORE_DEFAULT_PWD_${level} must be exactly ${VELACORE_DEFAULT_PWD_LENGTH} "
            "characters (bytes) long; it has ${_length}.")
    endif()
    string(HEX "${VELACORE_DEFAULT_PWD_${level}}" _hex)
    string(REGEX MATCHALL ".." _bytes "${_hex}")
    if("00" IN_LIST _bytes)
        message(FATAL_ERROR "VELACORE_DEFAULT_PWD_${level} must not contain a zero byte.")
    endif()
    list(TRANSFORM _bytes PREPEND "0x")
    list(JOIN _bytes ", " _row)
    string(APPEND _velacore_pwd_rows "    {${_row}},\n")
endforeach()

set(VELACORE_DEFAULT_PWD_HEADER ${CMAKE_BINARY_DIR}/generated/velacore_default_passwords.hpp)
# Written only when the contents change, so a reconfigure rebuilds nothing.
file(CONFIGURE OUTPUT ${VELACORE_DEFAULT_PWD_HEADER} @ONLY CONTENT [=[
// Generated from the VELACORE_DEFAULT_PWD_1 .. _4 build settings by
// cmake/DefaultPasswords.cmake. Do not edit; do not commit.
#pragma once

#include <cstddef>

namespace velacore::settings {

inline constexpr std::size_t kDefaultPasswordLevels = 4;

// The seven characters of levels 1 to 4, no terminating zero.
inline constexpr unsigned char kDefaultPasswords[kDefaultPasswordLevels][@VELACORE_DEFAULT_PWD_LENGTH@] = {
@_velacore_pwd_rows@};

} // namespace velacore::settings
]=])

unset(_velacore_pwd_placeholders)
unset(_velacore_pwd_rows)
unset(_placeholder)
unset(_index)
unset(_length)
unset(_hex)
unset(_bytes)
unset(_row)
