# The generators of the files in resources/. `cmake --build <dir> --target resources` rewrites
# every committed file from them.
add_custom_target(resources)

# trov_resource_generator(<name> <program target> LABEL <label> FILES <file>...): the program
# writes the files into the folder it is given. Adds the test <name>_regenerate, which fails when
# the program no longer makes exactly the committed files, and a step of the resources target.
function(trov_resource_generator name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "FILES")
  string(JOIN "," files ${arg_FILES})
  set(script ${CMAKE_SOURCE_DIR}/cmake/regenerate.cmake)
  add_test(NAME ${name}_regenerate
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:${target}> -DOUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/regenerated
            -DCOMPARE_DIR=${CMAKE_SOURCE_DIR}/resources -DFILES=${files} -P ${script})
  set_tests_properties(${name}_regenerate PROPERTIES LABELS ${arg_LABEL})
  add_custom_target(${name}_resources
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:${target}> -DOUTPUT_DIR=${CMAKE_SOURCE_DIR}/resources -P ${script}
    DEPENDS ${target})
  add_dependencies(resources ${name}_resources)
endfunction()
