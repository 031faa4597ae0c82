# Makes a Wine prefix whose display has LOG_PIXELS logical pixels per inch.
# Runs with WINEPREFIX set to that prefix; WINE names the wine program.
execute_process(COMMAND ${WINE} wineboot -i RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wineboot failed: ${result}")
endif()
# Wine reads the display's density from here (and falls back to the machine's
# Hardware Profiles\Current\Software\Fonts\LogPixels).
execute_process(COMMAND ${WINE} reg add "HKCU\\Control Panel\\Desktop" /v LogPixels
                        /t REG_DWORD /d ${LOG_PIXELS} /f
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "setting LogPixels failed: ${result}")
endif()
