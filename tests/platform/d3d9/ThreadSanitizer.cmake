# The loader-thread test of the Direct3D device built with ThreadSanitizer, over the platform
# compiled with it (cmake/ThreadSanitizer.cmake).
option(KESTRAVA_TSAN "Build the ThreadSanitizer test of the Direct3D device" ON)
if(KESTRAVA_TSAN)
  kestrava_tsan_engine()
  # llvmpipe's own threads are not instrumented: it draws on the calling thread here.
  kestrava_tsan_suite(d3d9 LABEL render
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoaderThread.render.cpp ${CMAKE_CURRENT_LIST_DIR}/RenderFixture.render.cpp
    LIBS dx9_tsan_engine
    ENVIRONMENT LP_NUM_THREADS=0
    SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/tsan.supp)
endif()
