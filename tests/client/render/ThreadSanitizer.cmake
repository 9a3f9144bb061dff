# The model caches' tests, loader threads beside the main thread's sweeps among them, built
# with ThreadSanitizer over the sources they need, compiled with it (the area libraries may
# carry AddressSanitizer, which cannot be combined with it).
option(KESTRAVA_RENDER_CACHES_TSAN "Build the ThreadSanitizer test of the model caches' loader threads" ON)
if(KESTRAVA_RENDER_CACHES_TSAN)
  set(render_tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  file(GLOB render_tsan_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/engine/system/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/main/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/animation/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/portal/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/video/*.cpp)
  add_executable(render_caches_tsan_tests ${render_tsan_sources}
    ${PROJECT_SOURCE_DIR}/src/client/render/ModelResMgr.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/ResourceKey.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/SceneQuery.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/SceneUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/RenderHelpers.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3dx9/D3DXMath.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/TexturePalette.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelRootNode.cpp ${PROJECT_SOURCE_DIR}/src/client/streaming/StreamingServices.cpp ${PROJECT_SOURCE_DIR}/src/client/render/SceneRenderServices.cpp ${PROJECT_SOURCE_DIR}/src/client/render/ShaderSelection.cpp ${PROJECT_SOURCE_DIR}/src/client/render/MultiShaderMaterial.cpp ${PROJECT_SOURCE_DIR}/src/client/render/DecalRenderServices.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/Assert.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/DataPath.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/StringUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/FormatText.cpp
    ${PROJECT_SOURCE_DIR}/src/client/zip/ZipManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/zip/ZipCustomLoader.cpp
    ${render_tsan_dir}/ModelResMgr_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  set_target_properties(render_caches_tsan_tests PROPERTIES UNITY_BUILD OFF)
  target_include_directories(render_caches_tsan_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(render_caches_tsan_tests PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g -O1 -Wall -Wextra)
  target_link_options(render_caches_tsan_tests PRIVATE -fsanitize=thread)
  target_link_libraries(render_caches_tsan_tests PRIVATE PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::FREETYPE PkgConfig::FONTCONFIG
    PkgConfig::EPOXY PkgConfig::MOJOSHADER PkgConfig::ZLIB PkgConfig::FFMPEG PkgConfig::TINYXML Threads::Threads
    GTest::gtest)
  add_test(NAME render_caches_tsan COMMAND render_caches_tsan_tests)
  set_tests_properties(render_caches_tsan PROPERTIES LABELS unit TIMEOUT 120
    ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()
