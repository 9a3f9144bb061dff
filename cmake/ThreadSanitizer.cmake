# The ThreadSanitizer suites (tests/*/*/ThreadSanitizer.cmake) and the libraries they share.
# AddressSanitizer, which the area libraries may carry, cannot be combined with
# ThreadSanitizer, so the sources a suite needs are compiled again with it: once, into the
# static libraries below, which every suite links (each takes only the objects it reaches).
# They are built in unity batches like the area libraries (the same folders, so the same
# rules for names local to a file).

# Line tables are enough for the file and line of every frame of a report.
set(KESTRAVA_TSAN_COMPILE_OPTIONS -fsanitize=thread -fno-omit-frame-pointer -g1 -O1 -Wall -Wextra)
set(KESTRAVA_TSAN_ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen")
set(KESTRAVA_TSAN_OPTIONS "halt_on_error=1:second_deadlock_stack=1")

# kestrava_tsan_library(<name> SOURCES files... [DEPS targets...])
function(kestrava_tsan_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PUBLIC ${KESTRAVA_TSAN_COMPILE_OPTIONS})
  target_link_options(${name} PUBLIC -fsanitize=thread)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  kestrava_unity(${name})
  kestrava_pch(${name})
  if(KESTRAVA_PCH AND CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# The platform and the engine's system, main, Direct3D 9 renderer and shader libraries (the
# shader libraries' unity batches name the binary shader and effect sources).
function(kestrava_tsan_engine)
  if(TARGET dx9_tsan_engine)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/engine/system/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/main/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/dx9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/shaders/d3d10/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/shaders/effects/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/shaders/nsb/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/crash/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3d10/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3d9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/d3dx9/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/gdi/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/os/*.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/video/*.cpp)
  kestrava_tsan_library(dx9_tsan_engine SOURCES ${sources}
    DEPS backtrace PkgConfig::SDL2 PkgConfig::HANGUL PkgConfig::EPOXY PkgConfig::MOJOSHADER PkgConfig::FFMPEG
      PkgConfig::ZLIB PkgConfig::FREETYPE PkgConfig::FONTCONFIG Threads::Threads)
endfunction()

# The engine's animation, portals and collision over the library above.
function(kestrava_tsan_scene_engine)
  if(TARGET scene_tsan_engine)
    return()
  endif()
  kestrava_tsan_engine()
  file(GLOB sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/engine/animation/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/portal/*.cpp
    ${PROJECT_SOURCE_DIR}/src/engine/collision/*.cpp)
  kestrava_tsan_library(scene_tsan_engine SOURCES ${sources} DEPS dx9_tsan_engine)
endfunction()

# The client's sources that the streaming, render cache, scene and world suites run. Each
# function has a section of its own and the suites drop the sections nothing reaches: the
# world's map, sky, sound and game state, which these sources name but the suites never run,
# stay out (the world and scene suites bring a stand-in of the world around them).
function(kestrava_tsan_client)
  if(TARGET client_tsan)
    return()
  endif()
  kestrava_tsan_scene_engine()
  set(client ${PROJECT_SOURCE_DIR}/src/client)
  set(sources
    app/AppMode.cpp app/VisualDebugRenderClick.cpp
    game/GameInfo.cpp
    objects/EffectObject.cpp objects/Entity.cpp objects/GameObject.cpp objects/PosCalc.cpp
    render/Camera.cpp render/CollisionRenderServices.cpp render/CullProcess.cpp
    render/DecalRenderServices.cpp render/DisplayModes.cpp render/HorizonOcclusion.cpp
    render/LensFlare.cpp render/LightUtil.cpp render/ModelResMgr.cpp render/ModelResources.cpp
    render/MultiShaderMaterial.cpp render/PortalClip.cpp render/PortalFixtures.cpp
    render/RenderHelpers.cpp render/RenderOptions.cpp render/RenderPasses.cpp render/Renderer.cpp
    render/ResourceKey.cpp render/SceneQuery.cpp render/SceneRenderServices.cpp
    render/SceneUtil.cpp render/ShaderSelection.cpp render/StencilShadow.cpp
    render/TexturePalette.cpp render/TwoQuad.cpp
    scene/Decal.cpp scene/FootMark.cpp scene/Morpher.cpp scene/PartSkinnedModel.cpp scene/PartSkinnedModelParts.cpp
    scene/PartSkinnedModelUpdate.cpp scene/RigidModel.cpp scene/SceneObject.cpp
    scene/SceneObjectCollision.cpp scene/SceneObjectMovement.cpp scene/SceneServices.cpp
    scene/ShadowGeometry.cpp scene/SkinnedModel.cpp
    sound/FmodSystem.cpp sound/SoundHelper.cpp sound/SoundObject.cpp
    streaming/AttachMgr.cpp streaming/EntityThreadLoader.cpp streaming/FileReport.cpp
    streaming/ModelInstanceDivision.cpp streaming/ModelInstanceInfo.cpp
    streaming/ModelRootNode.cpp streaming/ModelVertexColors.cpp streaming/SeamlessWorld.cpp
    streaming/SeamlessWorldLighting.cpp streaming/SeamlessWorldTriggers.cpp
    streaming/SectionMapDescription.cpp streaming/SectionMapDivision.cpp
    streaming/SectionMapDivisionThreadLoader.cpp streaming/StreamingServices.cpp
    streaming/Trigger.cpp streaming/WorldInfo.cpp
    tables/DecalInfo.cpp tables/ItemInfo.cpp tables/PcHeadRotAdjust.cpp tables/PcShape.cpp tables/TableUtil.cpp
    terrain/BackgroundParam.cpp terrain/BackgroundRecords.cpp terrain/ClientTerrainDivision2.cpp
    terrain/ClientTerrainSectionDivision2.cpp terrain/FarTerrain.cpp terrain/FarTerrainMap.cpp
    terrain/SkyDome.cpp terrain/SkyManager.cpp terrain/SunManager.cpp terrain/Terrain.cpp
    terrain/TerrainList.cpp terrain/TerrainSectorBank.cpp terrain/TimeOfDay.cpp
    util/Assert.cpp util/CriticalSectionProxy.cpp util/DataPath.cpp util/FormatText.cpp
    util/MathUtil.cpp util/StringUtil.cpp util/XmlUtil.cpp
    world/CollisionManager.cpp world/GameWorldEnvironment.cpp world/GameWorldLoads.cpp
    world/GameWorldObjects.cpp world/GameWorldResources.cpp world/UnloadThread.cpp
    world/WorldLighting.cpp
    zip/ZipCustomLoader.cpp zip/ZipManager.cpp)
  list(TRANSFORM sources PREPEND ${client}/)
  # The parse of XML text the zip manager shares with the packet key.
  list(APPEND sources ${PROJECT_SOURCE_DIR}/src/common/XmlText.cpp)
  kestrava_tsan_library(client_tsan SOURCES ${sources}
    DEPS scene_tsan_engine PkgConfig::TINYXML)
  target_compile_options(client_tsan PUBLIC -ffunction-sections -fdata-sections)
  target_link_options(client_tsan INTERFACE -Wl,--gc-sections)
endfunction()

# kestrava_tsan_suite(<name> SOURCES files... [LIBS targets...] [LABEL label] [TIMEOUT s]
#   [DEFINITIONS defs...] [INCLUDES dirs...] [ENVIRONMENT vars...] [SUPPRESSIONS file])
# The executable <name>_tsan_tests from the test's own sources over LIBS, and the CTest entry
# <name>_tsan that runs it whole.
function(kestrava_tsan_suite name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT;SUPPRESSIONS" "SOURCES;LIBS;DEFINITIONS;INCLUDES;ENVIRONMENT" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  if(NOT TARGET tsan_test_support)
    add_library(tsan_test_support STATIC
      ${PROJECT_SOURCE_DIR}/tests/support/ScreenReference.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/SurfaceImage.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_include_directories(tsan_test_support PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(tsan_test_support PUBLIC ${KESTRAVA_TSAN_COMPILE_OPTIONS})
    target_link_options(tsan_test_support PUBLIC -fsanitize=thread)
    target_link_libraries(tsan_test_support PUBLIC GTest::gtest Threads::Threads kestrava_test_tree)
  endif()
  set(exe ${name}_tsan_tests)
  add_executable(${exe} ${A_SOURCES})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR}/tools ${A_INCLUDES})
  target_compile_options(${exe} PRIVATE ${KESTRAVA_TSAN_COMPILE_OPTIONS})
  target_compile_definitions(${exe} PRIVATE ${A_DEFINITIONS})
  target_link_libraries(${exe} PRIVATE ${A_LIBS} tsan_test_support)
  add_test(NAME ${name}_tsan COMMAND ${exe})
  set(options ${KESTRAVA_TSAN_OPTIONS})
  if(A_SUPPRESSIONS)
    string(APPEND options ":suppressions=${A_SUPPRESSIONS}")
  endif()
  set(environment ${KESTRAVA_TSAN_ENVIRONMENT} ${A_ENVIRONMENT} "TSAN_OPTIONS=${options}")
  set_tests_properties(${name}_tsan PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()
