# Helpers of the default-password scripts.

# The bytes of a password as the generated header holds them: "0x64, 0x65, ...".
function(velacore_password_row value out_var)
    string(HEX "${value}" hex)
    string(REGEX MATCHALL ".." bytes "${hex}")
    list(TRANSFORM bytes PREPEND "0x")
    list(JOIN bytes ", " row)
    set(${out_var} "${row}" PARENT_SCOPE)
endfunction()

# The four rows of a generated header, in level order.
function(velacore_header_rows header out_var)
    file(STRINGS ${header} lines REGEX "^    {")
    set(rows "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^    {(.*)},$" "\\1" row "${line}")
        list(APPEND rows "${row}")
    endforeach()
    set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()
