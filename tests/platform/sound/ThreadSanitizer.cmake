# The OpenAL device's tests built with ThreadSanitizer: the stream feeder thread and the main
# thread share the channel slots. Like the Direct3D one, it takes none of the area libraries
# (AddressSanitizer cannot be combined with it): the platform sources are compiled into it.
if(KESTRAVA_TSAN)
  set(sound_tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  file(GLOB sound_tsan_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/platform/sound/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp)
  add_executable(sound_tsan_tests ${sound_tsan_sources}
    ${sound_tsan_dir}/OpenAlLoopback_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(sound_tsan_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(sound_tsan_tests PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g -O1 -Wall -Wextra)
  target_link_options(sound_tsan_tests PRIVATE -fsanitize=thread)
  target_compile_definitions(sound_tsan_tests PRIVATE
    KESTRAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KESTRAVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(sound_tsan_tests PRIVATE PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::OPENAL PkgConfig::SNDFILE
    Threads::Threads GTest::gtest)
  add_test(NAME sound_tsan COMMAND sound_tsan_tests)
  # Output backends are not probed (the loopback device needs none): the sound server client
  # library's own threads are not instrumented.
  set_tests_properties(sound_tsan PROPERTIES LABELS unit TIMEOUT 120
    ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()
