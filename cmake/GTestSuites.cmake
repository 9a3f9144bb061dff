# Run after a test executable links: lists its GoogleTest suites and writes one CTest
# entry per suite into OUT, which CTest reads through TEST_INCLUDE_FILES.
#   -D EXE=<path> -D NAME=<exe name> -D LABELS=<label> -D WORKDIR=<dir> -D OUT=<file>
set(ENV{KESTRAVA_HEADLESS} 1)
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND ${EXE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${output}\n${errors}")
endif()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites "")
set(script "# Made by GTestSuites.cmake from ${EXE} --gtest_list_tests\n")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with '.', optionally followed by
  # "  # TypeParam = ..." for typed suites; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(test "${NAME}.${suite}")
    string(APPEND script
      "add_test([=[${test}]=] [==[${EXE}]==] [=[--gtest_filter=${suite}.*]=] --gtest_color=no)\n"
      "set_tests_properties([=[${test}]=] PROPERTIES LABELS ${LABELS} TIMEOUT 300"
      " WORKING_DIRECTORY [==[${WORKDIR}]==]"
      " ENVIRONMENT \"KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;LSAN_OPTIONS=suppressions=${SUPPRESSIONS}\")\n")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${EXE} lists no test suites")
endif()
file(WRITE ${OUT}.new "${script}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
