# The renderer's loader-thread test built with ThreadSanitizer: the engine's system, main and
# renderer sources and the platform sources they use are compiled into one library with it (the
# area libraries may carry AddressSanitizer, which cannot be combined with it).
if(KESTRAVA_TSAN)
  set(dx9_tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  file(GLOB dx9_tsan_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/engine/system/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/main/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/dx9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/shaders/d3d10/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3d10/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3d9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3dx9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/gdi/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/video/*.cpp)
  add_library(dx9_tsan_engine STATIC ${dx9_tsan_sources})
  target_include_directories(dx9_tsan_engine PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(dx9_tsan_engine PUBLIC -fsanitize=thread -fno-omit-frame-pointer -g -O1 -Wall -Wextra)
  target_link_options(dx9_tsan_engine PUBLIC -fsanitize=thread)
  target_link_libraries(dx9_tsan_engine PUBLIC PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::EPOXY PkgConfig::MOJOSHADER
    PkgConfig::FFMPEG PkgConfig::ZLIB PkgConfig::FREETYPE PkgConfig::FONTCONFIG Threads::Threads)
  add_executable(dx9_tsan_tests ${dx9_tsan_dir}/LoaderThreads_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(dx9_tsan_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${dx9_tsan_dir})
  target_compile_definitions(dx9_tsan_tests PRIVATE KESTRAVA_DX9_TSAN=1
    KESTRAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KESTRAVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(dx9_tsan_tests PRIVATE dx9_tsan_engine GTest::gtest)
  add_test(NAME dx9_tsan COMMAND dx9_tsan_tests)
  set_tests_properties(dx9_tsan PROPERTIES LABELS render TIMEOUT 300
    ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=0;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/tests/platform/d3d9/tsan.supp")
endif()
