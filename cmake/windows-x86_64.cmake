# 64-bit Windows: the same source, the build whose tests run under 64-bit Wine where CI runs
# (SSE2 arithmetic is the x86-64 default).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TROV_WINDOWS_HOST x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows-mingw.cmake)

# Wine's 64-bit loader runs what the build runs (the tests): the `wine` command may pick the 32-bit
# one, which these machines cannot run.
if(EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
endif()
