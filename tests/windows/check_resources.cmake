# Fails unless EXE carries one application manifest that makes it aware of the display's scale,
# asks for common controls 6 and names Windows 7 to 11, and a version resource with the product,
# the group and VERSION (x.y.z), as Explorer shows them; prints what it found. windres dumps the
# executable's resources as a script, WORK/resources.rc.
# Run as cmake -DWINDRES=<windres> -DEXE=<trov.exe> -DVERSION=<x.y.z> -DWORK=<dir> -P check_resources.cmake.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${WINDRES} -i ${EXE} -O rc -o ${WORK}/resources.rc RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WINDRES} could not read the resources of ${EXE}")
endif()
# Only the lines of the script that are not the data resources' numbers.
file(STRINGS ${WORK}/resources.rc lines REGEX "^[^ ]|^ +[^ 0]")

set(failures "")
set(manifests 0)
set(manifest "")
set(version_block "")
set(in "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9A-Za-z\"_]+ 24 /\\* RT_MANIFEST \\*/$")
    math(EXPR manifests "${manifests} + 1")
    set(in manifest)
  elseif(line MATCHES "^[0-9]+ VERSIONINFO$")
    set(in version)
  elseif(line STREQUAL "END" AND in STREQUAL "manifest")
    set(in "")
  elseif(in STREQUAL "manifest" AND line MATCHES "^  \"(.*)\"$")
    string(REPLACE "\"\"" "\"" text "${CMAKE_MATCH_1}")
    string(REPLACE "\\n" "\n" text "${text}")
    string(APPEND manifest "${text}")
  elseif(in STREQUAL "version")
    string(APPEND version_block "${line}\n")
    if(line STREQUAL "END")
      set(in "")
    endif()
  endif()
endforeach()
message(STATUS "manifest:\n${manifest}")
message(STATUS "version:\n${version_block}")

if(NOT manifests EQUAL 1)
  string(APPEND failures "${manifests} application manifests, not one\n")
endif()
# Each a pattern the manifest must match, with what it stands for.
string(REPLACE "." ";" parts ${VERSION})
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
set(manifest_wants
  "^<\\?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"\\?>\n<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">|the assembly of version 1"
  "\n</assembly>\n$|the end of the assembly"
  "<assemblyIdentity version=\"${major}.${minor}.${patch}.0\" name=\"[^\"]+\"/>|the program's version"
  "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true(/pm)?</dpiAware>|aware of the display's scale"
  "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2[^<]*</dpiAwareness>|aware of each monitor's scale"
  "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"|common controls 6"
  "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>|Windows 7"
  "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>|Windows 8"
  "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>|Windows 8.1"
  "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>|Windows 10 and 11"
  "<requestedExecutionLevel level=\"asInvoker\"|no elevation asked"
)
foreach(want IN LISTS manifest_wants)
  string(REGEX MATCH "^(.*)\\|([^|]*)$" _ "${want}")
  set(pattern "${CMAKE_MATCH_1}")
  set(meaning "${CMAKE_MATCH_2}")
  if(NOT manifest MATCHES "${pattern}")
    string(APPEND failures "the manifest does not say: ${meaning}\n")
  endif()
endforeach()

set(version_wants
  " FILEVERSION ${major}, ${minor}, ${patch}, 0\n"
  " PRODUCTVERSION ${major}, ${minor}, ${patch}, 0\n"
  " FILETYPE 0x1\n"
  "VALUE \"ProductName\", \"The Trov\"\n"
  "VALUE \"CompanyName\", \"Vorklan\"\n"
  "VALUE \"FileDescription\", \"[^\"]+\"\n"
  "VALUE \"FileVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductVersion\", \"${VERSION}\"\n"
  "VALUE \"OriginalFilename\", \"trov.exe\"\n"
  "VALUE \"Translation\", 0x409, 1200\n"
)
foreach(want IN LISTS version_wants)
  string(REPLACE "." "\\." pattern "${want}")
  if(NOT version_block MATCHES "${pattern}")
    string(STRIP "${want}" want)
    string(APPEND failures "the version resource does not say: ${want}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${EXE}:\n${failures}")
endif()
