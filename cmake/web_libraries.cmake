# The libraries of the web build, cross-built by scripts/web-libs, under the target names the Linux
# build gets from pkg-config, so the layers link the same names. OpenGL is the web backend's own
# layer (platform/web), which defines the OpenGL 1.1 entry points the show calls.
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
# Else libxmp 4.5's header includes emscripten.h inside its extern "C", which C++ cannot compile, to
# export every function from the module.
target_compile_definitions(PkgConfig::XMP INTERFACE XMP_SYM_VISIBILITY)
target_link_libraries(PkgConfig::XMP INTERFACE ${TROV_XMP_LIBRARY})

add_library(PkgConfig::MPG123 INTERFACE IMPORTED)
target_include_directories(PkgConfig::MPG123 INTERFACE ${TROV_MPG123_INCLUDE})
target_link_libraries(PkgConfig::MPG123 INTERFACE ${TROV_MPG123_LIBRARY})

add_library(PkgConfig::GL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::GL INTERFACE trov_fixed_function)

# The show's load errors are exceptions: emscripten's are off unless asked for. Memory grows as the
# resources and textures need it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
