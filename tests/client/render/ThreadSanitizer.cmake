# The model caches' tests, loader threads beside the main thread's sweeps among them, built
# with ThreadSanitizer over the engine and client sources compiled with it
# (cmake/ThreadSanitizer.cmake).
option(KESTRAVA_RENDER_CACHES_TSAN "Build the ThreadSanitizer test of the model caches' loader threads" ON)
if(KESTRAVA_RENDER_CACHES_TSAN)
  kestrava_tsan_client()
  kestrava_tsan_suite(render_caches
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModelResMgr_test.cpp
    LIBS client_tsan)
endif()
