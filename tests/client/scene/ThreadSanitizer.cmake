# The scene models' load protocol under ThreadSanitizer: rigid, skinned and assembled models
# loading on a real entity loader thread through the world's hand-over, with their owners
# cancelling while the requests are pending, handed over or being read. The world here is the
# stand-in of SceneLoadWorld.tsan.cpp around the real hand-over; built over the sources the
# models need, compiled with it (the area libraries may carry AddressSanitizer, which cannot be
# combined with it).
option(KESTRAVA_SCENE_TSAN "Build the ThreadSanitizer test of the scene models' loads" ON)
if(KESTRAVA_SCENE_TSAN)
  set(scene_tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  if(TARGET dx9_tsan_engine)
    # The renderer's ThreadSanitizer library brings the engine's system and main, the renderer
    # and the platform (the scene's renderer hooks name the Direct3D 9 renderer).
    file(GLOB scene_tsan_sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/engine/animation/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/collision/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/portal/*.cpp)
    set(scene_tsan_math "")
  else()
    file(GLOB scene_tsan_sources CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/engine/system/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/main/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/animation/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/collision/*.cpp
      ${PROJECT_SOURCE_DIR}/src/engine/portal/*.cpp
      ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp
      ${PROJECT_SOURCE_DIR}/src/platform/video/*.cpp)
    set(scene_tsan_math ${PROJECT_SOURCE_DIR}/src/platform/d3dx9/D3DXMath.cpp)
  endif()
  # The model tests that run the load protocol, with the sample bodies and animations they write.
  set(scene_tsan_test_sources
    ${scene_tsan_dir}/RigidModel_test.cpp
    ${scene_tsan_dir}/SkinnedModel_test.cpp
    ${scene_tsan_dir}/PartSkinnedModel_test.cpp
    ${PROJECT_SOURCE_DIR}/tools/datagen/SampleBodies.cpp
    ${PROJECT_SOURCE_DIR}/tools/datagen/SampleAnimations.cpp
    ${PROJECT_SOURCE_DIR}/tools/datagen/SampleTextures.cpp)
  add_executable(scene_tsan_tests ${scene_tsan_sources}
    ${PROJECT_SOURCE_DIR}/src/client/world/GameWorldLoads.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/EntityThreadLoader.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/SceneObject.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/SceneObjectCollision.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/SceneObjectMovement.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/RigidModel.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/SkinnedModel.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/PartSkinnedModel.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/PartSkinnedModelParts.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/PartSkinnedModelUpdate.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/Morpher.cpp
    ${PROJECT_SOURCE_DIR}/src/client/tables/PcShape.cpp
    ${PROJECT_SOURCE_DIR}/src/client/tables/TableUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/tables/PcHeadRotAdjust.cpp
    ${PROJECT_SOURCE_DIR}/src/client/tables/ItemInfo.cpp
    ${PROJECT_SOURCE_DIR}/src/client/objects/GameObject.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/ModelResMgr.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/ResourceKey.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/SceneQuery.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/SceneUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/RenderHelpers.cpp
    ${scene_tsan_math}
    ${PROJECT_SOURCE_DIR}/src/client/render/TexturePalette.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelRootNode.cpp ${PROJECT_SOURCE_DIR}/src/client/streaming/StreamingServices.cpp ${PROJECT_SOURCE_DIR}/src/client/render/SceneRenderServices.cpp ${PROJECT_SOURCE_DIR}/src/client/render/ShaderSelection.cpp ${PROJECT_SOURCE_DIR}/src/client/render/MultiShaderMaterial.cpp ${PROJECT_SOURCE_DIR}/src/client/render/DecalRenderServices.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/Assert.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/DataPath.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/StringUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/FormatText.cpp
    ${PROJECT_SOURCE_DIR}/src/client/zip/ZipManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/zip/ZipCustomLoader.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/CriticalSectionProxy.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/MathUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/objects/Entity.cpp
    ${PROJECT_SOURCE_DIR}/src/client/objects/PosCalc.cpp
    ${PROJECT_SOURCE_DIR}/src/client/world/CollisionManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/world/UnloadThread.cpp
    ${PROJECT_SOURCE_DIR}/src/client/world/WorldLighting.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/ShadowGeometry.cpp
    ${PROJECT_SOURCE_DIR}/src/client/scene/SceneServices.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/Camera.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/CollisionRenderServices.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SectionMapDivision.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SectionMapDescription.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/FileReport.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelVertexColors.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelInstanceDivision.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/ModelInstanceInfo.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/BackgroundParam.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/BackgroundRecords.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/Terrain.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/SunManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/TimeOfDay.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/LightUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/RenderOptions.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SectionMapDivisionThreadLoader.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/Trigger.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/CullProcess.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/RenderPasses.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/HorizonOcclusion.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/PortalFixtures.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/PortalClip.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/TwoQuad.cpp
    ${PROJECT_SOURCE_DIR}/src/client/util/XmlUtil.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SeamlessWorld.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SeamlessWorldTriggers.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/SeamlessWorldLighting.cpp
    ${PROJECT_SOURCE_DIR}/src/client/streaming/WorldInfo.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/FarTerrainMap.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/FarTerrain.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/TerrainSectorBank.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/TerrainList.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/SkyManager.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/SkyDome.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/LensFlare.cpp
    ${PROJECT_SOURCE_DIR}/src/client/world/GameWorldEnvironment.cpp
    ${PROJECT_SOURCE_DIR}/src/client/game/GameInfo.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/Renderer.cpp
    ${PROJECT_SOURCE_DIR}/src/client/app/AppMode.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/StencilShadow.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/ClientTerrainDivision2.cpp
    ${PROJECT_SOURCE_DIR}/src/client/terrain/ClientTerrainSectionDivision2.cpp
    ${PROJECT_SOURCE_DIR}/src/client/sound/SoundHelper.cpp
    ${PROJECT_SOURCE_DIR}/src/client/sound/SoundObject.cpp
    ${PROJECT_SOURCE_DIR}/src/client/sound/FmodSystem.cpp
    ${PROJECT_SOURCE_DIR}/src/client/render/DisplayModes.cpp
    ${scene_tsan_dir}/SceneLoadWorld.tsan.cpp
    ${scene_tsan_test_sources}
    ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  set_target_properties(scene_tsan_tests PROPERTIES UNITY_BUILD OFF)
  set_source_files_properties(${scene_tsan_test_sources} TARGET_DIRECTORY scene_tsan_tests
    PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/tools
    COMPILE_DEFINITIONS KESTRAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_include_directories(scene_tsan_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(scene_tsan_tests PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g -O1 -Wall -Wextra)
  # The client's sources are linked by what the tests reach (each function in its own section,
  # sections nothing reaches dropped): the world's map, sky, sound and game state, which the
  # scene sources name but these tests never run, stay out.
  get_target_property(scene_tsan_client_sources scene_tsan_tests SOURCES)
  list(FILTER scene_tsan_client_sources EXCLUDE REGEX "/src/(engine|platform)/")
  set_source_files_properties(${scene_tsan_client_sources} TARGET_DIRECTORY scene_tsan_tests
    PROPERTIES COMPILE_OPTIONS "-ffunction-sections;-fdata-sections")
  target_link_options(scene_tsan_tests PRIVATE -fsanitize=thread -Wl,--gc-sections)
  if(TARGET dx9_tsan_engine)
    target_link_libraries(scene_tsan_tests PRIVATE dx9_tsan_engine)
  endif()
  target_link_libraries(scene_tsan_tests PRIVATE PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::FREETYPE PkgConfig::FONTCONFIG
    PkgConfig::EPOXY PkgConfig::MOJOSHADER PkgConfig::ZLIB PkgConfig::FFMPEG PkgConfig::TINYXML Threads::Threads
    GTest::gtest)
  add_test(NAME scene_tsan COMMAND scene_tsan_tests)
  set_tests_properties(scene_tsan PROPERTIES LABELS unit TIMEOUT 120
    ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()
