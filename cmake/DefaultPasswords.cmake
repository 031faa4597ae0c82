# The default passwords of user levels 1 to 4 are build settings, not
# literals in the code. Each must be exactly seven characters with no zero
# byte. Replaced by the default-password work; placeholders for now.
foreach(level 1 2 3 4)
    set(VELACORE_DEFAULT_PWD_${level} "placeho" CACHE STRING "Default password of user level ${level} (7 characters)")
endforeach()
