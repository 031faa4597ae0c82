# What both Windows cross builds share, for the processor that the including
# toolchain file has set: Debian's mingw-w64 with the posix thread model, so
# that std::thread works in the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(velacore_mingw_triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${velacore_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velacore_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${velacore_mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${velacore_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
