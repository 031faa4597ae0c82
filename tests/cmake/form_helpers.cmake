# The screen's scale on a display that is not at 96 pixels per inch: under
# Wine, in a prefix of its own, so that every other test keeps 96.
if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(VELACORE_SCALED_PIXELS_PER_INCH 120)
    set(VELACORE_SCALED_WINEPREFIX
        ${CMAKE_BINARY_DIR}/wineprefix-dpi${VELACORE_SCALED_PIXELS_PER_INCH})
    list(TRANSFORM VELACORE_WINE_ENV REPLACE "^WINEPREFIX=.*$"
         "WINEPREFIX=${VELACORE_SCALED_WINEPREFIX}" OUTPUT_VARIABLE VELACORE_SCALED_WINE_ENV)

    add_executable(scaled_dpi_test ${CMAKE_CURRENT_LIST_DIR}/../form_dpi/scaled_dpi_test.cpp)
    # The shared library itself, so that the exported function is what runs.
    target_link_libraries(scaled_dpi_test PRIVATE velacore velacore_warnings
                                                  ${VELACORE_GTEST_MAIN})
    target_compile_definitions(scaled_dpi_test PRIVATE
        VELACORE_TEST_PIXELS_PER_INCH=${VELACORE_SCALED_PIXELS_PER_INCH})

    set(prefix_test ${VELACORE_TEST_PLATFORM}.wine-prefix-dpi${VELACORE_SCALED_PIXELS_PER_INCH})
    add_test(NAME ${prefix_test}
             COMMAND ${CMAKE_COMMAND} -E env ${VELACORE_SCALED_WINE_ENV}
                     ${CMAKE_COMMAND} -DWINE=${WINE_PROGRAM}
                     -DLOG_PIXELS=${VELACORE_SCALED_PIXELS_PER_INCH}
                     -P ${CMAKE_CURRENT_LIST_DIR}/../form_dpi/make_scaled_prefix.cmake)
    set_tests_properties(${prefix_test} PROPERTIES
        FIXTURES_SETUP wine_prefix_scaled_dpi TIMEOUT 600)

    set(dpi_test ${VELACORE_TEST_PLATFORM}.scaled_dpi_test)
    add_test(NAME ${dpi_test}
             COMMAND ${CMAKE_COMMAND} -E env ${VELACORE_SCALED_WINE_ENV} ${WINE_PROGRAM}
                     $<TARGET_FILE:scaled_dpi_test> --gtest_color=no)
    set_tests_properties(${dpi_test} PROPERTIES
        FIXTURES_REQUIRED wine_prefix_scaled_dpi TIMEOUT 900)
endif()
