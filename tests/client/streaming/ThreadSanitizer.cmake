# The streaming's loader threads under ThreadSanitizer: section-map reads serialised and in
# parallel, a quit during a read, the entity loaders' order, restart and quit with a load
# running, model instances built by parallel reads through the model cache, a drawn division
# deleted on its quit thread. Built over the
# sources they need, compiled with it (the area libraries may carry AddressSanitizer, which
# cannot be combined with it).
option(KESTRAVA_STREAMING_TSAN "Build the ThreadSanitizer test of the streaming's loader threads" ON)
if(KESTRAVA_STREAMING_TSAN)
  set(streaming_tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  if(TARGET dx9_tsan_engine)
    # A drawn division deleted on its quit thread: drawn on the recording device, so the
    # renderer's ThreadSanitizer library brings the engine's system and main, the renderer and
    # the platform.
    file(GLOB streaming_tsan_sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/engine/animation/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/portal/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/collision/*.cpp)
    set(streaming_tsan_drawn ${streaming_tsan_dir}/SectionMapDivisionDrawn_test.cpp)
    set(streaming_tsan_math "")
  else()
    file(GLOB streaming_tsan_sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/engine/system/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/main/*.cpp
      ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/animation/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/portal/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/collision/*.cpp
      ${PROJECT_SOURCE_DIR}/src/platform/video/*.cpp)
    set(streaming_tsan_drawn "")
    set(streaming_tsan_math ${PROJECT_SOURCE_DIR}/src/platform/d3dx9/D3DXMath.cpp)
  endif()
  # The terrain asks the program for its configuration when there is one; here there is none.
  set(streaming_tsan_stubs ${CMAKE_CURRENT_BINARY_DIR}/streaming_tsan_stubs.cpp)
  file(WRITE ${streaming_tsan_stubs}.in
    "#include \"client/app/GameApp.h\"\n// No program runs in this test.\nCGameApp* CGameApp::ms_pGameApp = nullptr;\n")
  configure_file(${streaming_tsan_stubs}.in ${streaming_tsan_stubs} COPYONLY)
  add_executable(streaming_tsan_tests ${streaming_tsan_sources} ${streaming_tsan_stubs}
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SectionMapDivision.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SectionMapDescription.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/FileReport.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelVertexColors.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelInstanceDivision.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelInstanceInfo.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/BackgroundParam.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/BackgroundRecords.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/ClientTerrainDivision2.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/ClientTerrainSectionDivision2.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/Terrain.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/SunManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/TimeOfDay.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/MathUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/ModelResMgr.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/ResourceKey.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/CollisionRenderServices.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/LightUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/TexturePalette.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/RenderOptions.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SectionMapDivisionThreadLoader.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/Trigger.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/EntityThreadLoader.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/StreamingServices.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/CullProcess.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/RenderPasses.cpp ${PROJECT_SOURCE_DIR}/src/client/render/HorizonOcclusion.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/PortalFixtures.cpp ${PROJECT_SOURCE_DIR}/src/client/render/PortalClip.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/TwoQuad.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/SceneRenderServices.cpp ${PROJECT_SOURCE_DIR}/src/client/render/ShaderSelection.cpp ${PROJECT_SOURCE_DIR}/src/client/render/MultiShaderMaterial.cpp ${PROJECT_SOURCE_DIR}/src/client/render/DecalRenderServices.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/SceneUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/SceneQuery.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/RenderHelpers.cpp
    ${streaming_tsan_math}
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelRootNode.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/Assert.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/CriticalSectionProxy.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/DataPath.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/StringUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/FormatText.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/XmlUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/zip/ZipManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/zip/ZipCustomLoader.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SeamlessWorld.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SeamlessWorldTriggers.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SeamlessWorldLighting.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/WorldInfo.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/FarTerrainMap.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/FarTerrain.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/TerrainSectorBank.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/TerrainList.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/Terrain.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/SunManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/TimeOfDay.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/MathUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/ClientTerrainDivision2.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/ClientTerrainSectionDivision2.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelInstanceInfo.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/collision/NiPick.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/collision/NiRayTriangle.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/TexturePalette.cpp ${PROJECT_SOURCE_DIR}/src/client/render/ResourceKey.cpp
    ${streaming_tsan_dir}/SectionMapDivision_test.cpp
    ${streaming_tsan_dir}/SeamlessWorldThreads_test.cpp
    ${streaming_tsan_dir}/EntityThreadLoader_test.cpp
    ${streaming_tsan_dir}/ModelInstanceDivision_test.cpp
    ${streaming_tsan_drawn}
    ${PROJECT_SOURCE_DIR}/tools/datagen/SectionMapFiles.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  set_target_properties(streaming_tsan_tests PROPERTIES UNITY_BUILD OFF)
  target_include_directories(streaming_tsan_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR}/tools)
  target_compile_options(streaming_tsan_tests PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g -O1 -Wall -Wextra)
  target_link_options(streaming_tsan_tests PRIVATE -fsanitize=thread)
  if(TARGET dx9_tsan_engine)
    target_link_libraries(streaming_tsan_tests PRIVATE dx9_tsan_engine)
  endif()
  target_link_libraries(streaming_tsan_tests PRIVATE PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::FREETYPE PkgConfig::FONTCONFIG
    PkgConfig::ZLIB PkgConfig::FFMPEG PkgConfig::TINYXML Threads::Threads GTest::gtest)
  add_test(NAME streaming_tsan COMMAND streaming_tsan_tests)
  set_tests_properties(streaming_tsan PROPERTIES LABELS unit TIMEOUT 120
    ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()
