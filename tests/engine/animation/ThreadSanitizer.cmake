# The actor managers' loader-thread test built with ThreadSanitizer over the engine sources it
# needs, compiled with it (the area libraries may carry AddressSanitizer, which cannot be
# combined with it).
option(KESTRAVA_ANIMATION_TSAN "Build the ThreadSanitizer test of the actor managers' loader threads" ON)
if(KESTRAVA_ANIMATION_TSAN)
  set(animation_tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  file(GLOB animation_tsan_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/engine/system/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/main/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/animation/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/video/*.cpp)
  add_executable(animation_tsan_tests ${animation_tsan_sources}
    ${animation_tsan_dir}/NiActorLoaderThreads_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  set_target_properties(animation_tsan_tests PROPERTIES UNITY_BUILD OFF)
  target_include_directories(animation_tsan_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(animation_tsan_tests PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g -O1 -Wall -Wextra)
  target_link_options(animation_tsan_tests PRIVATE -fsanitize=thread)
  target_link_libraries(animation_tsan_tests PRIVATE PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::FREETYPE PkgConfig::FONTCONFIG
    PkgConfig::EPOXY PkgConfig::MOJOSHADER PkgConfig::ZLIB PkgConfig::FFMPEG Threads::Threads GTest::gtest)
  add_test(NAME animation_tsan COMMAND animation_tsan_tests)
  set_tests_properties(animation_tsan PROPERTIES LABELS unit TIMEOUT 120
    ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()
