# Runs the music generators into OUTPUT_DIR; with COMPARE_DIR, fails unless every file there is
# byte for byte what the generators made.
#   cmake -DMAKE_LOADER_TUNE=<program> -DMAKE_MAIN_MUSIC=<program> -DMAKE_CREAK=<program>
#         -DOUTPUT_DIR=<dir> [-DCOMPARE_DIR=<dir>] -P regenerate.cmake
file(MAKE_DIRECTORY ${OUTPUT_DIR})

foreach(job "${MAKE_LOADER_TUNE}|loader_tune.xm" "${MAKE_MAIN_MUSIC}|main_music.mp3" "${MAKE_CREAK}|creak.wav")
  string(REPLACE "|" ";" job "${job}")
  list(GET job 0 program)
  list(GET job 1 file)
  execute_process(COMMAND ${program} ${OUTPUT_DIR}/${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} failed: ${result}")
  endif()
  if(COMPARE_DIR)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT_DIR}/${file} ${COMPARE_DIR}/${file}
                    RESULT_VARIABLE different)
    if(different)
      message(FATAL_ERROR "${file} differs from the committed one: run the music_assets target and commit it")
    endif()
    message(STATUS "${file}: same as committed")
  endif()
endforeach()
