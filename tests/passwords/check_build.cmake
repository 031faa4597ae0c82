# Builds the library with default passwords of its own in a scratch tree
# (library only, no tests) and checks that Get_DefaultPwd hands them out.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DTOOLCHAIN=...
#         -DEMULATOR=a|b|c -DCHECKER=... -DIS_WINDOWS=... -P check_build.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake)

string(REPLACE "|" ";" emulator "${EMULATOR}")
set(build_dir ${WORK_DIR}/build)

# Not the shipped values, and characters that would break a quoted literal.
# (One variable each, and no backslash at the end: in a CMake list it would
# escape the separator.)
set(value_1 "Quartz1")
set(value_2 [=[b\ck"q?]=])
set(value_3 "SPACE d")
set(value_4 "9876543")
set(configure_args -S ${SOURCE_DIR} -B ${build_dir} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DVELACORE_BUILD_TESTS=OFF -DVELACORE_BUILD_BENCHMARKS=OFF)
if(TOOLCHAIN)
    list(APPEND configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
set(expected_hex "")
foreach(level 1 2 3 4)
    list(APPEND configure_args "-DVELACORE_DEFAULT_PWD_${level}=${value_${level}}")
    string(HEX "${value_${level}}" hex)
    list(APPEND expected_hex ${hex})
endforeach()

# The scratch tree is kept between runs, so a second run builds nothing new.
run_checked(${CMAKE_COMMAND} ${configure_args})
run_checked(${CMAKE_COMMAND} --build ${build_dir} --target velacore --parallel 4)

if(IS_WINDOWS)
    # Beside the DLL, where LoadLibrary looks first.
    file(COPY ${CHECKER} DESTINATION ${build_dir}/bin)
    get_filename_component(checker_name ${CHECKER} NAME)
    run_checked(${emulator} ${build_dir}/bin/${checker_name} VelaCore.dll ${expected_hex})
else()
    run_checked(${emulator} ${CHECKER} ${build_dir}/lib/libvelacore.so ${expected_hex})
endif()
if(NOT run_output MATCHES "default passwords ok")
    message(FATAL_ERROR "checker said: ${run_output}")
endif()
