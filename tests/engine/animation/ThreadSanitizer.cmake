# The actor managers' loader-thread test built with ThreadSanitizer over the engine compiled
# with it (cmake/ThreadSanitizer.cmake).
option(KESTRAVA_ANIMATION_TSAN "Build the ThreadSanitizer test of the actor managers' loader threads" ON)
if(KESTRAVA_ANIMATION_TSAN)
  kestrava_tsan_scene_engine()
  kestrava_tsan_suite(animation
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NiActorLoaderThreads_test.cpp
    LIBS scene_tsan_engine)
endif()
