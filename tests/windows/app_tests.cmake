# Tests under Wine of the program's own behaviour on Windows.

# Its manifest and version resource, read back from the built executable; and the check refuses a
# program that has neither (the unit tests').
add_test(NAME windows_resources
  COMMAND ${CMAKE_COMMAND} -DWINDRES=${CMAKE_RC_COMPILER} -DEXE=$<TARGET_FILE:trov> -DVERSION=${PROJECT_VERSION}
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/resources -P ${CMAKE_CURRENT_SOURCE_DIR}/check_resources.cmake)
add_test(NAME windows_resources_check_refuses_a_bare_program
  COMMAND ${CMAKE_COMMAND} -DWINDRES=${CMAKE_RC_COMPILER} -DEXE=$<TARGET_FILE:unit_tests> -DVERSION=${PROJECT_VERSION}
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/bare_resources -P ${CMAKE_CURRENT_SOURCE_DIR}/check_resources.cmake)
set_tests_properties(windows_resources_check_refuses_a_bare_program PROPERTIES
                     PASS_REGULAR_EXPRESSION "0 application manifests, not one")
set_tests_properties(windows_resources windows_resources_check_refuses_a_bare_program PROPERTIES LABELS unit)

# What it writes for --help, --version and a bad option, and its exit codes, as on Linux. (Wine
# gives a program of the desktop the streams it was started with, so this sees them through a
# pipe; attaching to a parent's console needs a real one.)
add_test(NAME windows_console_output
  COMMAND ${CMAKE_COMMAND} "-DRUN=${CMAKE_CROSSCOMPILING_EMULATOR}" -DEXE=$<TARGET_FILE:trov>
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/console_output.cmake)
set_tests_properties(windows_console_output PROPERTIES ENVIRONMENT "${TROV_WINE_ENV}" TIMEOUT 300 LABELS slow)

# The 1 ms timer asked for while the show runs and given back at its end, seen in Wine's trace.
add_test(NAME e2e_wine_fine_timer
  COMMAND env TROV_EXE=$<TARGET_FILE:trov> TROV_WINE=${CMAKE_CROSSCOMPILING_EMULATOR} TROV_WINEARCH=${TROV_WINEARCH}
          bash ${CMAKE_CURRENT_SOURCE_DIR}/wine_fine_timer.sh)
set_tests_properties(e2e_wine_fine_timer PROPERTIES TIMEOUT 300 LABELS e2e)
