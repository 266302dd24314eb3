# trov.exe, a program of the desktop, answers on the streams it was started with, as the Linux
# program does: --help and --version on standard output and exit 0, a bad option two lines on
# standard error and exit 2; and with no standard output at all it still exits as it should.
# Run as cmake -DRUN=<emulator> -DEXE=<trov.exe> -DVERSION=<x.y.z> -P console_output.cmake.
cmake_minimum_required(VERSION 3.25)

# name | arguments | exit code | standard output | standard error
set(cases
  "help|--help|0|^usage: trov \\[OPTION\\]\\.\\.\\.\r?\n.*  --version +show the version and exit\r?\n.*Exit status: |^$"
  "version|--version|0|^trov ${VERSION}\r?\n$|^$"
  "unknown option|--frobnicate|2|^$|^trov: unknown option \"--frobnicate\"\r?\nTry 'trov --help' for more information\\.\r?\n$"
  "bad mode|--mode 800x600:31|2|^$|^trov: [^\n]*800x600:31[^\n]*\r?\nTry 'trov --help' for more information\\.\r?\n$"
  "two window options|--windowed --fullscreen|2|^$|^trov: [^\n]+\r?\nTry 'trov --help'"
)
set(failures "")
foreach(row ${cases})
  string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$" _ "${row}")
  set(name "${CMAKE_MATCH_1}")
  separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(code "${CMAKE_MATCH_3}")
  set(out_pattern "${CMAKE_MATCH_4}")
  set(err_pattern "${CMAKE_MATCH_5}")
  execute_process(COMMAND ${RUN} ${EXE} ${arguments} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result
                  TIMEOUT 120)
  message(STATUS "${name}: exit ${result}\n${out}${err}")
  if(NOT result STREQUAL code)
    string(APPEND failures "${name}: exit ${result}, not ${code}\n")
  endif()
  if(NOT out MATCHES "${out_pattern}")
    string(APPEND failures "${name}: standard output was \"${out}\"\n")
  endif()
  if(NOT err MATCHES "${err_pattern}")
    string(APPEND failures "${name}: standard error was \"${err}\"\n")
  endif()
endforeach()

# No standard output at all (closed, as a shortcut starts the program): nothing to write to, the
# same exit.
execute_process(COMMAND sh -c "exec \"$0\" \"$1\" --version >&-" ${RUN} ${EXE} RESULT_VARIABLE result TIMEOUT 120)
if(NOT result STREQUAL 0)
  string(APPEND failures "--version without standard output: exit ${result}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
