# The game world's threads under ThreadSanitizer: the load hand-over on real entity loader
# threads (the loaders in turn, the busy semaphore, cancelled pending and requested loads, the
# world's end during a load) and the unload thread fed by the world's own steps (the order and
# pace of the hand-over, Quit on the calling thread). The world here is the stand-in of
# WorldThreads.tsan.cpp around the real hand-over, object list and unload thread; built over the
# engine and client sources compiled with it (cmake/ThreadSanitizer.cmake).
option(KESTRAVA_WORLD_TSAN "Build the ThreadSanitizer test of the game world's threads" ON)
if(KESTRAVA_WORLD_TSAN)
  kestrava_tsan_client()
  kestrava_tsan_suite(world
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/WorldThreads.tsan.cpp
      ${CMAKE_CURRENT_LIST_DIR}/GameWorldLoads_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/UnloadThread_test.cpp
    LIBS client_tsan)
endif()
