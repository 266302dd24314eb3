# The libraries of the web build, cross-built by scripts/web-libs. OpenGL is the web backend's own
# layer (platform/web), which defines the OpenGL 1.1 entry points the show calls.
include(${CMAKE_CURRENT_LIST_DIR}/static_libraries.cmake)

# Else libxmp 4.5's header includes emscripten.h inside its extern "C", which C++ cannot compile, to
# export every function from the module.
target_compile_definitions(PkgConfig::XMP INTERFACE XMP_SYM_VISIBILITY)

add_library(PkgConfig::GL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::GL INTERFACE trov_fixed_function)

# The show's load errors are exceptions: emscripten's are off unless asked for. Memory grows as the
# resources and textures need it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
