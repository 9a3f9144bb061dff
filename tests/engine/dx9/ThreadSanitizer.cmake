# The renderer's loader-thread test built with ThreadSanitizer over the engine's system, main and
# renderer sources and the platform compiled with it (dx9_tsan_engine, cmake/ThreadSanitizer.cmake).
if(KESTRAVA_TSAN)
  kestrava_tsan_engine()
  kestrava_tsan_suite(dx9 LABEL render TIMEOUT 300
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoaderThreads_test.cpp
    LIBS dx9_tsan_engine
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}
    DEFINITIONS KESTRAVA_DX9_TSAN=1
    ENVIRONMENT LP_NUM_THREADS=0
    SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/platform/d3d9/tsan.supp)
endif()
