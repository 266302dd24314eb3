# The libraries of the Windows build, cross-built by scripts/windows-libs and linked statically.
include(${CMAKE_CURRENT_LIST_DIR}/static_libraries.cmake)

target_compile_definitions(PkgConfig::XMP INTERFACE BUILDING_STATIC)  # libxmp 4.5: no import declarations
target_link_libraries(PkgConfig::MPG123 INTERFACE shlwapi)

# The system's OpenGL 1.1 and its utility library.
add_library(PkgConfig::GL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::GL INTERFACE opengl32 glu32)
