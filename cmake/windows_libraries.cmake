# The libraries of the Windows build, cross-built by scripts/windows-libs and linked statically,
# under the target names the Linux build gets from pkg-config, so the layers link the same names.
find_path(TROV_XMP_INCLUDE xmp.h REQUIRED)
find_library(TROV_XMP_LIBRARY libxmp.a REQUIRED)
find_path(TROV_MPG123_INCLUDE mpg123.h REQUIRED)
find_library(TROV_MPG123_LIBRARY libmpg123.a REQUIRED)
find_path(TROV_PNG_INCLUDE png.h REQUIRED)
find_library(TROV_PNG_LIBRARY libpng16.a REQUIRED)
find_path(TROV_ZLIB_INCLUDE zlib.h REQUIRED)
find_library(TROV_ZLIB_LIBRARY libz.a REQUIRED)

add_library(PkgConfig::ZLIB INTERFACE IMPORTED)
target_include_directories(PkgConfig::ZLIB INTERFACE ${TROV_ZLIB_INCLUDE})
target_link_libraries(PkgConfig::ZLIB INTERFACE ${TROV_ZLIB_LIBRARY})

add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::PNG INTERFACE ${TROV_PNG_INCLUDE})
target_link_libraries(PkgConfig::PNG INTERFACE ${TROV_PNG_LIBRARY} PkgConfig::ZLIB)

add_library(PkgConfig::XMP INTERFACE IMPORTED)
target_include_directories(PkgConfig::XMP INTERFACE ${TROV_XMP_INCLUDE})
target_compile_definitions(PkgConfig::XMP INTERFACE BUILDING_STATIC)  # libxmp 4.5: no import declarations
target_link_libraries(PkgConfig::XMP INTERFACE ${TROV_XMP_LIBRARY})

add_library(PkgConfig::MPG123 INTERFACE IMPORTED)
target_include_directories(PkgConfig::MPG123 INTERFACE ${TROV_MPG123_INCLUDE})
target_link_libraries(PkgConfig::MPG123 INTERFACE ${TROV_MPG123_LIBRARY} shlwapi)

# The system's OpenGL 1.1 and its utility library.
add_library(PkgConfig::GL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::GL INTERFACE opengl32 glu32)
