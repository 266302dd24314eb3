# Compiling for web browsers with Debian's emscripten (WebAssembly, WebGL, Web Audio). Libraries
# come from scripts/web-libs; emscripten's own ports are downloads and are never used.
set(TROV_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${TROV_EMSCRIPTEN_TOOLCHAIN})
  message(FATAL_ERROR "${TROV_EMSCRIPTEN_TOOLCHAIN} is missing: install Debian's emscripten package")
endif()
include(${TROV_EMSCRIPTEN_TOOLCHAIN})

if(DEFINED ENV{TROV_WEB_CACHE})
  set(TROV_WEB_PREFIX $ENV{TROV_WEB_CACHE}/prefix)
else()
  set(TROV_WEB_PREFIX $ENV{HOME}/.cache/trov-web/prefix)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TROV_WEB_PREFIX})

# emcc's optimiser runs on Node and needs Debian's acorn, which a Node.js from elsewhere does not
# look for: the link step is told where Debian keeps its Node modules.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
