# Run after a test executable links: counts its GoogleTest cases and writes into OUT the CTest
# entries that run them, which CTest reads through TEST_INCLUDE_FILES. The cases are spread
# over a few processes with GoogleTest's own sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX):
# entry <exe>.<i>of<n> runs every n-th case, starting at the i-th. A process start of a
# sanitized executable costs far more than most of its cases, so an executable runs as few
# processes as keep the machine's cores busy: one per SHARD_CASES cases, at most MAX_SHARDS.
# A failing entry's output names its failing cases ("[  FAILED  ] Suite.Case").
#   -D EXE=<path> -D NAME=<exe name> -D LABELS=<label> -D WORKDIR=<dir> -D OUT=<file>
#   -D SUPPRESSIONS=<file> -D SHARD_CASES=<n> -D MAX_SHARDS=<n>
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
set(cases 0)
foreach(line IN LISTS lines)
  # Suite lines start in the first column; case lines are indented.
  if(line MATCHES "^  [^ ]")
    math(EXPR cases "${cases} + 1")
  endif()
endforeach()
if(cases EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no test cases")
endif()

math(EXPR shards "(${cases} + ${SHARD_CASES} - 1) / ${SHARD_CASES}")
if(shards GREATER MAX_SHARDS)
  set(shards ${MAX_SHARDS})
endif()
# CTest starts the entries with the highest cost first: the largest shards.
math(EXPR cost "${cases} / ${shards}")
math(EXPR last "${shards} - 1")
set(script "# Made by GTestSuites.cmake from ${EXE} --gtest_list_tests: ${cases} cases\n")
foreach(index RANGE ${last})
  math(EXPR number "${index} + 1")
  set(test "${NAME}.${number}of${shards}")
  string(APPEND script
    "add_test([=[${test}]=] [==[${EXE}]==] --gtest_color=no)\n"
    "set_tests_properties([=[${test}]=] PROPERTIES LABELS ${LABELS} TIMEOUT 600 COST ${cost}"
    " WORKING_DIRECTORY [==[${WORKDIR}]==]"
    " ENVIRONMENT \"KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;GTEST_TOTAL_SHARDS=${shards};"
    "GTEST_SHARD_INDEX=${index};LSAN_OPTIONS=suppressions=${SUPPRESSIONS}\")\n")
endforeach()
file(WRITE ${OUT}.new "${script}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
