# The scene models' load protocol under ThreadSanitizer: rigid, skinned and assembled models
# loading on a real entity loader thread through the world's hand-over, with their owners
# cancelling while the requests are pending, handed over or being read. The world here is the
# stand-in of SceneLoadWorld.tsan.cpp around the real hand-over; built over the engine and client
# sources compiled with it (cmake/ThreadSanitizer.cmake), with the sample bodies and animations
# the tests write.
option(KESTRAVA_SCENE_TSAN "Build the ThreadSanitizer test of the scene models' loads" ON)
if(KESTRAVA_SCENE_TSAN)
  kestrava_tsan_client()
  kestrava_tsan_suite(scene
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLoadWorld.tsan.cpp
      ${CMAKE_CURRENT_LIST_DIR}/RigidModel_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/SkinnedModel_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PartSkinnedModel_test.cpp
      ${PROJECT_SOURCE_DIR}/tools/datagen/SampleBodies.cpp
      ${PROJECT_SOURCE_DIR}/tools/datagen/SampleAnimations.cpp
      ${PROJECT_SOURCE_DIR}/tools/datagen/SampleTextures.cpp
    LIBS client_tsan)
endif()
