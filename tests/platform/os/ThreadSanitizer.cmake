# The system layer's threads, critical section, interlocked operations and clock built with
# ThreadSanitizer, over the platform compiled with it (cmake/ThreadSanitizer.cmake).
if(KESTRAVA_TSAN)
  kestrava_tsan_engine()
  kestrava_tsan_suite(sync
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Sync_test.cpp ${CMAKE_CURRENT_LIST_DIR}/Time_test.cpp
    LIBS dx9_tsan_engine)
endif()
