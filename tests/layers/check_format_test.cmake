# Runs cmake/check_format.cmake on a small tree made here with one file in the layout and one out
# of it: the check must refuse the tree and name that file alone.
#   cmake -DWORK_DIR=<dir> -DCLANG_FORMAT=<program> -P tests/layers/check_format_test.cmake
set(check ${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_format.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${CMAKE_CURRENT_LIST_DIR}/../../.clang-format DESTINATION ${WORK_DIR})
file(WRITE ${WORK_DIR}/show/kept.cpp "int Kept() { return 1; }\n")
file(WRITE ${WORK_DIR}/tools/left.cpp "int Left()\n{\n    return 1;\n}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -DCLANG_FORMAT=${CLANG_FORMAT} -P ${check}
                RESULT_VARIABLE result ERROR_VARIABLE said)
if(result EQUAL 0)
  message(FATAL_ERROR "the format check accepted a file out of the layout")
endif()
if(NOT said MATCHES "tools/left.cpp" OR said MATCHES "show/kept.cpp")
  message(FATAL_ERROR "the format check named the wrong files:\n${said}")
endif()
