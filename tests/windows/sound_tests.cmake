# Tests under Wine of the sound on Windows: the wave-out device, its clock and its failures.

# The show heard through Wine's PulseAudio driver into a null sink and seen on Xvfb, both grabbed
# on the wall clock, as on Linux: the picture in step with what is heard and the music heard whole.
# Alone, as on Linux: the bounds are a frame wide.
add_test(NAME e2e_wine_heard_in_step
  COMMAND env TROV_EXE=$<TARGET_FILE:trov> TROV_WINE=${CMAKE_CROSSCOMPILING_EMULATOR}
          bash ${CMAKE_SOURCE_DIR}/tests/e2e/heard_in_step.sh)
set_tests_properties(e2e_wine_heard_in_step PROPERTIES ENVIRONMENT "${TROV_WINE_ENV}" TIMEOUT 300 LABELS e2e
                                                       RUN_SERIAL ON)

# A resource cut short: the loader's box with the wave output playing, then exit 1.
add_executable(break_resource ${CMAKE_SOURCE_DIR}/tests/load_error/break_resource.cpp)
add_test(NAME e2e_wine_load_error
  COMMAND env TROV_EXE=$<TARGET_FILE:trov> BREAK_RESOURCE=$<TARGET_FILE:break_resource>
          TROV_WINE=${CMAKE_CROSSCOMPILING_EMULATOR} bash ${CMAKE_SOURCE_DIR}/tests/load_error/wine_load_error.sh)
set_tests_properties(e2e_wine_load_error PROPERTIES ENVIRONMENT "${TROV_WINE_ENV}" TIMEOUT 300 LABELS e2e)

# The sound server killed a moment into the logo: the wave output gives the device up and the show
# goes on on the silent output at the music's pace.
add_test(NAME e2e_wine_device_lost
  COMMAND env TROV_EXE=$<TARGET_FILE:trov> TROV_WINE=${CMAKE_CROSSCOMPILING_EMULATOR}
          bash ${CMAKE_SOURCE_DIR}/tests/sound/wine_device_lost.sh)
set_tests_properties(e2e_wine_device_lost PROPERTIES ENVIRONMENT "${TROV_WINE_ENV}" TIMEOUT 300 LABELS e2e)

# The sound layer's tests of a device on Windows' threads: the clock allowing for the latency the
# device says, a device lost mid-show handing over to the silent output, exit() with the device
# playing. The null backend's device stands in, as on Linux; the rest of the suite needs lame.
add_executable(sound_tests ${CMAKE_SOURCE_DIR}/tests/sound/sound_device_test.cpp
                           ${CMAKE_SOURCE_DIR}/tests/sound/sound_fixtures.cpp)
target_link_libraries(sound_tests PRIVATE trov_audio trov_platform gtest gtest_main)
set_target_properties(sound_tests PROPERTIES TROV_PLATFORM_BACKEND trov_platform_null)
# They read the clock against real time to a few milliseconds: alone, as Wine's threads wake late
# on a machine busy with the whole show and the other Wine tests (seen: 22 readings in 0.6 s).
add_test(NAME sound_device_tests_wine COMMAND sound_tests --gtest_filter=SoundDevice*)
set_tests_properties(sound_device_tests_wine PROPERTIES ENVIRONMENT "${TROV_WINE_ENV}" TIMEOUT 300 LABELS sound
                                                        RUN_SERIAL ON)
