# velacore_test_support: the helpers that the unit tests, the loader test, the
# fuzz targets and the benchmarks share (tests/support/*.hpp, included as
# "support/<name>.hpp"). Included by each of their CMakeLists; defined once.
include_guard(GLOBAL)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH velacore_tests_dir)
add_library(velacore_test_support INTERFACE)
target_include_directories(velacore_test_support INTERFACE ${velacore_tests_dir})
