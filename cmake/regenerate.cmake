# Runs a generator, which writes its files into the folder it is given, into OUTPUT_DIR. With
# COMPARE_DIR, OUTPUT_DIR is emptied first, and the run fails unless each of FILES (separated by
# commas) is byte for byte the same there as in COMPARE_DIR.
#   cmake -DGENERATOR=<program> -DOUTPUT_DIR=<dir> [-DCOMPARE_DIR=<dir> -DFILES=<a,b,...>]
#         -P cmake/regenerate.cmake
if(COMPARE_DIR)
  file(REMOVE_RECURSE ${OUTPUT_DIR})
endif()
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(COMMAND ${GENERATOR} ${OUTPUT_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${result}")
endif()
if(NOT COMPARE_DIR)
  return()
endif()

string(REPLACE "," ";" files "${FILES}")
set(different "")
foreach(file ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT_DIR}/${file} ${COMPARE_DIR}/${file}
                  RESULT_VARIABLE result)
  if(result)
    list(APPEND different ${file})
  endif()
endforeach()
if(different)
  list(JOIN different ", " different)
  message(FATAL_ERROR "Not what the generator makes now: ${different}. "
                      "Run the resources target to rewrite the committed files, look at them and commit them.")
endif()
list(JOIN files ", " files)
message("${GENERATOR} still makes exactly the committed ${files}.")
