# The library's export surface: exactly these names, in one place. The
# module-definition file (Windows) and the version script (Linux) are made
# from this list, and the export test checks every built library against it.
# Each name with the bytes its arguments take on the 32-bit __stdcall stack
# (the @N of its decorated name), from which the import library is made.
set(VELACORE_EXPORTS
    ScannerModelListIndexToModelNum    4
    ScannerModelNumToListIndex         4
    ScanCountToListIndex               4
    ListIndexToScanCount               4
    ScancountValueToListIndex          4
    init_crc16_table                   0
    calculate_crc16_step               12
    VerifyReadParameterCrc             191344
    Get_Beams_perZone                  4
    Get_Beams_perHalfZone              8
    GetSafetyZoneMaxRange_II           8
    GetWarningZoneMaxRange_II          4
    GetZoneMaxRange_II                 16
    GetMeasurementError                12
    VerifyBeamRange                    16
    BeamAngle_InitZoneBeams            16
    RoundOffDouble                     16
    IsMultiScanCount                   2736
    IsNonSafetyOutputActive            8
    Config_GetDefinedDzsFromZinp       796
    Config_GetSendItemCount            8
    EnDecodeData                       16
    GetHostAddrSize                    4
    IpAddrDotToInt                     4
    MacAddrToString                    4
    Is_LinkLocalIp                     4
    Get_DefaultPwd                     4
    GetDriveFileSystemName             8
    Sys_GetDiskFreeSpaceEx             8
    GetScaledPixelPerInch              0
    GetFormFontSize                    4
    SetConfigParamsInterfaceByProtocol 8
)
set(VELACORE_EXPORTED_FUNCTIONS "")
set(_velacore_exports ${VELACORE_EXPORTS})
while(_velacore_exports)
    list(POP_FRONT _velacore_exports _name _bytes)
    list(APPEND VELACORE_EXPORTED_FUNCTIONS ${_name})
    set(VELACORE_STDCALL_BYTES_${_name} ${_bytes})
endwhile()

function(velacore_write_export_files def_file map_file names_file)
    set(def "LIBRARY VelaCore.dll\nEXPORTS\n")
    set(map "VELACORE_1 {\n  global:\n")
    set(names "")
    foreach(fn IN LISTS VELACORE_EXPORTED_FUNCTIONS)
        if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
            # Decorated here; --kill-at exports the plain name while the
            # import library keeps the decorated one that callers reference.
            string(APPEND def "    ${fn}@${VELACORE_STDCALL_BYTES_${fn}}\n")
        else()
            string(APPEND def "    ${fn}\n")
        endif()
        string(APPEND map "    ${fn};\n")
        string(APPEND names "${fn}\n")
    endforeach()
    string(APPEND map "  local:\n    *;\n};\n")
    file(GENERATE OUTPUT ${def_file} CONTENT "${def}")
    file(GENERATE OUTPUT ${map_file} CONTENT "${map}")
    file(GENERATE OUTPUT ${names_file} CONTENT "${names}")
endfunction()
