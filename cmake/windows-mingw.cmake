# Cross-compiling for Windows with Debian's MinGW-w64 compilers, the POSIX threads variant (the
# standard library's threads need it). Included by the toolchain file of each architecture, which
# sets TROV_WINDOWS_HOST and CMAKE_SYSTEM_PROCESSOR first. Libraries come from scripts/windows-libs,
# one cache per host.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TROV_WINDOWS_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TROV_WINDOWS_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${TROV_WINDOWS_HOST}-windres)
set(CMAKE_AR ${TROV_WINDOWS_HOST}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TROV_WINDOWS_HOST}-ranlib CACHE FILEPATH "")

if(DEFINED ENV{TROV_WINDOWS_CACHE})
  set(TROV_WINDOWS_PREFIX $ENV{TROV_WINDOWS_CACHE}/${TROV_WINDOWS_HOST}/prefix)
else()
  set(TROV_WINDOWS_PREFIX $ENV{HOME}/.cache/trov-windows/${TROV_WINDOWS_HOST}/prefix)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TROV_WINDOWS_HOST} ${TROV_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Resource scripts are UTF-8.
set(CMAKE_RC_FLAGS_INIT "-c 65001")
