# The OpenAL device's tests built with ThreadSanitizer: the stream feeder thread and the main
# thread share the channel slots. The platform's sound sources are compiled with it beside the
# shared ThreadSanitizer libraries (cmake/ThreadSanitizer.cmake).
if(KESTRAVA_TSAN)
  kestrava_tsan_engine()
  file(GLOB sound_tsan_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/sound/*.cpp)
  kestrava_tsan_library(sound_tsan_platform SOURCES ${sound_tsan_sources}
    DEPS dx9_tsan_engine PkgConfig::OPENAL PkgConfig::SNDFILE)
  # Output backends are not probed (the loopback device needs none): the sound server client
  # library's own threads are not instrumented.
  kestrava_tsan_suite(sound
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/OpenAlLoopback_test.cpp
    LIBS sound_tsan_platform
    ENVIRONMENT ALSOFT_DRIVERS=null)
endif()
