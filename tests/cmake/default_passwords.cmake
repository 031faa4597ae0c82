# The default passwords are build settings: one test configures a tiny project
# with good and bad values (header contents, configure errors); the other
# builds the library with values of its own and loads it.
set(velacore_passwords_dir ${CMAKE_CURRENT_LIST_DIR}/../passwords)

velacore_add_test(default-password-settings HOST COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/default-password-settings
    -DGENERATOR=${CMAKE_GENERATOR}
    -P ${velacore_passwords_dir}/check_settings.cmake)

add_executable(default_pwd_checker ${velacore_passwords_dir}/default_pwd_checker.cpp)
target_include_directories(default_pwd_checker PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(default_pwd_checker PRIVATE velacore_warnings)
if(NOT WIN32)
    target_link_libraries(default_pwd_checker PRIVATE ${CMAKE_DL_LIBS})
endif()

set(velacore_toolchain "")
if(CMAKE_TOOLCHAIN_FILE)
    get_filename_component(velacore_toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE
                           BASE_DIR ${PROJECT_SOURCE_DIR})
endif()
string(REPLACE ";" "|" velacore_emulator "${VELACORE_TEST_EMULATOR}")
velacore_add_test(default-password-build HOST COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/default-password-build
    -DGENERATOR=${CMAKE_GENERATOR}
    -DTOOLCHAIN=${velacore_toolchain}
    -DEMULATOR=${velacore_emulator}
    -DCHECKER=$<TARGET_FILE:default_pwd_checker>
    -DIS_WINDOWS=${WIN32}
    -P ${velacore_passwords_dir}/check_build.cmake)
