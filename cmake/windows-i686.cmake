# Cross-compiling for 32-bit Windows with Debian's MinGW-w64 compilers, the POSIX threads variant
# (the standard library's threads need it). Libraries come from scripts/windows-libs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TROV_WINDOWS_HOST i686-w64-mingw32)

set(CMAKE_C_COMPILER ${TROV_WINDOWS_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TROV_WINDOWS_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${TROV_WINDOWS_HOST}-windres)
set(CMAKE_AR ${TROV_WINDOWS_HOST}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TROV_WINDOWS_HOST}-ranlib CACHE FILEPATH "")

if(DEFINED ENV{TROV_WINDOWS_CACHE})
  set(TROV_WINDOWS_PREFIX $ENV{TROV_WINDOWS_CACHE}/prefix)
else()
  set(TROV_WINDOWS_PREFIX $ENV{HOME}/.cache/trov-windows/prefix)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TROV_WINDOWS_HOST} ${TROV_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs what the build runs (the tests).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Doubles rounded to double, as on 64-bit Linux, not kept in the x87's wider registers: the
# show's timing and drawing then compute the same numbers on both. Needs SSE2 (any processor
# Windows 8 or later runs on).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Resource scripts are UTF-8.
set(CMAKE_RC_FLAGS_INIT "-c 65001")
