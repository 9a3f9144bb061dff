# One test executable built with ThreadSanitizer: the loader-thread test over a device compiled
# with it. It takes none of the area libraries (whose flags may carry AddressSanitizer, which
# cannot be combined with it): the platform sources it needs are compiled into it.
option(KESTRAVA_TSAN "Build the ThreadSanitizer test of the Direct3D device" ON)
if(KESTRAVA_TSAN)
  set(tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  file(GLOB tsan_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/platform/d3d9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3dx9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/gdi/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp)
  add_executable(d3d9_tsan_tests ${tsan_sources}
    ${tsan_dir}/LoaderThread.render.cpp ${tsan_dir}/RenderFixture.render.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(d3d9_tsan_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(d3d9_tsan_tests PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g -O1 -Wall -Wextra)
  target_link_options(d3d9_tsan_tests PRIVATE -fsanitize=thread)
  target_compile_definitions(d3d9_tsan_tests PRIVATE
    KESTRAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KESTRAVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(d3d9_tsan_tests PRIVATE PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::EPOXY PkgConfig::MOJOSHADER
    PkgConfig::FREETYPE PkgConfig::FONTCONFIG
    Threads::Threads GTest::gtest)
  add_test(NAME d3d9_tsan COMMAND d3d9_tsan_tests)
  # llvmpipe's own threads are not instrumented: it draws on the calling thread here.
  set_tests_properties(d3d9_tsan PROPERTIES LABELS render TIMEOUT 120
    ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=0;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${tsan_dir}/tsan.supp")
endif()
