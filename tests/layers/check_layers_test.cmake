# Runs cmake/check_layers.cmake on small trees made here: one without a fault, which it must
# accept, and one for each fault, which it must refuse, naming the fault.
#   cmake -DWORK_DIR=<dir> -P tests/layers/check_layers_test.cmake
set(check ${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_layers.cmake)
set(failures "")

# expect(<case> <what the check must say, or "" for a tree it accepts> <file> <content> ...)
function(expect name expected)
  set(dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path content)
    file(WRITE ${dir}/${path} "${content}\n")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${dir} -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "" AND NOT result EQUAL 0)
    set(failures "${failures}\n${name}: refused a clean tree:\n${output}" PARENT_SCOPE)
  elseif(NOT expected STREQUAL "" AND (result EQUAL 0 OR NOT output MATCHES "${expected}"))
    set(failures "${failures}\n${name}: expected a refusal saying \"${expected}\", got (${result}):\n${output}"
        PARENT_SCOPE)
  endif()
endfunction()

expect(clean ""
  scenes/door.cpp "#include \"scenes/door.h\"\n#include \"render/overlay.h\"\n#include <GL/gl.h>"
  scenes/door.h "#include \"render/overlay.h\""
  render/overlay.h "#include \"assets/texture.h\""
  assets/texture.h "#pragma once"
  tools/strokes/ink.cpp "#include \"tools/shapes/raster.h\"\n#include \"platform/little_endian.h\""
  tools/shapes/raster.h "#include \"tools/common/image.h\""
  tools/common/image.h "#pragma once"
  platform/little_endian.h "#pragma once")
expect(upward_include "render/overlay.h: includes \"scenes/door.h\": an upward include"
  render/overlay.h "#include \"scenes/door.h\""
  scenes/door.h "#pragma once")
expect(scene_uses_platform "scenes/door.cpp: includes \"platform/platform.h\": scenes may use"
  scenes/door.cpp "#include \"platform/platform.h\""
  platform/platform.h "#pragma once")
expect(platform_seen_through_a_header "scenes/door.cpp: sees \"platform/platform.h\" through \"assets/texture.h\""
  scenes/door.cpp "#include \"assets/texture.h\""
  assets/texture.h "#include \"platform/platform.h\""
  platform/platform.h "#pragma once")
expect(show_uses_a_tool "show/loading.cpp: includes \"tools/common/image.h\": an upward include"
  show/loading.cpp "#include \"tools/common/image.h\""
  tools/common/image.h "#pragma once")
expect(generator_uses_another "tools/strokes/ink.cpp: includes \"tools/pictures/door.h\": tools/strokes may use"
  tools/strokes/ink.cpp "#include \"tools/pictures/door.h\""
  tools/pictures/door.h "#pragma once")
expect(tool_sees_the_show_through_common "tools/shapes/raster.h: sees \"render/overlay.h\" through"
  tools/shapes/raster.h "#include \"tools/common/sheet.h\""
  tools/common/sheet.h "#include \"render/overlay.h\""
  render/overlay.h "#pragma once")
expect(tool_without_a_row "tools/paint has no row"
  tools/paint/brush.cpp "#pragma once")
expect(module_circle "modules in a circle of includes: show/frame_loop, show/gl_window"
  show/frame_loop.h "#pragma once"
  show/frame_loop.cpp "#include \"show/gl_window.h\""
  show/gl_window.h "#pragma once"
  show/gl_window.cpp "#include \"show/frame_loop.h\""
  show/loading.cpp "#include \"show/frame_loop.h\"")
expect(include_not_from_the_root "assets/texture.cpp: includes \"texture.h\", which is no path from the repository root"
  assets/texture.cpp "#include \"texture.h\""
  assets/texture.h "#pragma once")

if(failures)
  message(FATAL_ERROR "The layer check missed:${failures}")
endif()
message("The layer check accepts the clean tree and refuses each fault.")
