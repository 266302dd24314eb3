# 32-bit Windows, the release build for the design's platform.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TROV_WINDOWS_HOST i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows-mingw.cmake)

# Wine runs what the build runs (the tests); 32-bit Wine needs a kernel that runs 32-bit code.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Doubles rounded to double, as on 64-bit Linux, not kept in the x87's wider registers: the
# show's timing and drawing then compute the same numbers on both. Needs SSE2 (any processor
# Windows 8 or later runs on).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
