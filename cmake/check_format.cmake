# Checks that every C and C++ file of the tree is in the layout .clang-format describes, and names
# the files that are not (`clang-format -i <file>` puts one back).
#   cmake -DCLANG_FORMAT=<program> -P cmake/check_format.cmake
#   cmake -DSOURCE_DIR=<dir> ...    checks another tree (the check's own test does)
# Exits non-zero when a file is out of layout.
cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT NAMES clang-format clang-format-14 REQUIRED)
endif()
if(DEFINED SOURCE_DIR)
  set(root ${SOURCE_DIR})
else()
  get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()

file(GLOB_RECURSE files RELATIVE ${root} ${root}/*.h ${root}/*.c ${root}/*.cpp)
list(FILTER files EXCLUDE REGEX "^(build|out|\\.git)/")
list(SORT files)

# One run over every file; it names each file out of layout in its warnings.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run ${files} WORKING_DIRECTORY ${root} ERROR_VARIABLE said
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CLANG_FORMAT} failed: ${said}")
endif()
string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: (warning|error): code should be clang-formatted" found "${said}")
set(outside "")
foreach(line ${found})
  string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" file "${line}")
  list(APPEND outside ${file})
endforeach()
list(REMOVE_DUPLICATES outside)

list(LENGTH files count)
if(outside)
  list(JOIN outside "\n  " text)
  message(FATAL_ERROR "Out of the .clang-format layout (clang-format -i puts them back):\n  ${text}")
endif()
message("${count} files in the .clang-format layout.")
