# Writes OUT, an assembly file that gives each OpenGL function defined in LIBRARY the import
# pointer (__imp__name@N) through which code compiled against the system's header calls it.
execute_process(COMMAND ${NM} -g --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t]T _glu?[A-Za-z0-9]+@[0-9]+" defined "${symbols}")
set(text "\t.section .rdata\n\t.balign 4\n")
foreach(line ${defined})
  string(REGEX REPLACE "^[ \t]T " "" symbol "${line}")
  string(APPEND text "\t.globl __imp_${symbol}\n__imp_${symbol}:\n\t.long ${symbol}\n")
endforeach()
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
