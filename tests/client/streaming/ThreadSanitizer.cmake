# The streaming's loader threads under ThreadSanitizer: section-map reads serialised and in
# parallel, a quit during a read, the entity loaders' order, restart and quit with a load
# running, model instances built by parallel reads through the model cache, a drawn division
# deleted on its quit thread (drawn on the recording device). Built over the engine and client
# sources compiled with it (cmake/ThreadSanitizer.cmake).
option(KESTRAVA_STREAMING_TSAN "Build the ThreadSanitizer test of the streaming's loader threads" ON)
if(KESTRAVA_STREAMING_TSAN)
  kestrava_tsan_client()
  # The terrain asks the program for its configuration when there is one; here there is none.
  set(streaming_tsan_stubs ${CMAKE_CURRENT_BINARY_DIR}/streaming_tsan_stubs.cpp)
  file(WRITE ${streaming_tsan_stubs}.in
    "#include \"client/app/GameApp.h\"\n// No program runs in this test.\nCGameApp* CGameApp::ms_pGameApp = nullptr;\n")
  configure_file(${streaming_tsan_stubs}.in ${streaming_tsan_stubs} COPYONLY)
  set(streaming_tsan_dir ${CMAKE_CURRENT_LIST_DIR})
  kestrava_tsan_suite(streaming
    SOURCES ${streaming_tsan_stubs}
      ${streaming_tsan_dir}/SectionMapDivision_test.cpp
      ${streaming_tsan_dir}/SeamlessWorldThreads_test.cpp
      ${streaming_tsan_dir}/EntityThreadLoader_test.cpp
      ${streaming_tsan_dir}/ModelInstanceDivision_test.cpp
      ${streaming_tsan_dir}/SectionMapDivisionDrawn_test.cpp
      ${PROJECT_SOURCE_DIR}/tools/datagen/SectionMapFiles.cpp
    LIBS client_tsan)
endif()
