# The system layer's threads, critical section and interlocked operations built with
# ThreadSanitizer, over the platform compiled with it (cmake/ThreadSanitizer.cmake).
if(KESTRAVA_TSAN)
  kestrava_tsan_engine()
  kestrava_tsan_suite(sync
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Sync_test.cpp
    LIBS dx9_tsan_engine)
endif()
