# Cross build for Windows with Debian's mingw-w64 (posix thread model, for std::thread), shared
# by the two toolchain files that set VANTOR_MINGW_TRIPLE and the processor.
set(CMAKE_SYSTEM_NAME Windows)

foreach(lang C CXX)
  set(suffix gcc)
  if(lang STREQUAL "CXX")
    set(suffix g++)
  endif()
  # Debian installs both thread models; prefer the posix one.
  find_program(CMAKE_${lang}_COMPILER NAMES ${VANTOR_MINGW_TRIPLE}-${suffix}-posix ${VANTOR_MINGW_TRIPLE}-${suffix}
    REQUIRED)
endforeach()
find_program(CMAKE_RC_COMPILER NAMES ${VANTOR_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTOR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
