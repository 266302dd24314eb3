# The libraries a cross build links statically, cross-built by a script of ours into the
# toolchain's search root, under the target names the Linux build gets from pkg-config, so the
# layers link the same names. Each build's own file adds what its system needs on top.

# PkgConfig::NAME: the library `archive` with the folder of `header`, linking whatever follows.
function(trov_static_library name header archive)
  find_path(TROV_${name}_INCLUDE ${header} REQUIRED)
  find_library(TROV_${name}_LIBRARY ${archive} REQUIRED)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  target_include_directories(PkgConfig::${name} INTERFACE ${TROV_${name}_INCLUDE})
  target_link_libraries(PkgConfig::${name} INTERFACE ${TROV_${name}_LIBRARY} ${ARGN})
endfunction()

trov_static_library(ZLIB zlib.h libz.a)
trov_static_library(PNG png.h libpng16.a PkgConfig::ZLIB)
trov_static_library(XMP xmp.h libxmp.a)
trov_static_library(MPG123 mpg123.h libmpg123.a)
